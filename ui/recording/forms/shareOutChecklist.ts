// The readiness items of the share-out check.
import { formatMoney } from "../../model/format";
import type { ShareOutFigures } from "../../model/shareOut";
import type { ShareOutVerification } from "../../model/types";

export type ChecklistIcon = "members" | "drafts" | "warning" | "loans" | "fines" | "cash";

export interface ChecklistItem {
  title: string;
  line: string;
  ready: boolean;
  icon: ChecklistIcon;
}

/** Whether the cycle's cash in the loan fund pays every member, and by how much it falls short. */
function cashItem({ payouts, loanFundCash, shortfall }: Pick<ShareOutFigures, "payouts" | "loanFundCash" | "shortfall">): ChecklistItem {
  const figures = `malipo ${formatMoney(payouts)}, fedha ${formatMoney(loanFundCash)}`;
  return {
    title: "Fedha za kulipa mgao",
    line: shortfall > 0 ? `Upungufu wa ${formatMoney(shortfall)} (${figures})` : `Zinatosha (${figures})`,
    ready: shortfall === 0,
    icon: shortfall > 0 ? "warning" : "cash",
  };
}

/**
 * Draft rows and a shortfall are shown, not enforced: a blocked item does not stop the check, which
 * only stores a draft.
 */
export function shareOutChecklist(
  verification: ShareOutVerification,
  cash: Pick<ShareOutFigures, "payouts" | "loanFundCash" | "shortfall">,
): ChecklistItem[] {
  const drafts = verification.draftRecords;
  return [
    {
      title: "Wanachama wenye hisa",
      line: `${verification.eligibleMembers} wanastahili kuhesabiwa`,
      ready: verification.eligibleMembers > 0,
      icon: "members",
    },
    {
      title: "Miamala ambayo haijawekwa",
      line: drafts > 0 ? `${drafts} itaonekana wazi na itajumuishwa kwenye hakikisho` : "Hakuna rasimu kwenye rekodi za fedha",
      ready: drafts === 0,
      icon: drafts > 0 ? "warning" : "drafts",
    },
    { title: "Mikopo itakayokatwa", line: formatMoney(verification.outstandingLoans), ready: true, icon: "loans" },
    { title: "Faini zitakazokatwa", line: formatMoney(verification.finesDue), ready: true, icon: "fines" },
    cashItem(cash),
  ];
}
