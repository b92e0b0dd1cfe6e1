import { describe, expect, it } from "vitest";
import { shareOutChecklist } from "./shareOutChecklist";

describe("share-out checklist", () => {
  it("marks members and drafts and shows the deductions as money", () => {
    const items = shareOutChecklist({ eligibleMembers: 12, draftRecords: 3, outstandingLoans: 150000, finesDue: 5000 });
    expect(items.map(({ title, line, ready }) => [title, line, ready])).toEqual([
      ["Wanachama wenye hisa", "12 wanastahili kuhesabiwa", true],
      ["Miamala ambayo haijawekwa", "3 itaonekana wazi na itajumuishwa kwenye hakikisho", false],
      ["Mikopo itakayokatwa", "TZS 150,000", true],
      ["Faini zitakazokatwa", "TZS 5,000", true],
    ]);
    expect(items[1].icon).toBe("warning");
  });

  it("blocks the members item without shareholders and clears the drafts item without drafts", () => {
    const [members, drafts] = shareOutChecklist({ eligibleMembers: 0, draftRecords: 0, outstandingLoans: 0, finesDue: 0 });
    expect(members.ready).toBe(false);
    expect(drafts).toMatchObject({ line: "Hakuna rasimu kwenye rekodi za fedha", ready: true, icon: "drafts" });
  });
});
