import { describe, expect, it } from "vitest";
import { shareOutChecklist } from "./shareOutChecklist";

const covered = { payouts: 440000, loanFundCash: 440000, shortfall: 0 };

describe("share-out checklist", () => {
  it("marks members and drafts and shows the deductions as money", () => {
    const items = shareOutChecklist({ eligibleMembers: 12, draftRecords: 3, outstandingLoans: 150000, finesDue: 5000 }, covered);
    expect(items.map(({ title, line, ready }) => [title, line, ready])).toEqual([
      ["Wanachama wenye hisa", "12 wanastahili kuhesabiwa", true],
      ["Miamala ambayo haijawekwa", "3 itaonekana wazi na itajumuishwa kwenye hakikisho", false],
      ["Mikopo itakayokatwa", "TZS 150,000", true],
      ["Faini zitakazokatwa", "TZS 5,000", true],
      ["Fedha za kulipa mgao", "Zinatosha (malipo TZS 440,000, fedha TZS 440,000)", true],
    ]);
    expect(items[1].icon).toBe("warning");
  });

  it("blocks the members item without shareholders and clears the drafts item without drafts", () => {
    const [members, drafts] = shareOutChecklist({ eligibleMembers: 0, draftRecords: 0, outstandingLoans: 0, finesDue: 0 }, covered);
    expect(members.ready).toBe(false);
    expect(drafts).toMatchObject({ line: "Hakuna rasimu kwenye rekodi za fedha", ready: true, icon: "drafts" });
  });

  it("shows a shortfall plainly and never as ready", () => {
    const cash = shareOutChecklist(
      { eligibleMembers: 2, draftRecords: 0, outstandingLoans: 10800, finesDue: 0 },
      { payouts: 97200, loanFundCash: 60000, shortfall: 37200 },
    ).at(-1);
    expect(cash).toEqual({
      title: "Fedha za kulipa mgao",
      line: "Upungufu wa TZS 37,200 (malipo TZS 97,200, fedha TZS 60,000)",
      ready: false,
      icon: "warning",
    });
  });
});
