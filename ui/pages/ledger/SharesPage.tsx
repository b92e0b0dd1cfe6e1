import { Calculator, Coins, Tag, Users } from "lucide-react";
import { formatCount, formatDate, formatMoney } from "../../model/format";
import { averageSavingsPerActiveMember } from "../../model/members";
import type { LedgerView, ShareRow } from "../../model/types";
import type { Notify } from "../../shell/pageProps";
import { MetricCard, MetricGrid, RecordListOrEmpty, RecordStatusBadge, type RecordColumn, type RecordDetail } from "../blocks";
import { reverseActions } from "../blocks/correctionActions";
import { shareKindText } from "../pageFigures";

const COLUMNS: RecordColumn<ShareRow>[] = [
  { heading: "Kumbukumbu", cell: (share) => share.reference, strong: true },
  { heading: "Mwanachama", cell: (share) => share.memberName },
  { heading: "Aina", cell: (share) => shareKindText(share.kind) },
  { heading: "Tarehe", cell: (share) => formatDate(share.date) },
  { heading: "Kiasi", cell: (share) => formatMoney(share.amount), numeric: true },
  { heading: "Hali", cell: (share) => <RecordStatusBadge status={share.status} /> },
];

function describeShare(share: ShareRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: share.reference,
    subtitle: "Muamala wa hisa au akiba",
    fields: [
      { label: "Mwanachama", value: share.memberName },
      { label: "Aina", value: shareKindText(share.kind) },
      { label: "Tarehe", value: formatDate(share.date) },
      { label: "Idadi ya hisa", value: formatCount(share.shareCount) },
      { label: "Kiasi", value: formatMoney(share.amount) },
      { label: "Hali", value: <RecordStatusBadge status={share.status} /> },
    ],
    actions: reverseActions(data, { table: "share_transactions", id: share.id, status: share.status }, notify),
  };
}

/** "hisa": share and savings transactions. */
export function SharesPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, counts, cycle } = data;
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Jumla ya hisa na akiba" icon={Coins} value={formatMoney(totals.shares)} detail={`${counts.shares} miamala`} />
        <MetricCard
          label="Bei ya hisa"
          icon={Tag}
          value={cycle ? formatMoney(cycle.sharePrice) : "—"}
          detail={cycle ? cycle.name : "Hakuna mzunguko"}
        />
        <MetricCard label="Wanachama hai" icon={Users} value={totals.activeMembers} detail="Wanaoweza kuchangia" />
        <MetricCard label="Wastani" icon={Calculator} value={formatMoney(averageSavingsPerActiveMember(data.members))} detail="Kwa mwanachama hai" />
      </MetricGrid>
      <RecordListOrEmpty
        title="Miamala ya hisa na akiba"
        subtitle="Kila rekodi iliyohifadhiwa inaonekana hapa pamoja na hali yake."
        columns={COLUMNS}
        rows={data.shares}
        rowKey={(share) => share.id}
        describe={(share) => describeShare(share, data, notify)}
        empty={{
          icon: Coins,
          title: "Bado hakuna hisa au akiba",
          description: "Miamala ya hisa na akiba ya wanachama wa kikundi hiki itaonekana hapa.",
        }}
      />
    </div>
  );
}
