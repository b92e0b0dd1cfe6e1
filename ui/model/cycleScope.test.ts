import { describe, expect, it } from "vitest";
import { buildHistoryView, buildLedgerView } from "./ledgerView";
import { members, snapshotWith, TODAY } from "./testing/snapshots";
import type { LedgerView } from "./types";

const OLD = "c1";
const NEW = "c2";
const cash = { cash_account_id: "cash-1" };
const old = { ...cash, cycle_id: OLD };
const now = { ...cash, cycle_id: NEW };
const posted = { status: "posted" };

// Stored on the new cycle by the closing: the box, the Jamii money and the accounts left when cycle 1
// ended (worked out by hand from the rows of cycle 1 below). Taslimu, the cash box, opened on the
// group's 50,000 and moved 100,000 + 60,000 + 5,000 + 5,000 − 40,000 − 20,000 + 10,000 − 2,000
// − 4,000 − 50,000 − 30,000 = 34,000: 84,000; Benki got the 30,000 transfer. 84,000 + 30,000 = 114,000.
const STORED_OPENING = { opening_cash: 114000, opening_jamii_balance: 6000, opening_account_balances: { "cash-1": 84000, "bank-1": 30000 } };

/**
 * Cycle 1, closed and shared out: Baraka's loan L1 (44000 due) and fine F1 are still owed, Asha's loan
 * L2 and fine F2 were settled by share-out deductions, Asha's Jamii loan P1 is still open, and one
 * loan application is still waiting. Cycle 2 has a repayment of L1 and a few entries of its own.
 */
function records(newCycle: Record<string, unknown> = STORED_OPENING): Record<string, unknown[]> {
  return {
    organizations: [{ id: "org-1", name: "Upendo", opening_cash: 50000 }],
    cycles: [
      { id: OLD, name: "Mzunguko 2025", starts_on: "2025-01-01", ends_on: "2025-12-20", status: "closed", closed_at: "2025-12-20T10:00:00.000Z" },
      { id: NEW, name: "Mzunguko 2026", starts_on: "2025-12-21", ends_on: "2026-12-20", status: "active", previous_cycle_id: OLD, ...newCycle },
    ],
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
      { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
    ],
    members: members("Asha", "Baraka"),
    meetings: [
      { id: "mt1", cycle_id: OLD, reference: "MKT-1", meeting_date: "2025-02-01" },
      { id: "mt2", cycle_id: NEW, reference: "MKT-2", meeting_date: "2026-01-10" },
    ],
    meeting_attendance: [
      { meeting_id: "mt1", member_id: "m1", attendance_status: "present" },
      { meeting_id: "mt1", member_id: "m2", attendance_status: "late" },
      { meeting_id: "mt2", member_id: "m1", attendance_status: "absent" },
    ],
    share_transactions: [
      { ...old, ...posted, id: "s1", member_id: "m1", kind: "shares", amount: 100000, transaction_date: "2025-02-01" },
      { ...old, ...posted, id: "s2", member_id: "m2", kind: "shares", amount: 60000, transaction_date: "2025-02-01" },
      { ...now, ...posted, id: "s3", member_id: "m1", kind: "shares", amount: 30000, transaction_date: "2026-01-10" },
    ],
    jamii_contributions: [
      { ...old, ...posted, id: "jc1", member_id: "m1", amount: 5000, contribution_date: "2025-02-01" },
      { ...old, ...posted, id: "jc2", member_id: "m2", amount: 5000, contribution_date: "2025-02-01" },
    ],
    loan_applications: [
      { cycle_id: OLD, id: "a0", member_id: "m2", requested_principal: 40000, status: "approved" },
      { cycle_id: OLD, id: "a1", member_id: "m1", requested_principal: 15000, status: "pending" },
      { cycle_id: OLD, id: "a2", member_id: "m1", requested_principal: 9000, status: "rejected" },
    ],
    loans: [
      { ...old, id: "l1", application_id: "a0", reference: "MKP-1", member_id: "m2", principal: 40000, interest_amount: 4000, total_due: 44000, disbursed_on: "2025-03-01", due_on: "2025-09-01", status: "active" },
      { ...old, id: "l2", reference: "MKP-2", member_id: "m1", principal: 20000, interest_amount: 2000, total_due: 22000, disbursed_on: "2025-03-01", due_on: "2025-09-01", status: "active" },
    ],
    repayments: [
      { ...old, ...posted, id: "r1", loan_id: "l1", member_id: "m2", amount: 10000, interest_amount: 4000, principal_amount: 6000, payment_date: "2025-06-01" },
      { ...posted, id: "r2", cycle_id: OLD, cash_account_id: null, share_out_cycle_id: "so1", loan_id: "l2", member_id: "m1", amount: 22000, interest_amount: 2000, principal_amount: 20000, payment_date: "2025-12-20" },
      { ...now, ...posted, id: "r3", loan_id: "l1", member_id: "m2", amount: 4000, principal_amount: 4000, payment_date: "2026-01-10" },
    ],
    fines: [
      { cycle_id: OLD, id: "f1", reference: "FNI-1", member_id: "m2", amount: 5000, payment_status: "unpaid" },
      { cycle_id: OLD, id: "f2", reference: "FNI-2", member_id: "m1", amount: 3000, payment_status: "unpaid" },
    ],
    income_transactions: [
      { ...posted, id: "i1", cycle_id: OLD, cash_account_id: null, share_out_cycle_id: "so1", fine_id: "f2", category: "Malipo ya faini: FNI-2", amount: 3000, transaction_date: "2025-12-20" },
      { ...now, ...posted, id: "i2", category: "Riba ya benki", amount: 1500, transaction_date: "2026-01-10" },
    ],
    expenses: [
      { ...old, ...posted, id: "e1", category: "Vifaa", amount: 2000, transaction_date: "2025-05-01" },
      // Written before rows named their cycle: it belongs to the current one.
      { ...posted, id: "e2", category: "Vifaa", amount: 500, transaction_date: "2026-01-11" },
    ],
    jamii_payouts: [
      { ...old, ...posted, id: "p1", reference: "MSJ-1", beneficiary_member_id: "m1", payout_type: "interest_free_loan", amount: 4000, payout_date: "2025-04-01" },
    ],
    share_out_cycles: [{ id: "so1", cycle_id: OLD, reference: "MGA-1", status: "paid" }],
    share_out_lines: [{ id: "sl1", share_out_cycle_id: "so1", member_id: "m1", gross_payout: 75000, deductions: 25000, final_payout: 50000 }],
    share_out_payouts: [{ ...old, ...posted, id: "po1", share_out_cycle_id: "so1", share_out_line_id: "sl1", member_id: "m1", reference: "LMG-1", amount: 50000, payout_date: "2025-12-20" }],
    cash_transfers: [
      { cycle_id: OLD, ...posted, id: "t1", from_account_id: "cash-1", to_account_id: "bank-1", amount: 30000, transfer_date: "2025-07-01", reference: "HAM-1", notes: null },
    ],
    loan_policy_bands: [
      { id: "b1", cycle_id: OLD, min_amount: 1000, max_amount: 50000, term_months: 6, interest_rate: 10 },
      { id: "b2", cycle_id: NEW, min_amount: 1000, max_amount: 50000, term_months: 6, interest_rate: 10 },
      { id: "b0", min_amount: 50001, max_amount: 90000, term_months: 9, interest_rate: 12 },
    ],
    reconciliations: [
      { id: "h1", cash_account_id: "cash-1", reconciled_on: "2025-06-30", system_balance: 1, counted_balance: 1 },
      { id: "h2", cash_account_id: "cash-1", reconciled_on: "2026-01-15", system_balance: 1, counted_balance: 1 },
    ],
  };
}

const viewOf = (cycleId?: string, newCycle?: Record<string, unknown>) => buildLedgerView(snapshotWith(records(newCycle)), TODAY, cycleId);
const ids = (rows: readonly { id: string }[]) => rows.map((row) => row.id);

describe("the cycles of a group", () => {
  it("lists every cycle newest first and views the current one unless another is named", () => {
    for (const cycleId of [undefined, NEW, "no-such-cycle"]) {
      const view = viewOf(cycleId);
      expect(ids(view.cycles)).toEqual([NEW, OLD]);
      expect([view.cycle?.id, view.currentCycle?.id, view.readOnly]).toEqual([NEW, NEW, false]);
    }
    const past = viewOf(OLD);
    expect([past.cycle?.id, past.currentCycle?.id, past.readOnly]).toEqual([OLD, NEW, true]);
    expect(past.cycles[1]).toMatchObject({ status: "closed", closedAt: "2025-12-20T10:00:00.000Z", previousCycleId: "" });
    expect(past.cycles[0].previousCycleId).toBe(OLD);
  });
});

describe("what each cycle's view holds", () => {
  const current = viewOf();
  const past = viewOf(OLD);

  // [figure, current cycle, closed cycle]
  it.each<[string, (view: LedgerView) => unknown, unknown, unknown]>([
    ["shares", (view) => ids(view.shares), ["s3"], ["s1", "s2"]],
    ["loans, owed ones carried with their balance over every cycle", (view) => view.loans.map((loan) => [loan.id, loan.balance]), [["l1", 30000]], [["l1", 30000], ["l2", 0]]],
    ["loan choices of the repayment form", (view) => ids(view.loanOptions), ["l1"], ["l1"]],
    ["repayments", (view) => ids(view.repayments), ["r3"], ["r1", "r2"]],
    ["fines, owed ones carried", (view) => view.fines.map((fine) => [fine.id, fine.balance]), [["f1", 5000]], [["f1", 5000], ["f2", 0]]],
    ["Jamii payouts, open loans carried", (view) => view.jamiiPayouts.map((payout) => [payout.id, payout.balance]), [["p1", 4000]], [["p1", 4000]]],
    ["loan applications, waiting ones carried", (view) => ids(view.loanApplications), ["a1"], ["a0", "a1", "a2"]],
    ["income and expenses", (view) => ids(view.cashTransactions), ["e2", "i2"], ["i1", "e1"]],
    ["meetings and their attendance", (view) => [ids(view.meetings), view.meetingAttendance.map((row) => row.memberId)], [["mt2"], ["m1"]], [["mt1"], ["m1", "m2"]]],
    ["share-outs and their lines", (view) => [ids(view.shareOuts), ids(view.shareOutLines)], [[], []], [["so1"], ["sl1"]]],
    ["cash counts, by the cycle started on their date", (view) => ids(view.reconciliations), ["h2"], ["h1"]],
    ["loan bands, each cycle its own", (view) => ids(view.loanPolicyBands), ["b2", "b0"], ["b1"]],
    ["members, whatever the cycle", (view) => ids(view.members), ["m1", "m2"], ["m1", "m2"]],
    ["a member's shares and loan", (view) => view.members.map((member) => [member.shares, member.loan]), [["TZS 30,000", "—"], ["—", "TZS 30,000"]], [["TZS 100,000", "—"], ["TZS 60,000", "TZS 30,000"]]],
  ])("%s", (_, read, inCurrent, inPast) => {
    expect(read(current)).toEqual(inCurrent);
    expect(read(past)).toEqual(inPast);
  });

  it("totals and counts only the viewed cycle's rows and what it carries", () => {
    expect(current.totals).toMatchObject({
      shares: 30000,
      outstandingLoans: 30000,
      repayments: 4000,
      finesDue: 5000,
      income: 1500,
      expenses: 500,
      jamiiCollected: 0,
      jamiiPaidOut: 0,
      jamiiBalance: 6000,
      jamiiLoansOutstanding: 4000,
    });
    expect(current.counts).toMatchObject({ meetings: 1, shares: 1, loans: 1, repayments: 1, fines: 1, income: 1, expenses: 1, shareOuts: 0, reconciliations: 1 });
    // The deductions count as repayments and income of the closed cycle although no cash moved.
    expect(past.totals).toMatchObject({ shares: 160000, repayments: 32000, income: 3000, expenses: 2000, jamiiCollected: 10000, jamiiPaidOut: 4000, jamiiBalance: 6000 });
  });

  it("starts the current cycle's cash book at its stored opening", () => {
    expect(current.opening).toEqual({ cash: 114000, jamii: 6000, accounts: { "cash-1": 84000, "bank-1": 30000 } });
    expect(current.cashbookEntries.map((entry) => [entry.id, entry.runningBalance])).toEqual([
      ["expense-e2", 149000],
      ["income-i2", 149500],
      ["repayment-r3", 148000],
      ["share-s3", 144000],
    ]);
    expect(current.totals).toMatchObject({ cashPosition: 149000, loanFund: 143000 });
    // 84,000 + 30,000 + 4,000 + 1,500: the 500 expense e2 names no account, so the accounts hold 500
    // more than the box.
    expect(current.cashAccounts.map((account) => [account.id, account.balance])).toEqual([
      ["cash-1", 119500],
      ["bank-1", 30000],
    ]);
  });

  it("closes the past cycle's book on what was left in the box: payouts out, deductions nowhere", () => {
    expect(past.opening).toEqual({ cash: 50000, jamii: 0, accounts: { "cash-1": 50000, "bank-1": 0 } });
    const entryIds = past.cashbookEntries.map((entry) => entry.id);
    expect(entryIds).toContain("share-out-payout-po1");
    expect(entryIds).not.toContain("repayment-r2");
    expect(entryIds).not.toContain("income-i1");
    expect(past.cashbookEntries[0]).toMatchObject({ id: "share-out-payout-po1", description: "Malipo ya mgao", direction: "out", amount: 50000, memberName: "Asha", runningBalance: 114000 });
    expect(past.totals).toMatchObject({ cashPosition: 114000, loanFund: 108000 });
    expect(past.cashAccounts.map((account) => account.balance)).toEqual([84000, 30000]);
  });

  it("computes an opening that was not stored from the cycles before, to the same figures", () => {
    expect(viewOf(undefined, {}).opening).toEqual(current.opening);
    expect(viewOf(undefined, { ...STORED_OPENING, opening_cash: null }).totals.cashPosition).toBe(current.totals.cashPosition);
  });

  it("opens a cycle without a stored opening on what the cycle before closed with", () => {
    const third = records();
    third.cycles = [
      ...(third.cycles as Record<string, unknown>[]).map((row) => ({ ...row, status: "closed" })),
      { id: "c3", name: "Mzunguko 2027", starts_on: "2026-12-21", status: "active" },
    ];
    const view = buildLedgerView(snapshotWith(third), TODAY);
    const before = buildLedgerView(snapshotWith(third), TODAY, NEW);
    expect([view.cycle?.id, before.cycle?.id]).toEqual(["c3", NEW]);
    const closing = Object.fromEntries(before.cashAccounts.map((account) => [account.id, account.balance]));
    expect(view.opening).toEqual({ cash: before.totals.cashPosition, jamii: before.totals.jamiiBalance, accounts: closing });
    // The expense that names no cycle went to the new current cycle, out of cycle 2's book.
    expect(before.totals.cashPosition).toBe(current.totals.cashPosition + 500);
  });

  it("puts rows that name no known cycle in the current one, and dates a count into a cycle", () => {
    const extra = records();
    extra.share_transactions = [{ ...posted, id: "s9", cycle_id: "gone", member_id: "m1", amount: 1000 }];
    extra.meeting_attendance = [{ meeting_id: "no-meeting", member_id: "m2", attendance_status: "present" }];
    extra.share_out_lines = [{ id: "sl9", share_out_cycle_id: "no-share-out", member_id: "m1" }];
    extra.reconciliations = [
      { id: "h1", reconciled_on: "2024-06-30" },
      { id: "h2", reconciled_on: "" },
      { id: "h3", reconciled_on: "2025-12-21" },
      { id: "h4", reconciled_on: "2025-12-20" },
    ];
    const inCurrent = buildLedgerView(snapshotWith(extra), TODAY);
    const inPast = buildLedgerView(snapshotWith(extra), TODAY, OLD);
    expect([ids(inCurrent.shares), inCurrent.meetingAttendance.length, ids(inCurrent.shareOutLines), ids(inCurrent.reconciliations)]).toEqual([["s9"], 1, ["sl9"], ["h2", "h3"]]);
    expect([ids(inPast.shares), inPast.meetingAttendance.length, ids(inPast.shareOutLines), ids(inPast.reconciliations)]).toEqual([[], 0, [], ["h1", "h4"]]);
  });

  it("keeps a carried debt in the view of the cycle that paid it off", () => {
    const paidOff = snapshotWith({
      ...records(),
      repayments: [...records().repayments, { ...now, ...posted, id: "r4", loan_id: "l1", member_id: "m2", amount: 30000, payment_date: "2026-01-12" }],
      income_transactions: [...records().income_transactions, { ...now, ...posted, id: "i3", category: "Malipo ya faini: FNI-1", amount: 5000 }],
    });
    const view = buildLedgerView(paidOff, TODAY);
    expect(view.loans.map((loan) => [loan.id, loan.balance, loan.status])).toEqual([["l1", 0, "paid"]]);
    expect(view.fines.map((fine) => [fine.id, fine.status])).toEqual([["f1", "paid"]]);
    expect(view.loanOptions).toEqual([]);
    expect(view.totals).toMatchObject({ outstandingLoans: 0, finesDue: 0 });
  });
});

describe("the whole history", () => {
  const history = buildHistoryView(snapshotWith(records()), TODAY);

  it("holds every cycle's rows, takes no entries and names the current cycle", () => {
    expect([history.cycle?.id, history.currentCycle?.id, history.readOnly]).toEqual([NEW, NEW, true]);
    expect([ids(history.shares), ids(history.loans), ids(history.repayments), ids(history.meetings)]).toEqual([
      ["s1", "s2", "s3"],
      ["l1", "l2"],
      ["r1", "r2", "r3"],
      ["mt1", "mt2"],
    ]);
  });

  it("opens on the first cycle's opening and ends on the current cycle's box", () => {
    const current = viewOf();
    expect(history.opening).toEqual({ cash: 50000, jamii: 0, accounts: { "cash-1": 50000, "bank-1": 0 } });
    expect(history.totals.cashPosition).toBe(current.totals.cashPosition);
    expect(history.cashAccounts.map((account) => account.balance)).toEqual(current.cashAccounts.map((account) => account.balance));
    expect(history.totals.outstandingLoans).toBe(current.totals.outstandingLoans);
  });
});

describe("the cash book's new movements", () => {
  const box = (view: LedgerView) => ({
    cashPosition: view.totals.cashPosition,
    loanFund: view.totals.loanFund,
    income: view.totals.income,
    expenses: view.totals.expenses,
    jamii: view.totals.jamiiBalance,
  });
  const accounts = (view: LedgerView) => view.cashAccounts.map((account) => account.balance);
  const base: Record<string, unknown[]> = {
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", is_active: true },
      { id: "bank-1", name: "Benki", is_active: true },
    ],
    members: members("Asha"),
    share_transactions: [{ ...posted, id: "s1", member_id: "m1", kind: "shares", amount: 80000, cash_account_id: "cash-1" }],
    jamii_contributions: [{ ...posted, id: "j1", member_id: "m1", amount: 6000, cash_account_id: "cash-1" }],
    loans: [{ ...posted, id: "l1", member_id: "m1", principal: 20000, interest_amount: 2000, total_due: 22000, cash_account_id: "cash-1", status: "active", due_on: "2099-01-01" }],
    fines: [{ id: "f1", reference: "FNI-1", member_id: "m1", amount: 3000, payment_status: "unpaid" }],
  };
  const before = buildLedgerView(snapshotWith(base), TODAY);
  const deduction = { ...posted, share_out_cycle_id: "so1", cash_account_id: null };
  // What a share-out payment writes for Asha's loan and fine: settled out of her payout, no cash moved.
  const deductions = {
    repayments: [{ ...deduction, id: "r1", loan_id: "l1", member_id: "m1", amount: 22000, interest_amount: 2000, principal_amount: 20000 }],
    income_transactions: [{ ...deduction, id: "i1", fine_id: "f1", category: "Malipo ya faini: FNI-1", amount: 3000 }],
  };

  // [case, rows added, change of box/funds/totals, change of each account, cash book entries added]
  it.each<[string, Record<string, unknown[]>, Partial<ReturnType<typeof box>>, number[], string[]]>([
    [
      "the first cycle's opening cash is the loan fund's, held in the cash box",
      { organizations: [{ id: "org-1", name: "Upendo", opening_cash: 50000 }] },
      { cashPosition: 50000, loanFund: 50000 },
      [50000, 0],
      [],
    ],
    [
      "a transfer moves money between accounts and changes nothing else",
      { cash_transfers: [{ ...posted, id: "t1", from_account_id: "cash-1", to_account_id: "bank-1", amount: 25000, transfer_date: "2026-03-01", notes: "Kuweka benki" }] },
      {},
      [-25000, 25000],
      ["Uhamisho wa fedha kutoka Taslimu · Kuweka benki", "Uhamisho wa fedha kwenda Benki · Kuweka benki"],
    ],
    [
      "a reversed transfer moves nothing",
      { cash_transfers: [{ id: "t1", from_account_id: "cash-1", to_account_id: "bank-1", amount: 25000, status: "reversed" }] },
      {},
      [0, 0],
      [],
    ],
    [
      "a share-out payout leaves the box and the loan fund",
      { share_out_payouts: [{ ...posted, id: "po1", member_id: "m1", share_out_cycle_id: "so1", amount: 40000, cash_account_id: "cash-1", payout_date: "2026-12-20" }] },
      { cashPosition: -40000, loanFund: -40000 },
      [-40000, 0],
      ["Malipo ya mgao"],
    ],
    [
      "deductions settle the loan and the fine as income without touching the box",
      deductions,
      { income: 3000 },
      [0, 0],
      [],
    ],
    [
      "the Jamii share at closing leaves the Jamii fund",
      { jamii_payouts: [{ ...posted, id: "p1", beneficiary_member_id: "m1", payout_type: "cycle_share", amount: 6000, cash_account_id: "cash-1", payout_date: "2026-12-20" }] },
      { cashPosition: -6000, jamii: -6000 },
      [-6000, 0],
      ["Mgawanyo wa Jamii"],
    ],
  ])("%s", (_, added, change, accountChange, descriptions) => {
    const after = buildLedgerView(snapshotWith({ ...base, ...added }), TODAY);
    const expected = Object.fromEntries(Object.entries(box(before)).map(([key, value]) => [key, value + (change[key as keyof typeof change] ?? 0)]));
    expect(box(after)).toEqual(expected);
    expect(accounts(after)).toEqual(accounts(before).map((balance, index) => balance + accountChange[index]));
    // Every cash row here names an account, so the active accounts make up the whole box.
    expect(accounts(after).reduce((sum, balance) => sum + balance, 0)).toBe(after.totals.cashPosition);
    const newEntries = after.cashbookEntries.filter((entry) => !before.cashbookEntries.some((earlier) => earlier.id === entry.id));
    expect(newEntries.map((entry) => entry.description)).toEqual(descriptions);
    expect(after.cashbookEntries[0]?.runningBalance ?? 0).toBe(after.totals.cashPosition);
  });

  it("settles the deducted debts in full", () => {
    const after = buildLedgerView(snapshotWith({ ...base, ...deductions }), TODAY);
    expect([after.loans[0].status, after.fines[0].status]).toEqual(["paid", "paid"]);
    expect(after.totals).toMatchObject({ outstandingLoans: 0, finesDue: 0, repayments: 22000 });
  });
});
