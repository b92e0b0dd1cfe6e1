import { describe, expect, it } from "vitest";
import { isFineOwed } from "./fines";
import { formatMoneyOrDash, statusLabel } from "./format";
import { buildLedgerView } from "./ledgerView";
import { allMemberStatements, memberStatement, type MemberStatement } from "./statement";
import { OLD_CYCLE, twoCycles } from "./testing/cycles";
import { CYCLE_ID, snapshotWith, TODAY } from "./testing/snapshots";

const money = { cash_account_id: "cash-1" };

// Asha saves in two cycles, takes a loan in each (the old one repaid in the new cycle), has a share
// entry and a repayment reversed, a fine paid in part and one waived. Baraka has a fine with the same
// reference as Asha's, which the payment naming Asha's fine id does not pay. Chausiku has nothing.
const view = buildLedgerView(
  snapshotWith({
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
      { id: "f1", cycle_id: CYCLE_ID, reference: "FNI-1", member_id: "m1", fine_type: "Kuchelewa", amount: 5000, due_on: "2026-02-10", payment_status: "unpaid" },
      { id: "f2", cycle_id: CYCLE_ID, reference: "FNI-2", member_id: "m1", fine_type: "Kelele", amount: 3000, due_on: "2026-02-11", payment_status: "waived" },
      { id: "f3", cycle_id: CYCLE_ID, reference: "FNI-1", member_id: "m2", fine_type: "Kuchelewa", amount: 4000, due_on: "2026-02-10", payment_status: "unpaid" },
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
  }),
  TODAY,
);

function statement(memberId: string, cycle: string | null = CYCLE_ID): MemberStatement {
  const found = memberStatement(view, memberId, cycle);
  if (!found) throw new Error(`no statement for ${memberId}`);
  return found;
}

/** Each line as [key, counted, amount, shares and savings, loan balance, fines owed]. */
function runningLines(of: MemberStatement) {
  return of.lines.map((line) => [line.key, line.counted, line.amount, line.sharesAndSavings, line.loanBalance, line.finesOwed]);
}

describe("a member's statement over the current cycle", () => {
  it("lists every row in date order with running totals, carrying the old cycle in the opening figures", () => {
    const asha = statement("m1");
    expect(asha.opening).toEqual({ sharesAndSavings: 7000, loanBalance: 11000, finesOwed: 0 });
    expect(runningLines(asha)).toEqual([
      ["repayment-r0", true, 11000, 7000, 0, 0],
      ["share-s1", true, 20000, 27000, 0, 0],
      ["share-s2", true, 5000, 32000, 0, 0],
      ["jamii-contribution-c1", true, 2000, 32000, 0, 0],
      ["share-s3", false, 10000, 32000, 0, 0],
      ["loan-l1", true, 110000, 32000, 110000, 0],
      ["repayment-r1", true, 60000, 32000, 50000, 0],
      ["repayment-r2", false, 50000, 32000, 50000, 0],
      ["fine-f1", true, 5000, 32000, 50000, 5000],
      ["fine-f2", false, 3000, 32000, 50000, 5000],
      ["fine-payment-i1", true, 2000, 32000, 50000, 3000],
      ["jamii-payout-p1", true, 10000, 32000, 50000, 3000],
      ["repayment-r3", true, 30000, 32000, 20000, 3000],
      ["jamii-repayment-j1", true, 4000, 32000, 20000, 3000],
      ["share-out-sl1", true, 10000, 32000, 20000, 3000],
    ]);
  });

  it("marks reversed and waived rows with their status and leaves them out of the sums", () => {
    const notes = Object.fromEntries(statement("m1").lines.filter((line) => !line.counted).map((line) => [line.key, line.note]));
    expect(notes).toEqual({ "share-s3": statusLabel("reversed"), "repayment-r2": statusLabel("reversed"), "fine-f2": statusLabel("waived") });
    expect(statement("m1").sums).toEqual({
      shares: 20000,
      savings: 5000,
      loansTaken: 110000,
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
    for (const of of allMemberStatements(view, CYCLE_ID)) {
      const member = view.members.find((row) => row.id === of.member.id)!;
      expect(formatMoneyOrDash(of.closing.sharesAndSavings)).toBe(member.shares);
      expect(formatMoneyOrDash(of.closing.loanBalance)).toBe(member.loan);
      const owedFines = view.fines.filter((fine) => fine.memberId === member.id && isFineOwed(fine));
      expect(of.closing.finesOwed).toBe(owedFines.reduce((sum, fine) => sum + fine.balance, 0));
    }
  });

  it("pays only the fine a payment names by id, though another member's fine has the same reference", () => {
    const baraka = statement("m2");
    expect(baraka.lines.map((line) => line.key)).toEqual(["share-s4", "fine-f3"]);
    expect(baraka.closing).toEqual({ sharesAndSavings: 10000, loanBalance: 0, finesOwed: 4000 });
  });

  it("gives a member with nothing an empty statement", () => {
    const chausiku = statement("m3");
    expect(chausiku).toMatchObject({ opening: null, lines: [], closing: { sharesAndSavings: 0, loanBalance: 0, finesOwed: 0 } });
    expect(Object.values(chausiku.sums).every((sum) => sum === 0)).toBe(true);
  });
});

describe("a statement over every cycle", () => {
  it("starts from nothing and lists the old cycle's rows too, ending on the same figures", () => {
    const asha = statement("m1", null);
    expect(asha.opening).toBeNull();
    expect(runningLines(asha).slice(0, 3)).toEqual([
      ["share-s0", true, 7000, 7000, 0, 0],
      ["loan-l0", true, 11000, 7000, 11000, 0],
      ["repayment-r0", true, 11000, 7000, 0, 0],
    ]);
    expect(asha.closing).toEqual(statement("m1").closing);
  });

  it("is null for a member the register does not hold", () => {
    expect(memberStatement(view, "nobody", null)).toBeNull();
  });
});
