// The treasurer's walkthrough: a member whose loan and fine exceed her gross at the share-out, the
// social fund beside the loan fund in the same box, and the fine she could not cover paid in the
// next cycle. Every figure is worked by hand below.
import { describe, expect, it } from "vitest";
import { computeShareOut } from "../model/shareOut";
import { buildCashPlan } from "./forms/cashRows";
import { buildFinePaymentPlan } from "./forms/finePaymentRows";
import { buildFinePlan } from "./forms/fineRows";
import { buildJamiiContributionPlan } from "./forms/jamiiContributionRows";
import { buildLoanPlan } from "./forms/loanRows";
import { buildRepaymentPlan } from "./forms/repaymentRows";
import { buildSharesPlan } from "./forms/sharesRows";
import { GroupBooks, newGroupRows } from "./testing/groupBooks";

function walkthroughCycle(): GroupBooks {
  const books = new GroupBooks(newGroupRows(["Asha", "Juma", "Neema"]));
  const day = "2026-02-01";
  const saved = (refusal: string | null) => expect(refusal).toBeNull();
  // Shares: Asha 50,000, Juma 50,000, Neema 30,000; Jamii 9,000 each (27,000).
  for (const [member, count] of [["m1", "5"], ["m2", "5"], ["m3", "3"]]) {
    saved(books.record("shares", buildSharesPlan, { member_id: member, kind: "shares", share_count: count, cash_account_id: "cash-1", transaction_date: day }, day));
    saved(books.record("jamii_contribution", buildJamiiContributionPlan, { member_id: member, amount: "9000", cash_account_id: "cash-1", transaction_date: day }, day));
  }
  // Neema borrows 40,000 at 10 % (44,000 due) and is fined 3,000: 47,000 owed. Juma is fined 2,000.
  saved(books.record("loan", buildLoanPlan, { member_id: "m3", amount: "40000", interest_rate: "10", months: "3" }, day));
  saved(books.disburse("m3", "cash-1", "2026-02-02"));
  saved(books.record("fine", buildFinePlan, { member_id: "m3", fine_type_id: "ft-late", amount: "3000" }, day));
  saved(books.record("fine", buildFinePlan, { member_id: "m2", fine_type_id: "ft-late", amount: "2000" }, day));
  // An expense of 6,000.
  saved(books.record("cash", buildCashPlan, { transaction_type: "expense", category: "Vifaa", amount: "6000", cash_account_id: "cash-1", transaction_date: "2026-03-01" }, "2026-03-01"));
  return books;
}

describe("the walkthrough's share-out", () => {
  it("refuses what a fund does not hold, naming the fund, and keeps Jamii money out of loans and expenses", () => {
    const books = walkthroughCycle();
    // Box 130,000 + 27,000 − 40,000 − 6,000 = 111,000: the loan fund 84,000, Jamii 27,000.
    expect([books.view().totals.loanFund, books.view().totals.jamiiBalance, books.view().totals.cashPosition]).toEqual([84000, 27000, 111000]);
    expect(books.record("loan", buildLoanPlan, { member_id: "m1", amount: "100000", interest_rate: "10", months: "3" }, "2026-03-02")).toBeNull();
    expect(books.disburse("m1", "cash-1", "2026-03-02")).toBe(
      "Mfuko wa mikopo una TZS 84,000 tu; TZS 100,000 haziwezi kutoka humo. Fedha za Jamii (TZS 27,000) si za mikopo, matumizi wala mgao.",
    );
    expect(
      books.record("cash", buildCashPlan, { transaction_type: "expense", category: "Vifaa", amount: "90000", cash_account_id: "cash-1", transaction_date: "2026-03-02" }, "2026-03-02"),
    ).toBe("Mfuko wa mikopo una TZS 84,000 tu; TZS 90,000 haziwezi kutoka humo. Fedha za Jamii (TZS 27,000) si za mikopo, matumizi wala mgao.");
  });

  it("pays exactly the loan fund, leaves Neema's uncovered debt owed, and counts her fine once, in the cycle it is paid", () => {
    const books = walkthroughCycle();
    const atCheck = books.view();
    // Neema owes 47,000 against a gross near 30,000, so only Asha and Juma are paid, and they are
    // paid the loan fund's 84,000: their capital 100,000 less Juma's fine 2,000 less a loss of 14,000
    // (1,400 a share). Neema's share at that rate is −4,200: her gross 25,800 all goes to her loan
    // (4,000 interest, 21,800 principal) and 21,200 stays owed (loan 18,200, fine 3,000). The
    // surplus −18,200 is what was earned and recovered (−6,000 expense + 2,000 fine + 4,000
    // interest) less the 18,200 of principal not recovered.
    const figures = computeShareOut(atCheck, "cycle-1");
    expect(figures.lines.map((line) => [line.memberId, line.memberCapital, line.surplusShare, line.grossPayout, line.loanDeduction, line.fineDeduction, line.stillOwed, line.finalPayout])).toEqual([
      ["m1", 50000, -7000, 43000, 0, 0, 0, 43000],
      ["m2", 50000, -7000, 43000, 0, 2000, 0, 41000],
      ["m3", 30000, -4200, 25800, 25800, 0, 21200, 0],
    ]);
    expect(figures).toMatchObject({ capital: 130000, surplus: -18200, valuePerShare: -1400, received: -6000, fromDebts: -12200, deductions: 27800, payouts: 84000, loanFundCash: 84000, retained: 0, shortfall: 0, stillOwed: 21200 });

    expect([books.check(), books.approve(), books.pay("cash-1", "2026-06-30")]).toEqual([null, null, null]);
    const paid = books.view();
    expect([paid.totals.loanFund, paid.totals.jamiiBalance, paid.totals.cashPosition]).toEqual([0, 27000, 27000]);
    expect(paid.loans.map((loan) => loan.balance)).toEqual([18200]);
    expect(paid.fines.map((fine) => [fine.memberId, fine.balance])).toEqual([["m3", 3000], ["m2", 0]]);

    // The closing carries the true Jamii balance: the box is exactly it.
    expect(books.close()).toBeNull();
    const next = books.view();
    expect([next.opening.cash, next.opening.jamii, next.totals.loanFund]).toEqual([27000, 27000, 0]);

    // Cycle 2: Asha and Juma buy shares; Neema pays her fine and the rest of her loan.
    const day = "2026-07-15";
    const saved = (refusal: string | null) => expect(refusal).toBeNull();
    saved(books.record("shares", buildSharesPlan, { member_id: "m1", kind: "shares", share_count: "5", cash_account_id: "cash-1", transaction_date: day }, day));
    saved(books.record("shares", buildSharesPlan, { member_id: "m2", kind: "shares", share_count: "5", cash_account_id: "cash-1", transaction_date: day }, day));
    const fine = books.view().fines.find((candidate) => candidate.memberId === "m3")!;
    saved(books.record("fine_payment", buildFinePaymentPlan, { member_id: "m3", fine_id: fine.id, amount: "3000", cash_account_id: "cash-1", payment_date: day }, day));
    const loan = books.view().loanOptions[0];
    saved(books.record("repayment", buildRepaymentPlan, { member_id: "m3", loan_id: loan.id, amount: "18200", cash_account_id: "cash-1", payment_date: day }, day));

    // Cycle 2's check: no debt left and no shortfall; its surplus is the fine, counted once, here,
    // and the 18,200 of principal the first cycle bore as a loss, come back.
    const second = books.view();
    const secondFigures = computeShareOut(second, second.cycle!.id);
    expect(secondFigures).toMatchObject({ capital: 100000, surplus: 21200, received: 3000, stillOwed: 0, shortfall: 0, payouts: 121200, loanFundCash: 121200 });
    expect([books.check(), books.approve(), books.pay("cash-1", "2026-08-01")]).toEqual([null, null, null]);
    expect([books.view().totals.loanFund, books.view().totals.jamiiBalance]).toEqual([0, 27000]);
    // Over both cycles the members shared 3,000: interest 4,000 and fines 5,000, less the 6,000 expense.
    expect(figures.surplus + secondFigures.surplus).toBe(4000 + 5000 - 6000);
  });
});
