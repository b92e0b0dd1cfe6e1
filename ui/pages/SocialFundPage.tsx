import { Handshake, HandHeart, HeartHandshake, PiggyBank, Wallet } from "lucide-react";
import { formatDate, formatMoney } from "../model/format";
import type { JamiiContributionRow, JamiiPayoutRow, JamiiRepaymentRow, LedgerView } from "../model/types";
import type { Notify } from "../foundation/pageProps";
import {
  EmptyState,
  MetricCard,
  MetricGrid,
  RecordListPanel,
  RecordStatusBadge,
  type RecordColumn,
  type RecordDetail,
} from "./blocks";
import { reverseActions } from "./blocks/correctionActions";
import { openJamiiLoanCount } from "./pageFigures";
import "./pages.css";

function payoutTypeText(payout: JamiiPayoutRow): string {
  return payout.type === "interest_free_loan" ? "Mkopo bila riba" : "Msaada";
}

const PAYOUT_COLUMNS: RecordColumn<JamiiPayoutRow>[] = [
  { heading: "Kumbukumbu", cell: (payout) => payout.reference, strong: true },
  { heading: "Mnufaika", cell: (payout) => payout.beneficiaryName },
  { heading: "Sababu", cell: (payout) => payout.reasonName },
  { heading: "Aina", cell: payoutTypeText },
  { heading: "Kiasi", cell: (payout) => formatMoney(payout.amount), numeric: true },
  { heading: "Salio", cell: (payout) => formatMoney(payout.balance), numeric: true, strong: true },
  { heading: "Hali", cell: (payout) => <RecordStatusBadge status={payout.status} /> },
];

function describePayout(payout: JamiiPayoutRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: payout.reference,
    subtitle: "Taarifa ya mfuko wa Jamii",
    fields: [
      { label: "Mnufaika", value: payout.beneficiaryName },
      { label: "Sababu", value: payout.reasonName },
      { label: "Aina", value: payoutTypeText(payout) },
      { label: "Tarehe", value: formatDate(payout.date) },
      { label: "Tarehe ya mwisho", value: formatDate(payout.dueOn) },
      { label: "Kiasi", value: formatMoney(payout.amount) },
      { label: "Kilichorejeshwa", value: formatMoney(payout.amountRepaid) },
      { label: "Salio", value: formatMoney(payout.balance) },
      { label: "Maelezo", value: payout.notes },
      { label: "Hali", value: <RecordStatusBadge status={payout.status} /> },
    ],
    actions: reverseActions(data, { table: "jamii_payouts", id: payout.id, status: payout.status }, notify),
  };
}

const CONTRIBUTION_COLUMNS: RecordColumn<JamiiContributionRow>[] = [
  { heading: "Kumbukumbu", cell: (contribution) => contribution.reference, strong: true },
  { heading: "Mwanachama", cell: (contribution) => contribution.memberName },
  { heading: "Mkutano", cell: (contribution) => contribution.meetingReference },
  { heading: "Tarehe", cell: (contribution) => formatDate(contribution.date) },
  { heading: "Kiasi", cell: (contribution) => formatMoney(contribution.amount), numeric: true },
  { heading: "Hali", cell: (contribution) => <RecordStatusBadge status={contribution.status} /> },
];

function describeContribution(contribution: JamiiContributionRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: contribution.reference,
    fields: [
      { label: "Mwanachama", value: contribution.memberName },
      { label: "Mkutano", value: contribution.meetingReference },
      { label: "Tarehe", value: formatDate(contribution.date) },
      { label: "Kiasi", value: formatMoney(contribution.amount) },
      { label: "Hali", value: <RecordStatusBadge status={contribution.status} /> },
    ],
    actions: reverseActions(data, { table: "jamii_contributions", id: contribution.id, status: contribution.status }, notify),
  };
}

const REPAYMENT_COLUMNS: RecordColumn<JamiiRepaymentRow>[] = [
  { heading: "Kumbukumbu", cell: (repayment) => repayment.reference, strong: true },
  { heading: "Mwanachama", cell: (repayment) => repayment.memberName },
  { heading: "Msaada", cell: (repayment) => repayment.payoutReference },
  { heading: "Tarehe", cell: (repayment) => formatDate(repayment.date) },
  { heading: "Kiasi", cell: (repayment) => formatMoney(repayment.amount), numeric: true },
  { heading: "Hali", cell: (repayment) => <RecordStatusBadge status={repayment.status} /> },
];

function describeRepayment(repayment: JamiiRepaymentRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: repayment.reference,
    subtitle: "Marejesho ya mkopo wa Jamii",
    fields: [
      { label: "Mwanachama", value: repayment.memberName },
      { label: "Msaada", value: repayment.payoutReference },
      { label: "Tarehe", value: formatDate(repayment.date) },
      { label: "Kiasi", value: formatMoney(repayment.amount) },
      { label: "Hali", value: <RecordStatusBadge status={repayment.status} /> },
    ],
    actions: reverseActions(data, { table: "jamii_repayments", id: repayment.id, status: repayment.status }, notify),
  };
}

function SeparationNote() {
  return (
    <section className="panel note-panel">
      <Handshake size={22} className="note-icon" aria-hidden="true" />
      <div>
        <strong>Mfuko wa Jamii umejitenga na faida</strong>
        <p>Michango, misaada na marejesho ya Jamii hayajumuishwi kwenye hesabu ya mgao wa faida.</p>
      </div>
    </section>
  );
}

/** "jamii": the social fund, kept apart from the profit that is shared out. */
export function SocialFundPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, counts, jamiiPayouts, jamiiContributions, jamiiRepayments } = data;
  const hasRecords = jamiiPayouts.length > 0 || jamiiContributions.length > 0;
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Salio la Jamii" icon={Wallet} value={formatMoney(totals.jamiiBalance)} detail="Hesabu tofauti na faida" />
        <MetricCard
          label="Michango iliyokusanywa"
          icon={PiggyBank}
          value={formatMoney(totals.jamiiCollected)}
          detail={`${counts.jamiiContributions} miamala`}
        />
        <MetricCard
          label="Misaada iliyotolewa"
          icon={HandHeart}
          value={formatMoney(totals.jamiiPaidOut)}
          detail={`${counts.jamiiPayouts} rekodi`}
        />
        <MetricCard
          label="Mikopo ya Jamii"
          icon={HeartHandshake}
          value={formatMoney(totals.jamiiLoansOutstanding)}
          detail={`${openJamiiLoanCount(data)} inayodaiwa`}
        />
      </MetricGrid>
      <SeparationNote />
      {jamiiPayouts.length > 0 && (
        <RecordListPanel
          title="Misaada na mikopo ya Jamii"
          subtitle="Msaada wa moja kwa moja na mikopo isiyo na riba vinafuatiliwa tofauti."
          columns={PAYOUT_COLUMNS}
          rows={jamiiPayouts}
          rowKey={(payout) => payout.id}
          describe={(payout) => describePayout(payout, data, notify)}
        />
      )}
      {jamiiContributions.length > 0 && (
        <RecordListPanel
          title="Michango ya Jamii"
          subtitle="Michango ya wanachama iliyowekwa kupitia mkutano au moja kwa moja."
          columns={CONTRIBUTION_COLUMNS}
          rows={jamiiContributions}
          rowKey={(contribution) => contribution.id}
          describe={(contribution) => describeContribution(contribution, data, notify)}
        />
      )}
      {jamiiRepayments.length > 0 && (
        <RecordListPanel
          title="Marejesho ya Jamii"
          subtitle="Marejesho ya mikopo isiyo na riba ya mfuko wa Jamii."
          columns={REPAYMENT_COLUMNS}
          rows={jamiiRepayments}
          rowKey={(repayment) => repayment.id}
          describe={(repayment) => describeRepayment(repayment, data, notify)}
        />
      )}
      {!hasRecords && (
        <EmptyState
          icon={HeartHandshake}
          title="Mfuko wa Jamii bado hauna miamala"
          description={
            data.readOnly
              ? "Mzunguko huu haukuwa na mchango, msaada wala mkopo wa Jamii."
              : "Rekodi mchango, toa msaada au mkopo wa Jamii kuanza kutumia hesabu hii."
          }
        />
      )}
    </div>
  );
}
