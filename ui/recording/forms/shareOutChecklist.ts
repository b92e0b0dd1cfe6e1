// The four readiness items of the share-out check.
import { formatMoney } from "../../model/format";
import type { ShareOutVerification } from "../../model/types";

export type ChecklistIcon = "members" | "drafts" | "warning" | "loans" | "fines";

export interface ChecklistItem {
  title: string;
  line: string;
  ready: boolean;
  icon: ChecklistIcon;
}

/** Draft rows are shown, not enforced: a blocked draft item does not stop the check. */
export function shareOutChecklist(verification: ShareOutVerification): ChecklistItem[] {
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
  ];
}
