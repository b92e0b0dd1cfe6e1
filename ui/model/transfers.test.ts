import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { computeShareOut } from "./shareOut";
import { chairperson, CYCLE_ID, members, ORG_ID, TODAY } from "./testing/snapshots";
import { applyPlan, type StoredRows } from "./testing/storedRecords";
import {
  balancesAfterTransfer,
  buildTransferPlan,
  TRANSFER_AMOUNT_REFUSED,
  TRANSFER_FROM_REFUSED,
  TRANSFER_NEEDS_TWO_ACCOUNTS,
  TRANSFER_SAME_ACCOUNT,
  TRANSFER_TO_REFUSED,
  type TransferInput,
} from "./transfers";
import type { LedgerView } from "./types";

const context = { organizationId: ORG_ID, cycleId: CYCLE_ID, userId: "user-1", today: "2027-02-01", reference: (prefix: string) => `${prefix}-1234567842` };

const posted = (id: string, date: string, extra: object) => ({ id, cycle_id: CYCLE_ID, status: "posted", created_at: `${date}T08:00:00Z`, ...extra });

/**
 * A small year: shares of 100000 into the box, a loan of 40000 from it repaid with 4000 interest,
 * other income of 3000 into the bank and an expense of 1000 from the bank.
 */
const stored: StoredRows = {
  organizations: [{ id: ORG_ID, name: "Upendo VICOBA", opening_cash: 0 }],
  cycles: [{ id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01", ends_on: "2026-12-31", share_price: 10000, status: "active" }],
  cash_accounts: [
    { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
    { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
    { id: "old-1", name: "Zamani", account_type: "bank", is_active: false },
  ],
  members: members("Asha", "Juma"),
  share_transactions: [
    posted("s1", "2026-02-01", { member_id: "m1", kind: "shares", share_count: 6, amount: 60000, cash_account_id: "cash-1", transaction_date: "2026-02-01" }),
    posted("s2", "2026-02-01", { member_id: "m2", kind: "shares", share_count: 4, amount: 40000, cash_account_id: "cash-1", transaction_date: "2026-02-01" }),
  ],
  loans: [
    posted("l1", "2026-02-02", {
      member_id: "m2",
      reference: "MKP-1",
      principal: 40000,
      interest_rate: 10,
      interest_amount: 4000,
      total_due: 44000,
      cash_account_id: "cash-1",
      disbursed_on: "2026-02-02",
      due_on: "2026-08-02",
      status: "active",
    }),
  ],
  repayments: [
    posted("r1", "2026-03-02", {
      loan_id: "l1",
      member_id: "m2",
      amount: 44000,
      interest_amount: 4000,
      principal_amount: 40000,
      cash_account_id: "cash-1",
      payment_date: "2026-03-02",
    }),
  ],
  income_transactions: [posted("i1", "2026-03-03", { category: "Riba ya benki", amount: 3000, cash_account_id: "bank-1", transaction_date: "2026-03-03" })],
  expenses: [posted("e1", "2026-03-04", { category: "Ada ya benki", amount: 1000, cash_account_id: "bank-1", transaction_date: "2026-03-04" })],
};

const viewOf = (rows: StoredRows): LedgerView => buildLedgerView({ workspaceName: "Upendo VICOBA", user: chairperson, records: rows }, TODAY);

const move = (input: Partial<TransferInput> = {}): TransferInput => ({
  fromAccountId: "cash-1",
  toAccountId: "bank-1",
  amount: 50000,
  date: "2026-04-01",
  notes: "Kuweka benki",
  ...input,
});

describe("refusing a transfer", () => {
  const view = viewOf(stored);
  const oneAccount = viewOf({ ...stored, cash_accounts: [stored.cash_accounts[0]] });
  it.each([
    { name: "with a single active account", view: oneAccount, input: move(), refusal: TRANSFER_NEEDS_TWO_ACCOUNTS, field: undefined },
    { name: "from no account", view, input: move({ fromAccountId: "" }), refusal: TRANSFER_FROM_REFUSED, field: "from_account_id" },
    { name: "from a switched-off account", view, input: move({ fromAccountId: "old-1" }), refusal: TRANSFER_FROM_REFUSED, field: "from_account_id" },
    { name: "into an unknown account", view, input: move({ toAccountId: "gone" }), refusal: TRANSFER_TO_REFUSED, field: "to_account_id" },
    { name: "into the account it leaves", view, input: move({ toAccountId: "cash-1" }), refusal: TRANSFER_SAME_ACCOUNT, field: "to_account_id" },
    { name: "of nothing", view, input: move({ amount: 0 }), refusal: TRANSFER_AMOUNT_REFUSED, field: "amount" },
    { name: "of a fraction of a shilling", view, input: move({ amount: 100.5 }), refusal: TRANSFER_AMOUNT_REFUSED, field: "amount" },
    { name: "of an empty amount", view, input: move({ amount: Number.NaN }), refusal: TRANSFER_AMOUNT_REFUSED, field: "amount" },
    {
      name: "above what the source holds",
      view,
      input: move({ fromAccountId: "bank-1", toAccountId: "cash-1", amount: 2001 }),
      refusal: "Benki ina TZS 2,000 tu; TZS 2,001 haziwezi kutoka humo.",
      field: "amount",
    },
    {
      name: "dated outside the cycle",
      view,
      input: move({ date: "2027-01-05" }),
      refusal: "Tarehe iwe ndani ya mzunguko: kuanzia 01 Jan 2026 hadi 31 Des 2026.",
      field: "transfer_date",
    },
  ])("$name", ({ view: shown, input, refusal, field }) => {
    expect(buildTransferPlan(shown, input, context)).toEqual(field ? { refusal, field } : { refusal });
  });

  it("takes the whole balance of the source", () => {
    const outcome = buildTransferPlan(view, move({ fromAccountId: "bank-1", toAccountId: "cash-1", amount: 2000 }), context);
    expect("plan" in outcome).toBe(true);
  });
});

describe("storing a transfer", () => {
  it("writes one transfer row and its audit row naming it", () => {
    const outcome = buildTransferPlan(viewOf(stored), move(), context);
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    expect(outcome.successText).toBe("TZS 50,000 zimehamishwa kutoka Taslimu kwenda Benki.");
    expect(outcome.plan.map((request) => [request.table, request.action])).toEqual([
      ["cash_transfers", "insert"],
      ["audit_logs", "insert"],
    ]);
    const row = outcome.plan[0].payload as Record<string, unknown>;
    expect(row).toEqual({
      id: row.id,
      organization_id: ORG_ID,
      cycle_id: CYCLE_ID,
      from_account_id: "cash-1",
      to_account_id: "bank-1",
      amount: 50000,
      transfer_date: "2026-04-01",
      reference: "HAM-1234567842",
      notes: "Kuweka benki",
      status: "posted",
      created_by: "user-1",
    });
    expect(outcome.plan[1].payload).toEqual({
      organization_id: ORG_ID,
      actor_id: "user-1",
      action: "cash_transfer.created",
      entity_type: "cash_transfers",
      entity_id: row.id,
      reason: outcome.successText,
      new_data: { from_account_id: "cash-1", to_account_id: "bank-1", amount: 50000 },
    });
  });

  it("moves the two balances and leaves income, expenses, the box and the profit as they were", () => {
    const before = viewOf(stored);
    const outcome = buildTransferPlan(before, move(), context);
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    const after = viewOf(applyPlan(stored, outcome.plan));
    const balances = (view: LedgerView) => view.cashAccounts.map((account) => [account.name, account.balance]);
    expect(balances(before)).toEqual([
      ["Taslimu", 104000],
      ["Benki", 2000],
    ]);
    expect(balances(after)).toEqual([
      ["Taslimu", 54000],
      ["Benki", 52000],
    ]);
    const unchanged = (view: LedgerView) => ({
      income: view.totals.income,
      expenses: view.totals.expenses,
      box: view.totals.cashPosition,
      loanFund: view.totals.loanFund,
      profit: computeShareOut(view, CYCLE_ID).surplus,
    });
    expect(unchanged(after)).toEqual(unchanged(before));
    expect(unchanged(before)).toEqual({ income: 3000, expenses: 1000, box: 106000, loanFund: 106000, profit: 6000 });
  });

  it("previews the two balances the transfer leaves", () => {
    expect(balancesAfterTransfer({ balance: 104000 }, { balance: 2000 }, 50000)).toEqual({ from: 54000, to: 52000 });
  });
});
