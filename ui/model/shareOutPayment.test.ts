import { describe, expect, it } from "vitest";
import { SESSION_ENDED_TEXT } from "./ledgerClient";
import { buildShareOutPlan, SHARE_OUT_ALREADY_PAID } from "./shareOut";
import {
  ALREADY_APPROVED_TEXT,
  ALREADY_PAID_TEXT,
  APPROVE_FIRST_TEXT,
  APPROVE_ROLE_REFUSED,
  APPROVED_TEXT,
  approveShareOut,
  buildApprovalPlan,
  buildPaymentPlan,
  CHECK_FIRST_TEXT,
  CLOSED_CYCLE_TEXT,
  FIGURES_CHANGED_TEXT,
  PAY_ACCOUNT_REFUSED,
  PAY_DATE_FUTURE,
  PAY_DATE_REFUSED,
  PAY_ROLE_REFUSED,
  payShareOut,
  shareOutState,
  shortfallText,
  type PaymentChoice,
} from "./shareOutPayment";
import { asRole, cycleEndRows, nextReference, NOW, stored, viewOf } from "./testing/cycleEnd";
import { fakeClient, failing, onlyTransaction } from "./testing/fakeClient";
import { chairperson, CYCLE_ID, ORG_ID } from "./testing/snapshots";
import type { StoredRows } from "./testing/storedRecords";

const PAID_ON = "2026-08-02";
const fromCash: PaymentChoice = { cashAccountId: "cash-1", paidOn: PAID_ON };

const checked = (rows: StoredRows) => stored(rows, buildShareOutPlan(viewOf(rows), NOW, nextReference));
const approved = (rows: StoredRows) => stored(rows, buildApprovalPlan(viewOf(rows), NOW));
const paid = (rows: StoredRows, choice = fromCash) => stored(rows, buildPaymentPlan(viewOf(rows), choice, NOW, nextReference));

type Row = Record<string, unknown>;
const rowsOf = (rows: StoredRows, table: string, match: Row = {}) =>
  (rows[table] ?? []).filter((row) => Object.entries(match).every(([key, value]) => row[key] === value));

describe("approving the share-out", () => {
  it("fixes the checked figures as approved, with who and when, and an audit row, in one transaction", async () => {
    const rows = checked(cycleEndRows());
    const client = fakeClient();
    const outcome = await approveShareOut(viewOf(rows), client, NOW);
    expect(outcome).toEqual({ ok: true, message: APPROVED_TEXT });
    const [update, audit] = onlyTransaction(client);
    const shareOutId = rows.share_out_cycles[0].id;
    expect(update).toMatchObject({
      table: "share_out_cycles",
      action: "update",
      payload: { status: "approved", approved_at: NOW.toISOString(), approved_by: chairperson.id },
      filters: [
        { column: "id", operator: "eq", value: shareOutId },
        { column: "organization_id", operator: "eq", value: ORG_ID },
      ],
    });
    expect(audit).toMatchObject({
      table: "audit_logs",
      action: "insert",
      payload: { action: "share_out.approved", entity_type: "share_out_cycle", entity_id: shareOutId, actor_id: chairperson.id },
    });
    expect(shareOutState(viewOf(approved(rows)))).toMatchObject({ stage: "approved", changed: false });
  });

  it.each<[string, (rows: StoredRows) => StoredRows, string, string]>([
    ["a treasurer", checked, "treasurer", APPROVE_ROLE_REFUSED],
    ["before any check", (rows) => rows, "chairperson", CHECK_FIRST_TEXT],
    ["twice", (rows) => approved(checked(rows)), "chairperson", ALREADY_APPROVED_TEXT],
    ["after payment", (rows) => paid(approved(checked(rows))), "chairperson", ALREADY_PAID_TEXT],
  ])("is refused %s", (_name, prepare, role, refusal) => {
    expect(buildApprovalPlan(viewOf(prepare(cycleEndRows()), asRole(role)), NOW)).toEqual({ refusal });
  });
});

describe("a shortfall", () => {
  it("cannot be approved: books whose loan fund went below zero (a loan the box did not hold) show one", () => {
    const rows = cycleEndRows();
    const lentPastTheBox = { ...rows.loans[0], id: "l-big", reference: "MKP-big", principal: 500000, interest_amount: 0, total_due: 500000 };
    const short = checked({ ...rows, loans: [...rows.loans, lentPastTheBox] });
    const shareOut = viewOf(short).shareOuts[0];
    expect(shareOut.shortfall).toBeGreaterThan(0);
    expect(buildApprovalPlan(viewOf(short), NOW)).toEqual({ refusal: shortfallText(shareOut.shortfall) });
  });
});

describe("figures changed since the check", () => {
  const newShares = { id: "s-late", cycle_id: CYCLE_ID, member_id: "m1", kind: "shares", share_count: 1, amount: 10000, status: "posted" };

  it.each<[string, (rows: StoredRows) => StoredRows]>([
    ["a share bought", (rows) => ({ ...rows, share_transactions: [...rows.share_transactions, newShares] })],
    ["an expense reversed", (rows) => ({ ...rows, expenses: rows.expenses.map((row) => ({ ...row, status: "reversed" })) })],
    ["a fine added", (rows) => ({ ...rows, fines: [...rows.fines, { id: "f9", cycle_id: CYCLE_ID, member_id: "m2", amount: 500 }] })],
  ])("after %s stop approval and payment until a new check", (_name, change) => {
    const approvedRows = approved(checked(cycleEndRows()));
    const changedRows = change(approvedRows);
    expect(shareOutState(viewOf(changedRows)).changed).toBe(true);
    expect(buildPaymentPlan(viewOf(changedRows), fromCash, NOW, nextReference)).toEqual({ refusal: FIGURES_CHANGED_TEXT });
    expect(buildApprovalPlan(viewOf(change(checked(cycleEndRows()))), NOW)).toEqual({ refusal: FIGURES_CHANGED_TEXT });

    const rechecked = checked(changedRows);
    expect(shareOutState(viewOf(rechecked))).toMatchObject({ stage: "draft", changed: false });
  });

  it("are not looked for once the share-out is paid", () => {
    const paidRows = paid(approved(checked(cycleEndRows())));
    const later = { ...paidRows, share_transactions: [...paidRows.share_transactions, newShares] };
    expect(shareOutState(viewOf(later))).toMatchObject({ stage: "paid", changed: false });
    expect(buildShareOutPlan(viewOf(later), NOW, nextReference)).toEqual({ refusal: SHARE_OUT_ALREADY_PAID });
  });
});

describe("paying the share-out", () => {
  const before = approved(checked(cycleEndRows()));
  const after = paid(before);
  const view = viewOf(after);
  const shareOutId = before.share_out_cycles[0].id;

  it("pays each member with something to receive her final payout from the chosen account; a zero payout writes nothing", () => {
    const lines = rowsOf(before, "share_out_lines");
    const payouts = rowsOf(after, "share_out_payouts");
    expect(payouts.map((row) => [row.member_id, row.amount])).toEqual([
      ["m1", 13000],
      ["m2", 282000],
    ]);
    expect(payouts.reduce((sum, row) => sum + Number(row.amount), 0)).toBe(lines.reduce((sum, line) => sum + Number(line.final_payout), 0));
    for (const payout of payouts) {
      const line = lines.find((candidate) => candidate.member_id === payout.member_id)!;
      expect(payout).toMatchObject({
        organization_id: ORG_ID,
        cycle_id: CYCLE_ID,
        share_out_cycle_id: shareOutId,
        share_out_line_id: line.id,
        cash_account_id: "cash-1",
        payout_date: PAID_ON,
        status: "posted",
        created_by: chairperson.id,
      });
      expect(String(payout.reference)).toMatch(/^LMG-/);
    }
  });

  it("settles the loans oldest first, interest before principal, and the fines, up to what each line deducted", () => {
    const deductions = rowsOf(after, "repayments", { share_out_cycle_id: shareOutId });
    expect(deductions.map((row) => [row.loan_id, row.amount, row.interest_amount, row.principal_amount, row.overpayment_amount])).toEqual([
      ["lA", 55000, 5000, 50000, 0],
      ["lB", 22000, 2000, 20000, 0],
      ["lC", 47500, 5000, 42500, 0],
    ]);
    expect(deductions.every((row) => row.cash_account_id === null && row.cycle_id === CYCLE_ID && row.payment_date === PAID_ON)).toBe(true);
    const finePayments = rowsOf(after, "income_transactions", { share_out_cycle_id: shareOutId });
    expect(finePayments.map((row) => [row.fine_id, row.category, row.amount, row.cash_account_id])).toEqual([
      ["f1", "Malipo ya faini: FNI-f1", 5000, null],
      ["f2", "Malipo ya faini: FNI-f2", 3000, null],
    ]);
  });

  it("leaves the deducted loans and fines settled, and what a gross could not cover still owed", () => {
    expect(view.loans.map((loan) => [loan.id, loan.balance, loan.status])).toEqual([
      ["lB", 0, "paid"],
      ["lA", 0, "paid"],
      ["lC", 57500, "active"],
    ]);
    expect(view.fines.map((fine) => [fine.id, fine.balance, fine.status])).toEqual([
      ["f1", 0, "paid"],
      ["f2", 0, "paid"],
      ["f3", 2000, "unpaid"],
    ]);
    expect(view.totals.outstandingLoans).toBe(57500);
  });

  it("shows the payouts in the cash book and leaves in the box what is left; deductions move no cash", () => {
    const before = viewOf(approved(checked(cycleEndRows())));
    expect(before.totals.cashPosition).toBe(400000);
    const payoutEntries = view.cashbookEntries.filter((entry) => entry.sourceType === "share_out_payouts");
    expect(payoutEntries.map((entry) => [entry.memberName, entry.direction, entry.amount, entry.cashAccountName, entry.description])).toEqual([
      ["Juma", "out", 282000, "Taslimu", "Malipo ya mgao"],
      ["Asha", "out", 13000, "Taslimu", "Malipo ya mgao"],
    ]);
    expect(view.cashbookEntries.filter((entry) => entry.reference.startsWith("MRJ-") || entry.reference.startsWith("MLF-"))).toEqual([]);
    expect(view.totals.cashPosition).toBe(400000 - 295000);
    // Taslimu held the opening 100,000 + 280,000; the payouts of 282,000 + 13,000 = 295,000 left it.
    expect(view.cashAccounts.find((account) => account.id === "cash-1")?.balance).toBe(380000 - 295000);
    // The loan fund (395,000 beside 5,000 of Jamii money) keeps exactly the opening cash, as the check said.
    expect(view.totals.loanFund).toBe(100000);
    expect(view.totals.jamiiBalance).toBe(before.totals.jamiiBalance);
    // Fines settled by deduction are income like any fine payment, without cash.
    expect(view.totals.income - before.totals.income).toBe(8000);
  });

  it("marks the share-out paid with the day, the account and who paid, and audits it", () => {
    expect(rowsOf(after, "share_out_cycles")[0]).toMatchObject({
      status: "paid",
      paid_at: NOW.toISOString(),
      paid_by: chairperson.id,
      paid_on: PAID_ON,
      cash_account_id: "cash-1",
    });
    expect(rowsOf(after, "audit_logs", { action: "share_out.paid" })).toEqual([
      expect.objectContaining({
        entity_id: shareOutId,
        new_data: expect.objectContaining({
          total_payout: 295000,
          loan_fund_after: 100000,
          loan_deductions: 124500,
          fine_deductions: 8000,
          members_paid: 2,
        }),
      }),
    ]);
    expect(shareOutState(view).stage).toBe("paid");
  });

  it("sends everything in one transaction and stores nothing when the host refuses", async () => {
    const refusing = fakeClient(failing("income_transactions", "insert", "database is locked"));
    const outcome = await payShareOut(viewOf(before), refusing, fromCash, NOW, nextReference);
    expect(outcome).toEqual({ ok: false, message: "Mgao haujalipwa: database is locked" });
    expect(onlyTransaction(refusing).map((request) => request.table)).toEqual([
      "share_out_payouts",
      "repayments",
      "income_transactions",
      "share_out_cycles",
      "audit_logs",
    ]);
  });

  it.each<[string, StoredRows, string, PaymentChoice, { refusal: string; field?: string }]>([
    ["a secretary", before, "secretary", fromCash, { refusal: PAY_ROLE_REFUSED }],
    ["a draft", checked(cycleEndRows()), "treasurer", fromCash, { refusal: APPROVE_FIRST_TEXT }],
    ["a share-out already paid", after, "treasurer", fromCash, { refusal: ALREADY_PAID_TEXT }],
    ["no check", cycleEndRows(), "chairperson", fromCash, { refusal: CHECK_FIRST_TEXT }],
    ["an unknown account", before, "treasurer", { cashAccountId: "gone", paidOn: PAID_ON }, { refusal: PAY_ACCOUNT_REFUSED, field: "cash_account_id" }],
    ["a date that is not real", before, "treasurer", { cashAccountId: "cash-1", paidOn: "2026-02-30" }, { refusal: PAY_DATE_REFUSED, field: "paid_on" }],
    [
      "a date after the cycle",
      before,
      "treasurer",
      { cashAccountId: "cash-1", paidOn: "2027-01-10" },
      { refusal: "Tarehe iwe ndani ya mzunguko: kuanzia 01 Jan 2026 hadi 31 Des 2026.", field: "paid_on" },
    ],
    ["a date after today", before, "treasurer", { cashAccountId: "cash-1", paidOn: "2026-08-03" }, { refusal: PAY_DATE_FUTURE, field: "paid_on" }],
    [
      "an account that does not hold the payouts",
      before,
      "treasurer",
      { cashAccountId: "bank-1", paidOn: PAID_ON },
      { refusal: "Benki ina TZS 20,000 tu; TZS 295,000 haziwezi kutoka humo.", field: "cash_account_id" },
    ],
  ])("is refused for %s", (_name, rows, role, choice, refusal) => {
    expect(buildPaymentPlan(viewOf(rows, asRole(role)), choice, NOW, nextReference)).toEqual(refusal);
  });

  it("is refused without a session and in a cycle that no longer takes entries", () => {
    expect(buildPaymentPlan(viewOf(before, null), fromCash, NOW, nextReference)).toEqual({ refusal: PAY_ROLE_REFUSED });
    expect(buildPaymentPlan({ ...viewOf(before), user: { ...chairperson, id: "" } }, fromCash, NOW, nextReference)).toEqual({
      refusal: SESSION_ENDED_TEXT,
    });
    expect(buildPaymentPlan({ ...viewOf(before), readOnly: true }, fromCash, NOW, nextReference)).toEqual({ refusal: CLOSED_CYCLE_TEXT });
  });
});
