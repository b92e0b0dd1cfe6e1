import { describe, expect, it } from "vitest";
import { buildClosingPlan, defaultClosingChoice } from "./cycleClosing";
import { isFineOwed } from "./fines";
import { formatMoneyOrDash, statusLabel } from "./format";
import { buildHistoryView, buildLedgerView } from "./ledgerView";
import { buildShareOutPlan } from "./shareOut";
import { buildApprovalPlan, buildPaymentPlan } from "./shareOutPayment";
import { allMemberStatements, memberStatement, type MemberStatement } from "./statement";
import { cycleEndRows, nextReference, NOW, stored, viewOf } from "./testing/cycleEnd";
import { OLD_CYCLE, twoCycles } from "./testing/cycles";
import { chairperson, CYCLE_ID, snapshotWith, TODAY } from "./testing/snapshots";
import type { LedgerSnapshot, LedgerView } from "./types";

const money = { cash_account_id: "cash-1" };

// Asha saves in two cycles, takes a loan in each (the old one repaid in the new cycle), has a share
// entry and a repayment reversed, a fine paid in part and one waived. Baraka has a fine with the same
// reference as Asha's, which the payment naming Asha's fine id does not pay. Chausiku has nothing.
const snapshot = snapshotWith({
  cycles: twoCycles(),
  members: [
    { id: "m1", full_name: "Asha Juma", member_no: "M-001", status: "active" },
    { id: "m2", full_name: "Baraka Mollel", member_no: "M-002", status: "active" },
    { id: "m3", full_name: "Chausiku Ally", member_no: "M-003", status: "active" },
  ],
  share_transactions: [
    { ...money, id: "s0", cycle_id: OLD_CYCLE, member_id: "m1", kind: "shares", amount: 7000, transaction_date: "2025-03-01", status: "posted" },
    { ...money, id: "s1", cycle_id: CYCLE_ID, member_id: "m1", kind: "shares", amount: 20000, share_count: 2, transaction_date: "2026-01-10", status: "posted" },
    { ...money, id: "s2", cycle_id: CYCLE_ID, member_id: "m1", kind: "savings", amount: 5000, transaction_date: "2026-01-10", status: "posted" },
    { ...money, id: "s3", cycle_id: CYCLE_ID, member_id: "m1", kind: "shares", amount: 10000, transaction_date: "2026-01-12", status: "reversed" },
    { ...money, id: "s4", cycle_id: CYCLE_ID, member_id: "m2", kind: "shares", amount: 10000, transaction_date: "2026-01-10", status: "posted" },
  ],
  loans: [
    { ...money, id: "l0", cycle_id: OLD_CYCLE, reference: "MKP-0", member_id: "m1", principal: 10000, interest_amount: 1000, disbursed_on: "2025-04-01", due_on: "2025-10-01", status: "active" },
    { ...money, id: "l1", cycle_id: CYCLE_ID, reference: "MKP-1", member_id: "m1", principal: 100000, interest_rate: 10, disbursed_on: "2026-01-15", due_on: "2099-12-31", status: "active" },
  ],
  repayments: [
    { ...money, id: "r0", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l0", amount: 11000, payment_date: "2026-01-05", status: "posted" },
    { ...money, id: "r1", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l1", amount: 60000, payment_date: "2026-02-01", status: "posted" },
    { ...money, id: "r2", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l1", amount: 50000, payment_date: "2026-02-02", status: "reversed" },
    { ...money, id: "r3", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l1", amount: 30000, payment_date: "2026-03-01", status: "posted" },
  ],
  fines: [
    { id: "f1", cycle_id: CYCLE_ID, reference: "FNI-1", member_id: "m1", fine_type: "Kuchelewa", amount: 5000, due_on: "2026-02-20", payment_status: "unpaid", created_at: "2026-02-10T09:00:00+00:00" },
    { id: "f2", cycle_id: CYCLE_ID, reference: "FNI-2", member_id: "m1", fine_type: "Kelele", amount: 3000, due_on: "2026-02-11", payment_status: "waived", created_at: "2026-02-11T09:00:00+00:00" },
    { id: "f3", cycle_id: CYCLE_ID, reference: "FNI-1", member_id: "m2", fine_type: "Kuchelewa", amount: 4000, due_on: "2026-02-10", payment_status: "unpaid", created_at: "2026-02-10T09:00:00+00:00" },
  ],
  income_transactions: [
    { ...money, id: "i1", cycle_id: CYCLE_ID, reference: "MLF-1", category: "Malipo ya faini: FNI-1", fine_id: "f1", amount: 2000, transaction_date: "2026-02-12", status: "posted" },
  ],
  jamii_contributions: [{ id: "c1", cycle_id: CYCLE_ID, reference: "JAM-1", member_id: "m1", contribution_date: "2026-01-10", amount: 2000, status: "posted" }],
  jamii_payouts: [
    { id: "p1", cycle_id: CYCLE_ID, reference: "MSJ-1", beneficiary_member_id: "m1", payout_type: "interest_free_loan", amount: 10000, payout_date: "2026-02-15", status: "posted" },
  ],
  jamii_repayments: [{ id: "j1", cycle_id: CYCLE_ID, reference: "MRJ-J-1", payout_id: "p1", member_id: "m1", payment_date: "2026-03-02", amount: 4000, status: "posted" }],
  share_out_cycles: [{ id: "so1", cycle_id: CYCLE_ID, reference: "MGA-1", status: "draft", snapshot_at: "2026-03-05T09:00:00.000Z" }],
  share_out_lines: [{ id: "sl1", share_out_cycle_id: "so1", member_id: "m1", gross_payout: 33000, deductions: 23000, final_payout: 10000 }],
});
const history = buildHistoryView(snapshot, TODAY);
/** What the members page shows: the current cycle's view. */
const current = buildLedgerView(snapshot, TODAY);

function statementIn(view: LedgerView, memberId: string, cycle: string | null): MemberStatement {
  const found = memberStatement(view, memberId, cycle);
  if (!found) throw new Error(`no statement for ${memberId}`);
  return found;
}

function statement(memberId: string, cycle: string | null = CYCLE_ID): MemberStatement {
  return statementIn(history, memberId, cycle);
}

/** Each line as [key, counted, amount, shares and savings, loan balance, fines owed]. */
function runningLines(of: MemberStatement) {
  return of.sections
    .flatMap((section) => section.lines)
    .map((line) => [line.key, line.counted, line.amount, line.sharesAndSavings, line.loanBalance, line.finesOwed]);
}

/** The statement closes on the member's figures of the current cycle's pages. */
function expectPageFigures(of: MemberStatement, view: LedgerView) {
  const member = view.members.find((row) => row.id === of.member.id)!;
  expect(formatMoneyOrDash(of.closing.sharesAndSavings)).toBe(member.shares);
  expect(formatMoneyOrDash(of.closing.loanBalance)).toBe(member.loan);
  const owedFines = view.fines.filter((fine) => fine.memberId === member.id && isFineOwed(fine));
  expect(of.closing.finesOwed).toBe(owedFines.reduce((sum, fine) => sum + fine.balance, 0));
}

describe("a member's statement over the current cycle", () => {
  it("lists the cycle's rows in date order with running totals, opening on the debts the old cycle left", () => {
    const asha = statement("m1");
    // The old cycle's shares were its own; its loan is still owed when the current cycle starts.
    expect(asha.sections.map((section) => [section.cycle?.id, section.opening])).toEqual([
      [CYCLE_ID, { sharesAndSavings: 0, loanBalance: 11000, finesOwed: 0 }],
    ]);
    expect(runningLines(asha)).toEqual([
      ["repayment-r0", true, 11000, 0, 0, 0],
      ["share-s1", true, 20000, 20000, 0, 0],
      ["share-s2", true, 5000, 25000, 0, 0],
      ["jamii-contribution-c1", true, 2000, 25000, 0, 0],
      ["share-s3", false, 10000, 25000, 0, 0],
      ["loan-l1", true, 110000, 25000, 110000, 0],
      ["repayment-r1", true, 60000, 25000, 50000, 0],
      ["repayment-r2", false, 50000, 25000, 50000, 0],
      ["fine-f1", true, 5000, 25000, 50000, 5000],
      ["fine-f2", false, 3000, 25000, 50000, 5000],
      ["fine-payment-i1", true, 2000, 25000, 50000, 3000],
      ["jamii-payout-p1", true, 10000, 25000, 50000, 3000],
      ["repayment-r3", true, 30000, 25000, 20000, 3000],
      ["jamii-repayment-j1", true, 4000, 25000, 20000, 3000],
      ["share-out-sl1", true, 10000, 25000, 20000, 3000],
    ]);
  });

  it("marks reversed and waived rows with their status and leaves them out of the sums", () => {
    const notes = Object.fromEntries(statement("m1").sections[0].lines.filter((line) => !line.counted).map((line) => [line.key, line.note]));
    expect(notes).toEqual({ "share-s3": statusLabel("reversed"), "repayment-r2": statusLabel("reversed"), "fine-f2": statusLabel("waived") });
    expect(statement("m1").sums).toEqual({
      shares: 20000,
      savings: 5000,
      loansTaken: 100000,
      loanInterest: 10000,
      repaid: 101000,
      finesCharged: 5000,
      finesPaid: 2000,
      jamiiContributed: 2000,
      jamiiReceived: 10000,
      jamiiRepaid: 4000,
      shareOutPaid: 10000,
    });
  });

  it("closes on the member's figures shown by the other pages", () => {
    for (const of of allMemberStatements(history, CYCLE_ID)) expectPageFigures(of, current);
  });

  it("pays only the fine a payment names by id, though another member's fine has the same reference", () => {
    const baraka = statement("m2");
    expect(runningLines(baraka).map(([key]) => key)).toEqual(["share-s4", "fine-f3"]);
    expect(baraka.closing).toEqual({ sharesAndSavings: 10000, loanBalance: 0, finesOwed: 4000 });
  });

  it("gives a member with nothing an empty statement", () => {
    const chausiku = statement("m3");
    expect(chausiku.sections).toEqual([{ cycle: current.cycle, opening: null, lines: [] }]);
    expect(chausiku.closing).toEqual({ sharesAndSavings: 0, loanBalance: 0, finesOwed: 0 });
    expect(Object.values(chausiku.sums).every((sum) => sum === 0)).toBe(true);
  });
});

describe("fines in a statement, dated by the day they were given", () => {
  // Two meetings: the first raises a fine that names its meeting, the second one that names it only in
  // its reason, as older fines do; a fine recorded by hand later has a deadline after that. The first
  // meeting's fine is paid at the second meeting.
  const meetingRow = { cycle_id: CYCLE_ID, status: "posted" };
  const fine = { cycle_id: CYCLE_ID, member_id: "m1", fine_type: "Kuchelewa", payment_status: "unpaid", due_on: null };
  const fined = snapshotWith({
    members: [{ id: "m1", full_name: "Asha Juma", status: "active" }],
    meetings: [
      { ...meetingRow, id: "mt1", reference: "MKT-1", meeting_date: "2026-03-01" },
      { ...meetingRow, id: "mt2", reference: "MKT-2", meeting_date: "2026-03-15" },
    ],
    share_transactions: [
      { ...money, id: "s1", cycle_id: CYCLE_ID, meeting_id: "mt1", member_id: "m1", kind: "shares", amount: 10000, transaction_date: "2026-03-01", status: "posted" },
      { ...money, id: "s2", cycle_id: CYCLE_ID, meeting_id: "mt2", member_id: "m1", kind: "shares", amount: 10000, transaction_date: "2026-03-15", status: "posted" },
    ],
    fines: [
      { ...fine, id: "f-late", reference: "FNI-3", amount: 5000, reason: "Kelele", due_on: "2026-04-30", created_at: "2026-03-20T10:00:00+00:00" },
      { ...fine, id: "f-mt2", reference: "FNI-2", amount: 1000, reason: "Mkutano MKT-2", created_at: "2026-03-16T06:00:00+00:00" },
      { ...fine, id: "f-mt1", reference: "FNI-1", amount: 2000, reason: "Mkutano MKT-1", meeting_id: "mt1", created_at: "2026-03-01T12:00:00+00:00" },
      { ...fine, id: "f-gone", reference: "FNI-4", amount: 500, meeting_id: "mt-unknown", created_at: "2026-03-22T12:00:00+00:00" },
    ],
    income_transactions: [
      { ...money, id: "i1", cycle_id: CYCLE_ID, category: "Malipo ya faini: FNI-1", fine_id: "f-mt1", amount: 2000, transaction_date: "2026-03-15", status: "posted" },
    ],
  });
  const finedHistory = buildHistoryView(fined, TODAY);

  const asha = statementIn(finedHistory, "m1", CYCLE_ID);
  const lines = asha.sections[0].lines;

  it.each([
    ["names its meeting", "fine-f-mt1", "2026-03-01"],
    ["names its meeting only in its reason", "fine-f-mt2", "2026-03-15"],
    ["was recorded by hand: the day recorded, not its deadline", "fine-f-late", "2026-03-20"],
    ["names a meeting the books do not hold: the day recorded", "fine-f-gone", "2026-03-22"],
  ])("a fine that %s", (_, key, givenOn) => {
    expect(lines.find((line) => line.key === key)?.date).toBe(givenOn);
  });

  it("runs each fine between the meetings where it was given, so the fines owed are right after every line", () => {
    expect(runningLines(asha).map(([key, , , shares, , finesOwed]) => [key, shares, finesOwed])).toEqual([
      ["share-s1", 10000, 0],
      ["fine-f-mt1", 10000, 2000],
      ["share-s2", 20000, 2000],
      ["fine-f-mt2", 20000, 3000],
      ["fine-payment-i1", 20000, 1000],
      ["fine-f-late", 20000, 6000],
      ["fine-f-gone", 20000, 6500],
    ]);
  });
});

describe("a statement over another cycle, or over every cycle", () => {
  it("of an earlier cycle ends where that cycle ended: later payments are not yet made", () => {
    const asha = statement("m1", OLD_CYCLE);
    expect(asha.sections.map((section) => [section.cycle?.id, section.opening])).toEqual([[OLD_CYCLE, null]]);
    expect(runningLines(asha)).toEqual([
      ["share-s0", true, 7000, 7000, 0, 0],
      ["loan-l0", true, 11000, 7000, 11000, 0],
    ]);
    expect(asha.closing).toEqual({ sharesAndSavings: 7000, loanBalance: 11000, finesOwed: 0 });
  });

  it("runs through every cycle, each starting its own shares, and ends on the current cycle's figures", () => {
    const asha = statement("m1", null);
    expect(asha.cycle).toBeNull();
    expect(asha.sections.map((section) => [section.cycle?.id, section.opening, section.lines.length])).toEqual([
      [OLD_CYCLE, null, 2],
      [CYCLE_ID, { sharesAndSavings: 0, loanBalance: 11000, finesOwed: 0 }, 15],
    ]);
    expect(runningLines(asha).slice(0, 3)).toEqual([
      ["share-s0", true, 7000, 7000, 0, 0],
      ["loan-l0", true, 11000, 7000, 11000, 0],
      ["repayment-r0", true, 11000, 0, 0, 0],
    ]);
    expect(asha.closing).toEqual(statement("m1").closing);
    expect(asha.sums).toMatchObject({ shares: 27000, loansTaken: 110000, loanInterest: 11000, repaid: 101000 });
    // A member with no row in the old cycle and nothing owed from it: only the current cycle.
    expect(statement("m2", null).sections.map((section) => section.cycle?.id)).toEqual([CYCLE_ID]);
  });

  it("takes an unknown cycle for the current one, and is null for a member the register does not hold", () => {
    expect(statement("m1", "no-such-cycle")).toEqual(statement("m1"));
    expect(memberStatement(history, "nobody", null)).toBeNull();
  });
});

describe("statements after a share-out is paid and the cycle closed", () => {
  // Neema's gross covered 47,500 of her 105,000 owed on the loan: 57,500 and her 2,000 fine stay owed into the next
  // cycle, where she repays 10,000 and buys shares. The Jamii money is shared out at the closing.
  let rows = cycleEndRows();
  rows = { ...rows, cycles: rows.cycles.map((cycle) => ({ ...cycle, jamii_end_treatment: "share_equally" })) };
  rows = stored(rows, buildShareOutPlan(viewOf(rows), NOW, nextReference));
  rows = stored(rows, buildApprovalPlan(viewOf(rows), NOW));
  rows = stored(rows, buildPaymentPlan(viewOf(rows), { cashAccountId: "cash-1", paidOn: "2026-08-02" }, NOW, nextReference));
  const closingView = viewOf(rows);
  const closing = buildClosingPlan(closingView, { ...defaultClosingChoice(closingView.cycle!, closingView, NOW), jamiiAccountId: "cash-1" }, NOW, nextReference);
  if ("refusal" in closing) throw new Error(closing.refusal);
  rows = stored(rows, closing);
  const newCycle = closing.newCycleId;
  const onNew = { cycle_id: newCycle, cash_account_id: "cash-1", status: "posted" };
  rows = {
    ...rows,
    repayments: [...rows.repayments, { ...onNew, id: "r-next", loan_id: "lC", member_id: "m3", amount: 10000, principal_amount: 10000, payment_date: "2026-08-10" }],
    share_transactions: [...rows.share_transactions, { ...onNew, id: "s-next", member_id: "m3", kind: "shares", amount: 20000, transaction_date: "2026-08-10" }],
  };
  const after: LedgerSnapshot = { workspaceId: "ws-1", workspaceName: "Upendo", user: chairperson, records: rows };
  const closedHistory = buildHistoryView(after, TODAY);
  const newView = buildLedgerView(after, TODAY);

  it("opens the new cycle on what stayed owed, and closes on the pages' figures", () => {
    const neema = statementIn(closedHistory, "m3", newCycle);
    expect(neema.sections[0].opening).toEqual({ sharesAndSavings: 0, loanBalance: 57500, finesOwed: 2000 });
    expect(neema.closing).toEqual({ sharesAndSavings: 20000, loanBalance: 47500, finesOwed: 2000 });
    for (const cycle of [newCycle, null]) {
      for (const of of allMemberStatements(closedHistory, cycle)) expectPageFigures(of, newView);
    }
  });

  it("shows the old cycle's share-out deductions as payments, the share-out line and the Jamii share", () => {
    const asha = statementIn(closedHistory, "m1", CYCLE_ID);
    const lines = asha.sections[0].lines;
    const settled = lines.filter((line) => line.date === "2026-08-02" && (line.kind === "repayment" || line.kind === "fine_payment"));
    // Both of Asha's loans (77,000 due) and her fine (5,000) were taken from her share-out.
    expect(settled.map((line) => line.amount).sort((a, b) => a - b)).toEqual([5000, 22000, 55000]);
    expect(lines.find((line) => line.kind === "share_out")?.description).toContain(statusLabel("paid"));
    expect(lines.find((line) => line.kind === "jamii_payout")?.description).toBe("Mgawanyo wa Jamii mwisho wa mzunguko");
    expect(asha.closing).toMatchObject({ loanBalance: 0, finesOwed: 0 });
  });
});
