import { FileClock, HandCoins, Percent, Scale } from "lucide-react";
import { useState } from "react";
import { formatDate, formatMoney, formatPercent } from "../../model/format";
import { canOfferDisbursement } from "../../model/loanDisbursement";
import { awaitsDisbursement, undisbursedApplications } from "../../model/loans";
import type { LedgerView, LoanApplicationRow, LoanRow } from "../../model/types";
import type { Notify } from "../../foundation/pageProps";
import {
  EmptyState,
  MetricCard,
  MetricGrid,
  RecordListPanel,
  RecordStatusBadge,
  type RecordColumn,
  type RecordDetail,
} from "../blocks";
import { rejectActions, reverseActions } from "../blocks/correctionActions";
import { approveLoan } from "./approveLoan";
import { LoanConfirmDialog } from "./LoanConfirmDialog";

const APPLICATION_COLUMNS: RecordColumn<LoanApplicationRow>[] = [
  { heading: "Kumbukumbu", cell: (application) => application.reference, strong: true },
  { heading: "Mwanachama", cell: (application) => application.memberName },
  { heading: "Kiasi", cell: (application) => formatMoney(application.amount), numeric: true },
  { heading: "Riba", cell: (application) => formatPercent(application.interestRate), numeric: true },
  { heading: "Muda", cell: (application) => `${application.months} miezi` },
  { heading: "Hali", cell: (application) => <RecordStatusBadge status={application.status} /> },
];

/** "Idhinisha na toa mkopo" closes the record and opens the confirmation in its place. */
function describeApplication(
  application: LoanApplicationRow,
  data: LedgerView,
  notify: Notify,
  askToConfirm: (application: LoanApplicationRow) => void,
): RecordDetail {
  const disburse = canOfferDisbursement(application, data)
    ? [{ label: "Idhinisha na toa mkopo", run: async () => (askToConfirm(application), true) }]
    : [];
  const actions = [...disburse, ...rejectActions(data, application, notify)];
  return {
    title: application.reference,
    subtitle: "Ombi la mkopo",
    fields: [
      { label: "Mwanachama", value: application.memberName },
      { label: "Kiasi kinachoombwa", value: formatMoney(application.amount) },
      { label: "Riba (ya mkopo wote)", value: formatPercent(application.interestRate) },
      { label: "Muda", value: `${application.months} miezi` },
      { label: "Madhumuni", value: application.purpose },
      { label: "Limewasilishwa", value: formatDate(application.submittedAt) },
      { label: "Hali", value: <RecordStatusBadge status={application.status} /> },
    ],
    actions,
  };
}

const LOAN_COLUMNS: RecordColumn<LoanRow>[] = [
  { heading: "Kumbukumbu", cell: (loan) => loan.reference, strong: true },
  { heading: "Mwanachama", cell: (loan) => loan.memberName },
  { heading: "Mtaji", cell: (loan) => formatMoney(loan.principal), numeric: true },
  { heading: "Jumla ya kurejesha", cell: (loan) => formatMoney(loan.totalDue), numeric: true },
  { heading: "Imelipwa", cell: (loan) => formatMoney(loan.amountRepaid), numeric: true },
  { heading: "Salio", cell: (loan) => formatMoney(loan.balance), numeric: true, strong: true },
  { heading: "Mwisho", cell: (loan) => formatDate(loan.dueOn) },
  { heading: "Hali", cell: (loan) => <RecordStatusBadge status={loan.status} /> },
];

function describeLoan(loan: LoanRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: loan.reference,
    subtitle: "Taarifa za mkopo",
    fields: [
      { label: "Mwanachama", value: loan.memberName },
      { label: "Mkopo wa awali", value: formatMoney(loan.principal) },
      { label: "Riba", value: `${formatPercent(loan.interestRate)} · ${formatMoney(loan.interestAmount)}` },
      { label: "Jumla ya kurejesha", value: formatMoney(loan.totalDue) },
      { label: "Imelipwa", value: formatMoney(loan.amountRepaid) },
      { label: "Salio baada ya marejesho", value: formatMoney(loan.balance) },
      { label: "Tarehe ya kutolewa", value: formatDate(loan.disbursedOn) },
      { label: "Tarehe ya mwisho", value: formatDate(loan.dueOn) },
      { label: "Hali", value: <RecordStatusBadge status={loan.status} /> },
    ],
    actions: reverseActions(data, { table: "loans", id: loan.id, status: loan.storedStatus }, notify),
  };
}

/** "mikopo": applications still waiting to be paid out, and every loan with its balance. */
export function LoansPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, counts, cycle } = data;
  const applications = undisbursedApplications(data);
  const [confirming, setConfirming] = useState<LoanApplicationRow | null>(null);
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Mikopo hai" icon={HandCoins} value={counts.loans} detail="Kwenye kikundi hiki" />
        <MetricCard
          label="Maombi ya mkopo"
          icon={FileClock}
          value={applications.filter((application) => awaitsDisbursement(application, data.loans)).length}
          detail="Bado hayajatolewa"
        />
        <MetricCard label="Salio linalodaiwa" icon={Scale} value={formatMoney(totals.outstandingLoans)} detail="Mtaji na riba ambavyo bado vinadaiwa" />
        <MetricCard
          label="Riba ya kawaida"
          icon={Percent}
          value={cycle ? formatPercent(cycle.interestRate) : "—"}
          detail="Sera ya mzunguko"
        />
      </MetricGrid>
      {applications.length > 0 && (
        <RecordListPanel
          title="Maombi ya mikopo"
          subtitle="Maombi ambayo bado hayajatolewa yanaonekana hapa."
          columns={APPLICATION_COLUMNS}
          rows={applications}
          rowKey={(application) => application.id}
          describe={(application) => describeApplication(application, data, notify, setConfirming)}
        />
      )}
      {confirming ? (
        <LoanConfirmDialog
          application={confirming}
          data={data}
          confirm={(choice) => approveLoan(confirming, data, notify, choice)}
          onClose={() => setConfirming(null)}
        />
      ) : null}
      {data.loans.length > 0 && (
        <RecordListPanel
          title="Mikopo"
          subtitle="Salio ni mtaji pamoja na riba, ukiondoa marejesho yote yaliyowekwa."
          columns={LOAN_COLUMNS}
          rows={data.loans}
          rowKey={(loan) => loan.id}
          describe={(loan) => describeLoan(loan, data, notify)}
        />
      )}
      {applications.length === 0 && data.loans.length === 0 && (
        <EmptyState
          icon={HandCoins}
          title="Bado hakuna mkopo"
          description="Maombi na mikopo ya wanachama wa kikundi hiki itaonekana hapa."
        />
      )}
    </div>
  );
}
