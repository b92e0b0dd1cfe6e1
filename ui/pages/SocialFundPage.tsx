import { Handshake, HandHeart, HeartHandshake, PiggyBank, Wallet } from "lucide-react";
import { formatDate, formatMoney } from "../model/format";
import type { JamiiContributionRow, JamiiPayoutRow } from "../model/types";
import type { DataPageProps } from "../shell/pageProps";
import {
  EmptyState,
  MetricCard,
  MetricGrid,
  RecordListPanel,
  RecordStatusBadge,
  type RecordColumn,
  type RecordDetail,
} from "./blocks";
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

function describePayout(payout: JamiiPayoutRow): RecordDetail {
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
    ],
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

function describeContribution(contribution: JamiiContributionRow): RecordDetail {
  return {
    title: contribution.reference,
    fields: [
      { label: "Mwanachama", value: contribution.memberName },
      { label: "Mkutano", value: contribution.meetingReference },
      { label: "Tarehe", value: formatDate(contribution.date) },
      { label: "Kiasi", value: formatMoney(contribution.amount) },
    ],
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
export function SocialFundPage({ data }: DataPageProps) {
  const { totals, counts, jamiiPayouts, jamiiContributions } = data;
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
          describe={describePayout}
        />
      )}
      {jamiiContributions.length > 0 && (
        <RecordListPanel
          title="Michango ya Jamii"
          subtitle="Michango ya wanachama iliyowekwa kupitia mkutano au moja kwa moja."
          columns={CONTRIBUTION_COLUMNS}
          rows={jamiiContributions}
          rowKey={(contribution) => contribution.id}
          describe={describeContribution}
        />
      )}
      {!hasRecords && (
        <EmptyState
          icon={HeartHandshake}
          title="Mfuko wa Jamii bado hauna miamala"
          description="Rekodi mchango, toa msaada au mkopo wa Jamii kuanza kutumia hesabu hii."
        />
      )}
    </div>
  );
}
