import { Banknote, CircleCheck, Coins, PieChart, RefreshCcw, TriangleAlert, Users } from "lucide-react";
import { cycleStatusLabel, formatCount, formatDate, formatMoney } from "../../model/format";
import { computeShareOut, type ShareOutFigures } from "../../model/shareOut";
import type { LedgerView, ShareOutLineRow, ShareOutRow, ShareOutVerification } from "../../model/types";
import { ShareOutTotals, surplusLabel } from "../../recording/forms/ShareOutTotals";
import {
  EmptyState,
  MetricCard,
  MetricGrid,
  RecordListPanel,
  RecordStatusBadge,
  type RecordColumn,
  type RecordDetail,
} from "../blocks";
import { currentShareOuts, linesOfShareOuts } from "../pageFigures";

const SHARE_OUT_COLUMNS: RecordColumn<ShareOutRow>[] = [
  { heading: "Kumbukumbu", cell: (shareOut) => shareOut.reference, strong: true },
  { heading: "Tarehe", cell: (shareOut) => formatDate(shareOut.createdAt) },
  { heading: "Faida au hasara", cell: (shareOut) => formatMoney(shareOut.distributableSurplus), numeric: true },
  { heading: "Hisa zinazostahili", cell: (shareOut) => formatCount(shareOut.eligibleShares), numeric: true },
  { heading: "Thamani kwa hisa", cell: (shareOut) => formatMoney(shareOut.valuePerShare), numeric: true },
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
      { label: "Thamani kwa hisa", value: formatMoney(shareOut.valuePerShare) },
      { label: "Hali", value: <RecordStatusBadge status={shareOut.status} /> },
    ],
  };
}

/** What she still owes once the share-out has taken all it can; a dash when nothing. */
function stillOwedText(line: ShareOutLineRow): string {
  return line.stillOwed > 0 ? formatMoney(line.stillOwed) : "—";
}

const LINE_COLUMNS: RecordColumn<ShareOutLineRow>[] = [
  { heading: "Mwanachama", cell: (line) => line.memberName, strong: true },
  { heading: "Hisa", cell: (line) => formatCount(line.eligibleShares), numeric: true },
  { heading: "Jumla kabla ya makato", cell: (line) => formatMoney(line.grossPayout), numeric: true },
  { heading: "Makato", cell: (line) => formatMoney(line.deductions), numeric: true },
  {
    heading: "Bado anadaiwa",
    cell: (line) => <span className={line.stillOwed > 0 ? "amount-out" : undefined}>{stillOwedText(line)}</span>,
    numeric: true,
  },
  { heading: "Atakayolipwa", cell: (line) => formatMoney(line.finalPayout), numeric: true, strong: true },
];

function describeLine(line: ShareOutLineRow): RecordDetail {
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
      { label: "Atakayolipwa", value: formatMoney(line.finalPayout) },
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
          columns={LINE_COLUMNS}
          rows={lines}
          rowKey={(line) => line.id}
          describe={describeLine}
        />
      )}
    </>
  );
}

/** "mgao": readiness and the share-out of the current cycle. */
export function ShareOutPage({ data }: { data: LedgerView }) {
  const { totals, cycle } = data;
  const shareOuts = currentShareOuts(data);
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
      <ReadinessPanel verification={data.shareOutVerification} figures={figures} />
      {figures.lines.length > 0 ? (
        <section className="panel page-section">
          <header className="section-header">
            <div>
              <h2 className="section-title">Jumla ya mgao</h2>
              <p className="section-subtitle">Hesabu ya sasa ya mzunguko, kabla ya kuendesha hakikisho.</p>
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
