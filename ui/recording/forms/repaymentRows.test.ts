import { describe, expect, it } from "vitest";
import { context, NOW, viewWith } from "../testing/recordingFixtures";
import {
  buildRepaymentPlan,
  NO_RUNNING_LOAN_HINT,
  noLoanHint,
  REPAYMENT_LOAN_REFUSAL,
  UNDISBURSED_APPLICATION_HINT,
} from "./repaymentRows";
import { splitRepayment } from "../../model/loans";

describe("repayment split", () => {
  it.each([
    [50000, 8000, 60000, { interest: 8000, principal: 42000, overpayment: 0 }],
    [5000, 8000, 60000, { interest: 5000, principal: 0, overpayment: 0 }],
    [68000, 8000, 60000, { interest: 8000, principal: 60000, overpayment: 0 }],
    [70000, 8000, 60000, { interest: 8000, principal: 60000, overpayment: 2000 }],
    [10000, 0, 60000, { interest: 0, principal: 10000, overpayment: 0 }],
  ])("splits %d against interest %d and principal %d", (amount, interest, principal, split) => {
    expect(splitRepayment(amount, interest, principal)).toEqual(split);
  });
});

describe("repayment row", () => {
  const view = viewWith();
  const values = { member_id: "m2", loan_id: "loan-1", amount: "50000", payment_date: "", cash_account_id: "cash-1", provider_reference: " MP-778 " };

  it("records the split with the current cycle and the loan's member", () => {
    expect(buildRepaymentPlan(values, view, context)).toEqual({
      table: "repayments",
      successText: "Marejesho yamewekwa na salio limesasishwa.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        loan_id: "loan-1",
        member_id: "m2",
        cash_account_id: "cash-1",
        reference: "MRJ-1234567842",
        payment_date: "2026-08-02",
        amount: 50000,
        principal_amount: 42000,
        interest_amount: 8000,
        overpayment_amount: 0,
        status: "posted",
        posted_at: NOW,
        posted_by: "user-1",
        provider_reference: "MP-778",
        created_by: "user-1",
      },
    });
  });

  it("records what exceeds interest and principal still owed as overpayment", () => {
    // A loan whose total due was stored above principal plus interest.
    const odd = viewWith({
      loans: [{ id: "loan-9", member_id: "m1", principal: 10000, interest_amount: 1000, total_due: 12000, due_on: "2027-01-01", status: "active" }],
    });
    const plan = buildRepaymentPlan({ member_id: "m1", loan_id: "loan-9", amount: "12000" }, odd, context);
    expect(plan).toMatchObject({ rows: { interest_amount: 1000, principal_amount: 10000, overpayment_amount: 1000 } });
  });

  it.each([
    ["a loan of another member", { member_id: "m1" }, REPAYMENT_LOAN_REFUSAL, "loan_id"],
    ["no loan", { loan_id: "" }, REPAYMENT_LOAN_REFUSAL, "loan_id"],
    ["an amount above the balance", { amount: "68001" }, "Kiasi cha marejesho hakiwezi kuzidi salio la TZS 68,000.", "amount"],
    ["an empty amount", { amount: "" }, "Kiasi cha marejesho hakiwezi kuzidi salio la TZS 68,000.", "amount"],
    ["a zero amount", { amount: "0" }, "Kiasi cha marejesho hakiwezi kuzidi salio la TZS 68,000.", "amount"],
  ])("refuses %s", (_label, change, refusal, field) => {
    expect(buildRepaymentPlan({ ...values, ...change }, view, context)).toEqual({ refusal, field });
  });

  it("explains why a member has no loan to repay", () => {
    expect(noLoanHint(view, "m3")).toBe(UNDISBURSED_APPLICATION_HINT);
    expect(noLoanHint(view, "m1")).toBe(NO_RUNNING_LOAN_HINT);
    // The approved application of m2 was paid out already.
    expect(noLoanHint(viewWith({ loans: [] }), "m2")).toBe(UNDISBURSED_APPLICATION_HINT);
  });
});
