import { describe, expect, it } from "vitest";
import type { PolicyBand } from "../../model/types";
import { context, NOW, viewWith } from "../testing/recordingFixtures";
import { applicableBand, buildLoanPlan, loanCallout, LOAN_OUTSIDE_BANDS_TEXT } from "./loanRows";
import { buildSharesPlan } from "./sharesRows";

describe("shares and savings row", () => {
  const view = viewWith();

  it("prices shares with the cycle's share price", () => {
    const plan = buildSharesPlan(
      { member_id: "m1", kind: "shares", share_count: "3", amount: "0", transaction_date: "2026-07-30", cash_account_id: "cash-1" },
      view,
      context,
    );
    expect(plan).toEqual({
      table: "share_transactions",
      successText: "Hisa au akiba imewekwa na dashibodi imesasishwa.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        member_id: "m1",
        cash_account_id: "cash-1",
        reference: "HSA-1234567842",
        transaction_date: "2026-07-30",
        share_count: 3,
        share_price: 10000,
        amount: 30000,
        kind: "shares",
        status: "posted",
        posted_at: NOW,
        posted_by: "user-1",
        created_by: "user-1",
      },
    });
  });

  it("stores savings without shares or price, under an HSA reference", () => {
    const plan = buildSharesPlan({ member_id: "m2", kind: "savings", amount: "15000", transaction_date: "", cash_account_id: "" }, view, context);
    expect(plan).toMatchObject({
      rows: { kind: "savings", share_count: 0, share_price: 0, amount: 15000, reference: "HSA-1234567842", cash_account_id: null, transaction_date: "2026-08-02" },
    });
  });

  it.each(["0", "6", "-1", "", "abc"])("refuses a share count of %j", (count) => {
    expect(buildSharesPlan({ member_id: "m1", kind: "shares", share_count: count }, view, context)).toEqual({
      refusal: "Hisa lazima ziwe kati ya 1 na 5.",
      field: "share_count",
    });
  });
});

function band(id: string, minAmount: number, maxAmount: number, interestRate: number, termMonths: number, isActive = true): PolicyBand {
  return { id, cycleId: "cycle-1", minAmount, maxAmount, interestRate, termMonths, isActive };
}

describe("loan bands", () => {
  const bands = [band("off", 0, 1_000_000, 1, 1, false), band("small", 100_000, 500_000, 10, 6), band("overlap", 400_000, 900_000, 12, 9)];

  it.each([
    [100_000, "small"],
    [500_000, "small"],
    [450_000, "small"],
    [600_000, "overlap"],
    [99_999, null],
    [950_000, null],
  ])("chooses the band of %d", (amount, id) => {
    expect(applicableBand(bands, amount)?.id ?? null).toBe(id);
  });

  it.each([
    ["a band applies", [band("b", 100_000, 500_000, 10, 6)], 200_000, 12, "Kiwango cha mkopo kimepatikana", "Jumla ya kurejesha: TZS 220,000"],
    ["active bands miss the amount", [band("b", 100_000, 500_000, 10, 6)], 600_000, 12, "Kiasi hakipo kwenye viwango", "Jumla ya kurejesha: TZS 672,000"],
    ["no band is active", [band("b", 0, 1e9, 10, 6, false)], 100_000, 12, "Sera ya kawaida inatumika", "Jumla ya kurejesha: TZS 112,000"],
    ["the typed rate gives an exact half", [], 1_000, 16.15, "Sera ya kawaida inatumika", "Jumla ya kurejesha: TZS 1,162"],
  ])("shows the callout when %s", (_label, bandList, amount, typedRate, heading, totalText) => {
    expect(loanCallout(bandList, amount, typedRate)).toEqual({ heading, totalText });
  });
});

describe("loan application row", () => {
  const values = { member_id: "m1", amount: "200000", interest_rate: "12", months: "3", purpose: "  Kununua mbegu " };

  it("takes rate and term from the band that applies", () => {
    const view = viewWith({ loan_policy_bands: [{ id: "b1", cycle_id: "cycle-1", min_amount: 100000, max_amount: 500000, interest_rate: 10, term_months: 6 }] });
    expect(buildLoanPlan(values, view, context)).toEqual({
      table: "loan_applications",
      successText: "Ombi la mkopo limewasilishwa.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        member_id: "m1",
        reference: "OMB-1234567842",
        requested_principal: 200000,
        requested_interest_rate: 10,
        requested_months: 6,
        purpose: "Kununua mbegu",
        status: "pending",
        submitted_at: NOW,
        created_by: "user-1",
      },
    });
  });

  it("takes the typed rate and term without an active band", () => {
    const plan = buildLoanPlan(values, viewWith(), context);
    expect(plan).toMatchObject({ rows: { requested_interest_rate: 12, requested_months: 3 } });
  });

  it("refuses an amount outside every active band", () => {
    const view = viewWith({ loan_policy_bands: [{ id: "b1", min_amount: 100000, max_amount: 500000, interest_rate: 10, term_months: 6 }] });
    expect(buildLoanPlan({ ...values, amount: "600000" }, view, context)).toEqual({ refusal: LOAN_OUTSIDE_BANDS_TEXT });
  });
});
