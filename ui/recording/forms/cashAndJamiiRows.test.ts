import { describe, expect, it } from "vitest";
import { context, NOW, viewWith } from "../testing/recordingFixtures";
import { buildCashPlan, categoriesOfKind } from "./cashRows";
import { buildJamiiContributionPlan } from "./jamiiContributionRows";
import { buildJamiiPayoutPlan, JAMII_BENEFICIARY_REFUSAL } from "./jamiiPayoutRows";
import { buildJamiiRepaymentPlan, JAMII_REPAYMENT_REFUSAL, jamiiLoanLabel, openJamiiLoans } from "./jamiiRepaymentRows";

const view = viewWith();

describe("income and expense rows", () => {
  const categories = viewWith({
    transaction_categories: [
      { id: "c1", kind: "income", name: "Riba ya benki" },
      { id: "c2", kind: "expense", name: "Usafiri" },
      { id: "c3", kind: "expense", name: "Zamani", is_active: false },
      { id: "c4", kind: "expense", name: "Riba ya benki" },
    ],
  });
  const values = { category: " Riba ya benki ", description: "", amount: "12000", transaction_date: "2026-07-31", cash_account_id: "cash-1", vendor: "CRDB" };
  const common = {
    organization_id: "org-1",
    cycle_id: "cycle-1",
    cash_account_id: "cash-1",
    category: "Riba ya benki",
    description: null,
    amount: 12000,
    transaction_date: "2026-07-31",
    status: "posted",
    created_by: "user-1",
  };

  it("writes income without a vendor", () => {
    expect(buildCashPlan({ ...values, transaction_type: "income" }, categories, context)).toEqual({
      table: "income_transactions",
      successText: "Mapato yamewekwa na kitabu cha fedha kimesasishwa.",
      rows: { ...common, reference: "MAP-1234567842" },
    });
  });

  it("writes an expense with its vendor", () => {
    expect(buildCashPlan({ ...values, transaction_type: "expense" }, categories, context)).toEqual({
      table: "expenses",
      successText: "Matumizi yamewekwa na kitabu cha fedha kimesasishwa.",
      rows: { ...common, reference: "MTM-1234567842", vendor: "CRDB" },
    });
  });

  it("offers the active categories of the chosen kind only", () => {
    expect(categoriesOfKind(categories, "income").map((category) => category.name)).toEqual(["Riba ya benki"]);
    expect(categoriesOfKind(categories, "expense").map((category) => category.name)).toEqual(["Usafiri", "Riba ya benki"]);
  });
});

describe("Jamii rows", () => {
  it("writes a contribution without a meeting", () => {
    expect(buildJamiiContributionPlan({ member_id: "m1", amount: "1000", transaction_date: "", cash_account_id: "" }, view, context)).toEqual({
      table: "jamii_contributions",
      successText: "Mchango wa Jamii umehifadhiwa kwenye mfuko wake tofauti.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        member_id: "m1",
        cash_account_id: null,
        reference: "JAM-1234567842",
        contribution_date: "2026-08-02",
        amount: 1000,
        status: "posted",
        posted_at: NOW,
        posted_by: "user-1",
        created_by: "user-1",
      },
    });
  });

  it("writes a payout to a member and a named person together", () => {
    const plan = buildJamiiPayoutPlan(
      { member_id: "m3", beneficiary_name: " Mama wa Neema ", reason_id: "r1", payout_type: "interest_free_loan", amount: "10000", transaction_date: "2026-08-01", due_on: "2026-12-01", cash_account_id: "cash-1", notes: "" },
      view,
      context,
    );
    expect(plan).toEqual({
      table: "jamii_payouts",
      successText: "Msaada wa Jamii umehifadhiwa bila kuathiri faida ya kikundi.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        beneficiary_member_id: "m3",
        beneficiary_name: "Mama wa Neema",
        reason_id: "r1",
        cash_account_id: "cash-1",
        reference: "MSJ-1234567842",
        payout_type: "interest_free_loan",
        amount: 10000,
        payout_date: "2026-08-01",
        due_on: "2026-12-01",
        approved_by: "user-1",
        notes: null,
        status: "posted",
        created_by: "user-1",
      },
    });
  });

  it("refuses a payout to nobody, and one above what the fund holds", () => {
    expect(buildJamiiPayoutPlan({ member_id: "", beneficiary_name: "  ", reason_id: "r1", amount: "100" }, view, context)).toEqual({
      refusal: JAMII_BENEFICIARY_REFUSAL,
      field: "beneficiary_name",
    });
    expect(buildJamiiPayoutPlan({ member_id: "m1", reason_id: "r1", amount: "100" }, viewWith({ jamii_contributions: [] }), context)).toEqual({
      refusal: "Mfuko wa Jamii una TZS 0 tu; TZS 100 haziwezi kutoka humo.",
      field: "amount",
    });
  });

  it("offers the interest-free loans that still have a balance", () => {
    expect(openJamiiLoans(view).map(jamiiLoanLabel)).toEqual([
      "MSJ-1 · Neema Joseph · Salio TZS 20,000",
      "MSJ-2 · Bi. Zawadi · Salio TZS 5,000",
    ]);
  });

  it("writes a repayment with the beneficiary member, or null for someone outside the group", () => {
    const member = buildJamiiRepaymentPlan({ payout_id: "jp1", amount: "5000", transaction_date: "", cash_account_id: "cash-1", provider_reference: "" }, view, context);
    expect(member).toEqual({
      table: "jamii_repayments",
      successText: "Marejesho ya Jamii yamehifadhiwa na salio limesasishwa.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        payout_id: "jp1",
        member_id: "m3",
        cash_account_id: "cash-1",
        reference: "MRJ-J-1234567842",
        payment_date: "2026-08-02",
        amount: 5000,
        provider_reference: null,
        status: "posted",
        posted_at: NOW,
        posted_by: "user-1",
        created_by: "user-1",
      },
    });
    const outsider = buildJamiiRepaymentPlan({ payout_id: "jp2", amount: "5000" }, view, context);
    expect(outsider).toMatchObject({ rows: { member_id: null } });
  });

  it.each([
    ["a grant", { payout_id: "jp3" }, "payout_id"],
    ["more than the balance", { amount: "20001" }, "amount"],
    ["no amount", { amount: "" }, "amount"],
  ])("refuses a Jamii repayment of %s", (_label, change, field) => {
    expect(buildJamiiRepaymentPlan({ payout_id: "jp1", amount: "100", ...change }, view, context)).toEqual({
      refusal: JAMII_REPAYMENT_REFUSAL,
      field,
    });
  });
});

