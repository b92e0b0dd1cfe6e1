import { Banknote, CircleCheck, Coins, PieChart, RefreshCcw, TriangleAlert, Users } from "lucide-react";
import { cycleStatusLabel, formatCount, formatDate, formatMoney } from "../../model/format";
import type { LedgerView, ShareOutLineRow, ShareOutRow, ShareOutVerification } from "../../model/types";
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
  { heading: "Faida ya kugawa", cell: (shareOut) => formatMoney(shareOut.distributableSurplus), numeric: true },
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
      { label: "Faida ya kugawa", value: formatMoney(shareOut.distributableSurplus) },
      { label: "Hisa zinazostahili", value: formatCount(shareOut.eligibleShares) },
      { label: "Thamani kwa hisa", value: formatMoney(shareOut.valuePerShare) },
      { label: "Hali", value: <RecordStatusBadge status={shareOut.status} /> },
    ],
  };
}

const LINE_COLUMNS: RecordColumn<ShareOutLineRow>[] = [
  { heading: "Mwanachama", cell: (line) => line.memberName, strong: true },
  { heading: "Hisa", cell: (line) => formatCount(line.eligibleShares), numeric: true },
  { heading: "Jumla kabla ya makato", cell: (line) => formatMoney(line.grossPayout), numeric: true },
  { heading: "Makato", cell: (line) => formatMoney(line.deductions), numeric: true },
  { heading: "Atakayolipwa", cell: (line) => formatMoney(line.finalPayout), numeric: true, strong: true },
];

function describeLine(line: ShareOutLineRow): RecordDetail {
  return {
    title: line.memberName,
    subtitle: "Hesabu ya mgao wa mwanachama",
    fields: [
      { label: "Hisa zinazostahili", value: formatCount(line.eligibleShares) },
      { label: "Jumla kabla ya makato", value: formatMoney(line.grossPayout) },
      { label: "Mikopo na faini zilizokatwa", value: formatMoney(line.deductions) },
      { label: "Atakayolipwa", value: formatMoney(line.finalPayout) },
    ],
  };
}

function ReadinessPanel({ verification }: { verification: ShareOutVerification }) {
  const ready = verification.eligibleMembers > 0;
  const Icon = ready ? CircleCheck : TriangleAlert;
  return (
    <section className={`panel readiness-panel ${ready ? "readiness-ready" : "readiness-blocked"}`}>
      <Icon size={22} className="readiness-icon" aria-hidden="true" />
      <div className="readiness-text">
        <strong>{ready ? "Data iko tayari kwa hakikisho" : "Kuna data inayohitaji hatua"}</strong>
        <p>
          {ready
            ? `Wanachama ${verification.eligibleMembers} watahesabiwa; mikopo na faini zitakatwa moja kwa moja.`
            : "Hakuna mwanachama mwenye hisa au akiba ya kuhesabiwa."}
        </p>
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
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Hisa na akiba" icon={Coins} value={formatMoney(totals.shares)} detail="Msingi wa kikundi" />
        <MetricCard label="Wanachama hai" icon={Users} value={totals.activeMembers} detail="Wanaoweza kustahili" />
        <MetricCard label="Nafasi ya fedha" icon={Banknote} value={formatMoney(totals.cashPosition)} detail="Kabla ya hakikisho" />
        <MetricCard
          label="Hali ya mzunguko"
          icon={RefreshCcw}
          value={cycle ? cycleStatusLabel(cycle.status) : "—"}
          detail={cycle ? cycle.name : "Hakuna"}
        />
      </MetricGrid>
      <ReadinessPanel verification={data.shareOutVerification} />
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
