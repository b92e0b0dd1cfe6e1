import { BookOpenCheck, HandCoins, Scale, Users } from "lucide-react";
import { formatDate, formatMoney } from "../../model/format";
import type { LedgerView, RepaymentRow } from "../../model/types";
import type { Notify } from "../../foundation/pageProps";
import { MetricCard, MetricGrid, RecordListOrEmpty, RecordStatusBadge, type RecordColumn, type RecordDetail } from "../blocks";
import { reverseActions } from "../blocks/correctionActions";

const COLUMNS: RecordColumn<RepaymentRow>[] = [
  { heading: "Kumbukumbu", cell: (repayment) => repayment.reference, strong: true },
  { heading: "Mwanachama", cell: (repayment) => repayment.memberName },
  { heading: "Mkopo", cell: (repayment) => repayment.loanReference },
  { heading: "Tarehe", cell: (repayment) => formatDate(repayment.date) },
  { heading: "Kiasi", cell: (repayment) => formatMoney(repayment.amount), numeric: true },
  { heading: "Hali", cell: (repayment) => <RecordStatusBadge status={repayment.status} /> },
];

function describeRepayment(repayment: RepaymentRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: repayment.reference,
    subtitle: "Malipo ya mkopo",
    fields: [
      { label: "Mwanachama", value: repayment.memberName },
      { label: "Mkopo", value: repayment.loanReference },
      { label: "Tarehe", value: formatDate(repayment.date) },
      { label: "Kiasi", value: formatMoney(repayment.amount) },
      { label: "Mtaji", value: formatMoney(repayment.principalAmount) },
      { label: "Riba", value: formatMoney(repayment.interestAmount) },
      { label: "Hali", value: <RecordStatusBadge status={repayment.status} /> },
    ],
    actions: reverseActions(data, { table: "repayments", id: repayment.id, status: repayment.status }, notify),
  };
}

/** "marejesho": loan repayments and how they were split. */
export function RepaymentsPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, counts } = data;
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard
          label="Marejesho yote"
          icon={BookOpenCheck}
          value={formatMoney(totals.repayments)}
          detail={`${counts.repayments} miamala`}
        />
        <MetricCard label="Salio la mikopo" icon={Scale} value={formatMoney(totals.outstandingLoans)} detail="Bado linadaiwa" />
        <MetricCard label="Mikopo hai" icon={HandCoins} value={counts.loans} detail="Kwenye kikundi hiki" />
        <MetricCard label="Wanachama hai" icon={Users} value={totals.activeMembers} detail="Kwenye kikundi hiki" />
      </MetricGrid>
      <RecordListOrEmpty
        title="Historia ya marejesho"
        subtitle="Malipo yaliyorekodiwa na jinsi yalivyohusishwa na mikopo."
        columns={COLUMNS}
        rows={data.repayments}
        rowKey={(repayment) => repayment.id}
        describe={(repayment) => describeRepayment(repayment, data, notify)}
        empty={{
          icon: BookOpenCheck,
          title: "Bado hakuna marejesho",
          description: "Malipo ya mikopo ya wanachama wa kikundi hiki yataonekana hapa.",
        }}
      />
    </div>
  );
}
