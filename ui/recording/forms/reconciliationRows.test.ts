import { countStillMatches } from "../../model/cashbook";
import { describe, expect, it } from "vitest";
import { context, NOW, viewWith } from "../testing/recordingFixtures";
import { buildReconciliationPlan, countTargets, RECONCILIATION_ACCOUNT_REFUSAL, RECONCILIATION_COUNTED_REFUSAL, WHOLE_BOX_CHOICE } from "./reconciliationRows";

// The fixture's box: shares 500000 and a fine payment 3000 in, a loan of 60000 out (loan fund
// 443000); Jamii 50000 in, 28000 paid out (Jamii fund 22000). The Taslimu account holds the shares.
const view = viewWith();

const rowOf = (counted: number, systemBalance: number, cashAccountId: string | null, reason: string | null) => ({
  organization_id: "org-1",
  cash_account_id: cashAccountId,
  reference: "HKF-1234567842",
  reconciled_on: "2026-08-02",
  system_balance: systemBalance,
  counted_balance: counted,
  reason,
  status: "posted",
  approved_by: "user-1",
  approved_at: NOW,
  created_by: "user-1",
});

describe("cash count", () => {
  it("compares with everything in the box by default, and says so", () => {
    expect(view.totals).toMatchObject({ loanFund: 443000, jamiiBalance: 22000, cashPosition: 465000 });
    expect(countTargets(view).map((target) => [target.label, target.balance])).toEqual([
      ["Jumla sandukuni (mikopo na Jamii)", 465000],
      ["Akaunti: Taslimu", 500000],
      ["Akaunti: Benki", 0],
    ]);
  });

  it.each<{ name: string; values: Record<string, string>; text: string; row: Record<string, unknown> }>([
    {
      name: "no difference: verified",
      values: { cash_account_id: WHOLE_BOX_CHOICE, counted_balance: "465000", reason: "" },
      text: "Fedha zimehakikiwa: hakuna tofauti.",
      row: rowOf(465000, 465000, null, null),
    },
    {
      name: "more than the books, with its reason: counted, with the difference",
      values: { cash_account_id: WHOLE_BOX_CHOICE, counted_balance: "501000", reason: " Jamii ya wiki hii " },
      text: "Fedha zimehesabiwa: tofauti TZS 36,000 (ziada).",
      row: rowOf(501000, 465000, null, "Jamii ya wiki hii"),
    },
    {
      name: "one account short, with its reason",
      values: { cash_account_id: "cash-1", counted_balance: "480000", reason: "Chenji iliyopotea", transaction_date: "2026-07-30" },
      text: "Fedha zimehesabiwa: tofauti TZS 20,000 (pungufu).",
      row: { ...rowOf(480000, 500000, "cash-1", "Chenji iliyopotea"), reconciled_on: "2026-07-30" },
    },
    {
      name: "a count of 0 on an empty account",
      values: { cash_account_id: "bank-1", counted_balance: "0" },
      text: "Fedha zimehakikiwa: hakuna tofauti.",
      row: rowOf(0, 0, "bank-1", null),
    },
  ])("$name", ({ values, text, row }) => {
    expect(buildReconciliationPlan(values, view, context)).toEqual({ table: "reconciliations", successText: text, rows: row });
  });

  it.each<{ name: string; values: Record<string, string>; refusal: { refusal: string; field: string } }>([
    {
      name: "a difference without a reason",
      values: { cash_account_id: WHOLE_BOX_CHOICE, counted_balance: "430000", reason: "  " },
      refusal: { refusal: "Andika sababu ya tofauti ya TZS 35,000 kabla ya kuhifadhi.", field: "reason" },
    },
    { name: "an unknown account", values: { cash_account_id: "gone", counted_balance: "5" }, refusal: { refusal: RECONCILIATION_ACCOUNT_REFUSAL, field: "cash_account_id" } },
    { name: "no counted amount", values: { cash_account_id: WHOLE_BOX_CHOICE, counted_balance: "" }, refusal: { refusal: RECONCILIATION_COUNTED_REFUSAL, field: "counted_balance" } },
  ])("refuses $name", ({ values, refusal }) => {
    expect(buildReconciliationPlan(values, view, context)).toEqual(refusal);
  });
});

describe("whether the last count still vouches for the books", () => {
  const books = { totals: { cashPosition: 150000 }, cashAccounts: [{ id: "cash-1", balance: 140000 }, { id: "bank-1", balance: 10000 }] };
  it.each([
    ["the account is where the count found it", { cashAccountId: "cash-1", systemBalance: 140000 }, true],
    ["entries moved the account since", { cashAccountId: "cash-1", systemBalance: 100000 }, false],
    ["a count of the whole box, unchanged", { cashAccountId: "", systemBalance: 150000 }, true],
    ["a count of the whole box, moved since", { cashAccountId: "", systemBalance: 124000 }, false],
    ["a switched-off account", { cashAccountId: "old-1", systemBalance: 0 }, false],
  ])("%s: %s", (_name, count, matches) => {
    expect(countStillMatches(count, books)).toBe(matches);
  });
});
