import { Banknote, CircleCheck, Coins, PieChart, Printer, RefreshCcw, TriangleAlert, Users } from "lucide-react";
import { useId, useState } from "react";
import { cycleStatusLabel, formatCount, formatDate, formatMoney, formatPerShare } from "../../model/format";
import { computeShareOut, isShareOutPaid, type ShareOutFigures } from "../../model/shareOut";
import { shareOutSheet } from "../../model/shareOutSheet";
import type { LedgerView, ShareOutLineRow, ShareOutRow, ShareOutVerification } from "../../model/types";
import { ShareOutTotals, surplusLabel } from "../../recording/forms/ShareOutTotals";
import type { Notify } from "../../foundation/pageProps";
import {
  EmptyState,
  MetricCard,
  MetricGrid,
  RecordListPanel,
  RecordStatusBadge,
  StatusBadge,
  type RecordColumn,
  type RecordDetail,
} from "../blocks";
import { SavingLabel } from "../../foundation/DialogFrame";
import { currentShareOuts, linesOfShareOuts } from "../pageFigures";
import { CycleCloseDialog } from "./CycleCloseDialog";
import { approveFromPage, closeFromDialog, payFromDialog } from "./shareOutActions";
import { ShareOutPayDialog } from "./ShareOutPayDialog";
import { ShareOutSheetPaper } from "../papers/ShareOutSheetPaper";
import { paidSummary, shareOutStageView, type ShareOutStageView, type StageAction } from "./shareOutSteps";
import "./shareOutCycle.css";

const SHARE_OUT_COLUMNS: RecordColumn<ShareOutRow>[] = [
  { heading: "Kumbukumbu", cell: (shareOut) => shareOut.reference, strong: true },
  { heading: "Tarehe", cell: (shareOut) => formatDate(shareOut.createdAt) },
  { heading: "Faida au hasara", cell: (shareOut) => formatMoney(shareOut.distributableSurplus), numeric: true },
  { heading: "Hisa zinazostahili", cell: (shareOut) => formatCount(shareOut.eligibleShares), numeric: true },
  { heading: "Thamani kwa hisa", cell: (shareOut) => formatPerShare(shareOut.valuePerShare), numeric: true },
  { heading: "Hali", cell: (shareOut) => <RecordStatusBadge status={shareOut.status} /> },
];

function describeShareOut(shareOut: ShareOutRow): RecordDetail {
  return {
    title: shareOut.reference,
    subtitle: "Hakikisho la mgao wa mzunguko",
    fields: [
      { label: "Tarehe ya hakikisho", value: formatDate(shareOut.createdAt) },
      { label: surplusLabel(shareOut.distributableSurplus), value: formatMoney(shareOut.distributableSurplus) },
      { label: "Hisa zinazostahili", value: formatCount(shareOut.eligibleShares) },
      { label: "Thamani kwa hisa", value: formatPerShare(shareOut.valuePerShare) },
      { label: "Hali", value: <RecordStatusBadge status={shareOut.status} /> },
    ],
  };
}

/** What she still owes once the share-out has taken all it can; a dash when nothing. */
function stillOwedText(line: ShareOutLineRow): string {
  return line.stillOwed > 0 ? formatMoney(line.stillOwed) : "—";
}

/** The payout column says what is to be paid until the share-out is paid, then what was paid. */
function payoutHeading(paid: boolean): string {
  return paid ? "Amelipwa" : "Atakayolipwa";
}

const lineColumns = (paid: boolean): RecordColumn<ShareOutLineRow>[] => [
  { heading: "Mwanachama", cell: (line) => line.memberName, strong: true },
  { heading: "Hisa", cell: (line) => formatCount(line.eligibleShares), numeric: true },
  { heading: "Jumla kabla ya makato", cell: (line) => formatMoney(line.grossPayout), numeric: true },
  { heading: "Makato", cell: (line) => formatMoney(line.deductions), numeric: true },
  {
    heading: "Bado anadaiwa",
    cell: (line) => <span className={line.stillOwed > 0 ? "amount-out" : undefined}>{stillOwedText(line)}</span>,
    numeric: true,
  },
  { heading: payoutHeading(paid), cell: (line) => formatMoney(line.finalPayout), numeric: true, strong: true },
];

function describeLine(line: ShareOutLineRow, paid: boolean): RecordDetail {
  return {
    title: line.memberName,
    subtitle: "Hesabu ya mgao wa mwanachama",
    fields: [
      { label: "Hisa zinazostahili", value: formatCount(line.eligibleShares) },
      { label: "Mtaji (hisa na akiba)", value: formatMoney(line.memberCapital) },
      { label: line.surplusShare < 0 ? "Sehemu ya hasara" : "Sehemu ya faida", value: formatMoney(line.surplusShare) },
      { label: "Jumla kabla ya makato", value: formatMoney(line.grossPayout) },
      { label: "Mikopo na faini zilizokatwa", value: formatMoney(line.deductions) },
      { label: "Bado anadaiwa", value: stillOwedText(line) },
      { label: payoutHeading(paid), value: formatMoney(line.finalPayout) },
    ],
  };
}

/** Ready only when members take part and the loan fund's cash covers every payout. */
function readiness(verification: ShareOutVerification, figures: ShareOutFigures): { ready: boolean; title: string; line: string } {
  if (verification.eligibleMembers === 0) {
    return { ready: false, title: "Kuna data inayohitaji hatua", line: "Hakuna mwanachama mwenye hisa au akiba ya kuhesabiwa." };
  }
  if (figures.shortfall > 0) {
    return {
      ready: false,
      title: "Malipo ya mgao yanazidi fedha zilizopo",
      line: `Upungufu wa ${formatMoney(figures.shortfall)}: baadhi ya madeni hayawezi kukatwa kwenye mgao.`,
    };
  }
  return {
    ready: true,
    title: "Data iko tayari kwa hakikisho",
    line: `Wanachama ${verification.eligibleMembers} watahesabiwa; mikopo na faini zitakatwa moja kwa moja.`,
  };
}

function ReadinessPanel({ verification, figures }: { verification: ShareOutVerification; figures: ShareOutFigures }) {
  const { ready, title, line } = readiness(verification, figures);
  const Icon = ready ? CircleCheck : TriangleAlert;
  return (
    <section className={`panel readiness-panel ${ready ? "readiness-ready" : "readiness-blocked"}`}>
      <Icon size={22} className="readiness-icon" aria-hidden="true" />
      <div className="readiness-text">
        <strong>{title}</strong>
        <p>{line}</p>
      </div>
      <dl className="readiness-figures">
        <div>
          <dt>Mikopo ya kukatwa</dt>
          <dd>{formatMoney(verification.outstandingLoans)}</dd>
        </div>
        <div>
          <dt>Faini za kukatwa</dt>
          <dd>{formatMoney(verification.finesDue)}</dd>
        </div>
      </dl>
    </section>
  );
}

function ShareOutLists({ data, shareOuts }: { data: LedgerView; shareOuts: ShareOutRow[] }) {
  const lines = linesOfShareOuts(data, shareOuts);
  const paid = data.cycle !== null && isShareOutPaid(data, data.cycle.id);
  return (
    <>
      <RecordListPanel
        title="Rasimu na machapisho ya mgao"
        subtitle="Hakikisho la mzunguko linaonekana hapa baada ya kuanzishwa."
        columns={SHARE_OUT_COLUMNS}
        rows={shareOuts}
        rowKey={(shareOut) => shareOut.id}
        describe={describeShareOut}
      />
      {lines.length > 0 && (
        <RecordListPanel
          title="Mgao wa wanachama"
          subtitle="Mtaji, faida na makato ya kila mwanachama baada ya hakikisho."
          columns={lineColumns(paid)}
          rows={lines}
          rowKey={(line) => line.id}
          describe={(line) => describeLine(line, paid)}
        />
      )}
    </>
  );
}

type OpenDialog = "pay" | "close" | null;

/** A page button, and under it why it cannot be pressed when it cannot. */
function ActionButton({
  action,
  label,
  primary,
  busy = false,
  onPress,
}: {
  action: StageAction;
  label: string;
  primary: boolean;
  busy?: boolean;
  onPress: () => void;
}) {
  const blockedId = useId();
  return (
    <div className="shareout-action">
      <button
        type="button"
        className={primary ? "button button-dark" : "button button-light"}
        disabled={action.blockedBy !== "" || busy}
        aria-describedby={action.blockedBy ? blockedId : undefined}
        onClick={onPress}
      >
        <SavingLabel saving={busy} label={label} />
      </button>
      {action.blockedBy ? (
        <span id={blockedId} className="shareout-action-blocked">
          {action.blockedBy}
        </span>
      ) : null}
    </div>
  );
}

/** The four steps of the cycle's end, where it stands, what comes next and the buttons for it. */
function StagePanel({ data, stage, notify }: { data: LedgerView; stage: ShareOutStageView; notify: Notify }) {
  const [open, setOpen] = useState<OpenDialog>(null);
  const [approving, setApproving] = useState(false);
  const approve = async () => {
    setApproving(true);
    await approveFromPage(data, notify);
    setApproving(false);
  };
  const cycle = data.cycle;
  return (
    <section className="panel shareout-stage" aria-labelledby="shareout-stage-title">
      <header className="shareout-stage-head">
        <div>
          <h2 id="shareout-stage-title" className="section-title">
            Mwisho wa mzunguko
          </h2>
          <p className="section-subtitle">{cycle ? cycle.name : "Hakuna mzunguko"}</p>
        </div>
        <StatusBadge tone={stage.badge.tone}>{stage.badge.text}</StatusBadge>
      </header>
      <ol className="shareout-steps" aria-label="Hatua za mgao">
        {stage.steps.map((step, index) => (
          <li key={step.title} className={`shareout-step shareout-step-${step.mark}`} aria-current={step.mark === "current" ? "step" : undefined}>
            <span className="shareout-step-mark" aria-hidden="true">
              {step.mark === "done" ? "✓" : index + 1}
            </span>
            <span>
              {step.title}
              <span className="visually-hidden">{step.mark === "done" ? " (imekamilika)" : step.mark === "current" ? " (hatua inayofuata)" : ""}</span>
            </span>
          </li>
        ))}
      </ol>
      {stage.warning ? (
        <p className="shareout-verdict shareout-verdict-short" role="alert">
          <TriangleAlert size={17} aria-hidden="true" />
          <span>{stage.warning}</span>
        </p>
      ) : null}
      {stage.stage === "paid" || (stage.stage === "closed" && stage.state.stage === "paid") ? (
        <p className="shareout-paid">
          <CircleCheck size={17} aria-hidden="true" />
          <span>{paidSummary(data, stage.state)}</span>
        </p>
      ) : null}
      <p className="shareout-next">{stage.nextStep}</p>
      {stage.approve || stage.pay || stage.close ? (
        <div className="shareout-stage-actions">
          {stage.approve ? <ActionButton action={stage.approve} label="Idhinisha mgao" primary busy={approving} onPress={approve} /> : null}
          {stage.pay ? <ActionButton action={stage.pay} label="Lipa mgao" primary onPress={() => setOpen("pay")} /> : null}
          {stage.close ? (
            <ActionButton action={stage.close} label="Funga mzunguko" primary={stage.stage === "paid"} onPress={() => setOpen("close")} />
          ) : null}
        </div>
      ) : null}
      {open === "pay" ? (
        <ShareOutPayDialog data={data} pay={(choice) => payFromDialog(data, choice, notify)} onClose={() => setOpen(null)} />
      ) : null}
      {open === "close" && cycle ? (
        <CycleCloseDialog data={data} cycle={cycle} close={(choice) => closeFromDialog(data, choice, notify)} onClose={() => setOpen(null)} />
      ) : null}
    </section>
  );
}

/** The sheet the members sign beside their payouts: there is one once the check has stored the lines. */
function SheetPanel({ data }: { data: LedgerView }) {
  const [open, setOpen] = useState(false);
  const sheet = shareOutSheet(data);
  if (!sheet || sheet.rows.length === 0) return null;
  return (
    <section className="panel shareout-sheet" aria-labelledby="shareout-sheet-title">
      <div>
        <h2 id="shareout-sheet-title" className="section-title">
          Karatasi ya mgao
        </h2>
        <p className="section-subtitle">
          Wanachama {sheet.rows.length} wasaini au waweke alama ya kidole kando ya malipo yao; viongozi wasaini chini yake.
        </p>
      </div>
      <button type="button" className="button button-light" onClick={() => setOpen(true)}>
        <Printer size={16} aria-hidden="true" />
        Chapisha karatasi ya mgao
      </button>
      {open ? <ShareOutSheetPaper data={data} sheet={sheet} onClose={() => setOpen(false)} /> : null}
    </section>
  );
}

/** "mgao": where the cycle's end stands, readiness and the share-out of the cycle. */
export function ShareOutPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, cycle } = data;
  const shareOuts = currentShareOuts(data);
  const stage = shareOutStageView(data);
  // Once paid (or closed) the stored lines are the record; figures worked out afresh would not be.
  const settled = stage.stage === "paid" || stage.stage === "closed";
  const figures = computeShareOut(data, cycle?.id ?? "");
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Hisa na akiba" icon={Coins} value={formatMoney(totals.shares)} detail="Msingi wa kikundi" />
        <MetricCard label="Wanachama hai" icon={Users} value={totals.activeMembers} detail="Wanaoweza kustahili" />
        <MetricCard label="Mfuko wa mikopo" icon={Banknote} value={formatMoney(totals.loanFund)} detail="Jamii haigawanywi" />
        <MetricCard
          label="Hali ya mzunguko"
          icon={RefreshCcw}
          value={cycle ? cycleStatusLabel(cycle.status) : "—"}
          detail={cycle ? cycle.name : "Hakuna"}
        />
      </MetricGrid>
      <StagePanel data={data} stage={stage} notify={notify} />
      <SheetPanel data={data} />
      {settled ? null : <ReadinessPanel verification={data.shareOutVerification} figures={figures} />}
      {!settled && figures.lines.length > 0 ? (
        <section className="panel page-section">
          <header className="section-header">
            <div>
              <h2 className="section-title">Jumla ya mgao</h2>
              <p className="section-subtitle">Hesabu ya sasa kutoka rekodi za mzunguko huu.</p>
            </div>
          </header>
          <ShareOutTotals figures={figures} sharePrice={cycle?.sharePrice ?? 0} />
        </section>
      ) : null}
      {shareOuts.length > 0 ? (
        <ShareOutLists data={data} shareOuts={shareOuts} />
      ) : (
        <EmptyState
          icon={PieChart}
          title="Mgao bado haujaandaliwa"
          description="Mgao utatumia rekodi halisi baada ya mzunguko kuwa tayari kufungwa."
        />
      )}
    </div>
  );
}
