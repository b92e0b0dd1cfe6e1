import { CalendarClock, Gavel, Receipt, Users } from "lucide-react";
import { formatDate, formatMoney } from "../../model/format";
import type { FineRow, LedgerView } from "../../model/types";
import type { Notify } from "../../shell/pageProps";
import { MetricCard, MetricGrid, RecordListOrEmpty, RecordStatusBadge, type RecordColumn, type RecordDetail } from "../blocks";
import { reverseActions, waiveActions } from "../blocks/correctionActions";
import "../pages.css";

/** What was waived off the fine, or nothing when none was. */
function waivedText(fine: FineRow): string {
  return fine.waivedAmount > 0 ? `Imesamehewa ${formatMoney(fine.waivedAmount)}` : "";
}

/** The fine as given, with what was waived off it below: a waived fine keeps its amount. */
function FineAmount({ fine }: { fine: FineRow }) {
  const waived = waivedText(fine);
  return (
    <span className="fine-amount">
      {formatMoney(fine.chargedAmount)}
      {waived ? <small>{waived}</small> : null}
    </span>
  );
}

const COLUMNS: RecordColumn<FineRow>[] = [
  { heading: "Kumbukumbu", cell: (fine) => fine.reference, strong: true },
  { heading: "Mwanachama", cell: (fine) => fine.memberName },
  { heading: "Aina", cell: (fine) => fine.fineType },
  {
    heading: "Faini",
    cell: (fine) => <FineAmount fine={fine} />,
    numeric: true,
    searchText: (fine) => `${formatMoney(fine.chargedAmount)} ${waivedText(fine)}`,
  },
  { heading: "Imelipwa", cell: (fine) => formatMoney(fine.paidAmount), numeric: true },
  { heading: "Salio", cell: (fine) => formatMoney(fine.balance), numeric: true, strong: true },
  { heading: "Hali", cell: (fine) => <RecordStatusBadge status={fine.status} /> },
];

function describeFine(fine: FineRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: fine.reference,
    subtitle: "Faini ya mwanachama",
    fields: [
      { label: "Mwanachama", value: fine.memberName },
      { label: "Aina ya faini", value: fine.fineType },
      { label: "Sababu", value: fine.reason },
      { label: "Tarehe ya mwisho", value: formatDate(fine.dueOn) },
      { label: "Kiasi cha faini", value: formatMoney(fine.chargedAmount) },
      ...(fine.waivedAmount > 0 ? [{ label: "Kiasi kilichosamehewa", value: formatMoney(fine.waivedAmount) }] : []),
      { label: "Kiasi kilicholipwa", value: formatMoney(fine.paidAmount) },
      { label: "Salio", value: formatMoney(fine.balance) },
      { label: "Hali", value: <RecordStatusBadge status={fine.status} /> },
    ],
    actions: [
      ...waiveActions(data, fine, notify),
      ...reverseActions(data, { table: "fines", id: fine.id, status: fine.status }, notify),
    ],
  };
}

/** "faini": fines with what has been paid and what is still owed. */
export function FinesPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, counts, cycle } = data;
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Faini zote" icon={Gavel} value={counts.fines} detail="Kwenye kikundi hiki" />
        <MetricCard label="Kiasi kinachodaiwa" icon={Receipt} value={formatMoney(totals.finesDue)} detail="Haijalipwa" />
        <MetricCard label="Wanachama hai" icon={Users} value={totals.activeMembers} detail="Kwenye kikundi hiki" />
        <MetricCard
          label="Siku za neema"
          icon={CalendarClock}
          value={cycle ? cycle.gracePeriodDays : "—"}
          detail="Sera ya mzunguko"
        />
      </MetricGrid>
      <RecordListOrEmpty
        title="Faini za wanachama"
        subtitle="Kiasi cha faini, malipo yaliyopokelewa na salio vinaonekana hapa."
        columns={COLUMNS}
        rows={data.fines}
        rowKey={(fine) => fine.id}
        describe={(fine) => describeFine(fine, data, notify)}
        empty={{
          icon: Gavel,
          title: "Bado hakuna faini",
          description: "Faini zitakazotozwa wanachama wa kikundi hiki zitaonekana hapa.",
        }}
      />
    </div>
  );
}
