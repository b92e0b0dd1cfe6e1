import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { meetingSummary, type MeetingSummary } from "./meetingSummary";
import { CYCLE_ID, members, snapshotWith } from "./testing/snapshots";

const DAY = "2026-03-07";
const BEFORE = "2026-03-01";
const AFTER = "2026-03-20";
const onCash = { cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };

/**
 * The box opens with 100,000 in cash. Before the meeting: shares 30,000 and Jamii 5,000. At it:
 * shares 20,000, savings 4,000, Jamii 3,000 (and 1,000 reversed), a repayment 11,000, a fine paid
 * 2,000, other income 500, a loan of 40,000 out, an expense 1,500, a Jamii grant 2,000, and 10,000
 * moved to the bank. After it: shares 7,000 and a Jamii grant 1,000.
 */
const view = buildLedgerView(
  snapshotWith({
    organizations: [{ id: "org-1", name: "Upendo VICOBA", opening_cash: 100000 }],
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
      { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
    ],
    members: members("Asha", "Juma"),
    meetings: [
      { id: "mt1", cycle_id: CYCLE_ID, reference: "MKT-1", meeting_date: DAY, status: "posted" },
      { id: "mt0", cycle_id: CYCLE_ID, reference: "MKT-0", meeting_date: BEFORE, status: "posted" },
    ],
    meeting_attendance: [
      { meeting_id: "mt1", member_id: "m1", attendance_status: "present" },
      { meeting_id: "mt1", member_id: "m2", attendance_status: "late" },
    ],
    share_transactions: [
      { ...onCash, id: "s0", member_id: "m1", kind: "shares", amount: 30000, share_count: 3, transaction_date: BEFORE },
      { ...onCash, id: "s1", member_id: "m1", meeting_id: "mt1", kind: "shares", amount: 20000, share_count: 2, transaction_date: DAY },
      { ...onCash, id: "s2", member_id: "m2", meeting_id: "mt1", kind: "savings", amount: 4000, share_count: 0, transaction_date: DAY },
      { ...onCash, id: "s3", member_id: "m2", kind: "shares", amount: 7000, share_count: 1, transaction_date: AFTER },
    ],
    jamii_contributions: [
      { ...onCash, id: "c0", member_id: "m1", amount: 5000, contribution_date: BEFORE },
      { ...onCash, id: "c1", member_id: "m1", meeting_id: "mt1", amount: 3000, contribution_date: DAY },
      { ...onCash, id: "c2", member_id: "m2", meeting_id: "mt1", amount: 1000, contribution_date: DAY, status: "reversed" },
    ],
    loans: [
      { ...onCash, id: "l0", member_id: "m2", principal: 10000, interest_rate: 10, disbursed_on: BEFORE, due_on: "2026-09-01", status: "active" },
      { ...onCash, id: "l1", member_id: "m1", principal: 40000, interest_rate: 10, disbursed_on: DAY, due_on: "2026-09-01", status: "active" },
    ],
    repayments: [{ ...onCash, id: "r1", member_id: "m2", loan_id: "l0", amount: 11000, principal_amount: 10000, interest_amount: 1000, payment_date: DAY }],
    fines: [
      { cycle_id: CYCLE_ID, id: "f1", reference: "FNI-1", member_id: "m2", meeting_id: "mt1", amount: 2000, payment_status: "unpaid" },
      { cycle_id: CYCLE_ID, id: "f2", reference: "FNI-2", member_id: "m1", meeting_id: "mt1", amount: 3000, payment_status: "unpaid", status: "reversed" },
      { cycle_id: CYCLE_ID, id: "f3", reference: "FNI-3", member_id: "m1", meeting_id: "mt0", amount: 1000, payment_status: "unpaid" },
    ],
    income_transactions: [
      { ...onCash, id: "i1", fine_id: "f1", category: "Malipo ya faini: FNI-1", amount: 2000, transaction_date: DAY },
      { ...onCash, id: "i2", category: "Mapato mengine", amount: 500, transaction_date: DAY },
    ],
    expenses: [{ ...onCash, id: "e1", category: "Vifaa", amount: 1500, transaction_date: DAY }],
    jamii_payouts: [
      { ...onCash, id: "p1", beneficiary_member_id: "m1", payout_type: "grant", amount: 2000, payout_date: DAY },
      { ...onCash, id: "p2", beneficiary_member_id: "m2", payout_type: "grant", amount: 1000, payout_date: AFTER },
    ],
    cash_transfers: [{ cycle_id: CYCLE_ID, id: "t1", from_account_id: "cash-1", to_account_id: "bank-1", amount: 10000, transfer_date: DAY, status: "posted" }],
  }),
);

const meetingOf = (id: string) => view.meetings.find((meeting) => meeting.id === id)!;

const amounts = (lines: MeetingSummary["cameIn"]) => Object.fromEntries(lines.map((line) => [line.kind, [line.count, line.amount]]));

describe("a meeting's summary", () => {
  const summary = meetingSummary(view, meetingOf("mt1"));

  it("lists the day's money by kind, a reversed row and a transfer in neither list", () => {
    expect(amounts(summary.cameIn)).toEqual({
      shares: [1, 20000],
      savings: [1, 4000],
      jamii: [1, 3000],
      repayments: [1, 11000],
      finePayments: [1, 2000],
      jamiiRepayments: [0, 0],
      income: [1, 500],
    });
    expect(amounts(summary.wentOut)).toEqual({ loans: [1, 40000], expenses: [1, 1500], jamiiPayouts: [1, 2000], shareOutPayouts: [0, 0] });
    expect([summary.totalIn, summary.totalOut]).toEqual([40500, 43500]);
    expect(summary.finesRaised).toEqual({ count: 1, amount: 2000 });
  });

  it.each<[string, keyof Pick<MeetingSummary, "boxBefore" | "boxAfter">, [number, number, number, number, number]]>([
    // 100,000 + 30,000 + 5,000 − 10,000 loaned before the day.
    ["before the day", "boxBefore", [125000, 120000, 5000, 125000, 0]],
    // Less 3,000 the day took out on balance; 10,000 of the cash box now in the bank.
    ["after the day, later entries left out", "boxAfter", [122000, 116000, 6000, 112000, 10000]],
  ])("shows the box %s by fund and account", (_name, key, [total, loanFund, jamiiFund, cash, bank]) => {
    const box = summary[key];
    expect([box.total, box.loanFund, box.jamiiFund]).toEqual([total, loanFund, jamiiFund]);
    expect(box.accounts.map((account) => [account.name, account.balance])).toEqual([
      ["Taslimu", cash],
      ["Benki", bank],
    ]);
  });

  it("closes with the day's totals: the box after is the box before with the day's money in and out", () => {
    const { boxBefore, boxAfter, totalIn, totalOut } = summary;
    expect(boxAfter.total).toBe(boxBefore.total + totalIn - totalOut);
    expect(boxAfter.accounts.reduce((sum, account) => sum + account.balance, 0)).toBe(boxAfter.total);
  });

  it("of a meeting with nothing after it, the box after is the box now", () => {
    const last = meetingSummary(view, { ...meetingOf("mt1"), date: AFTER });
    expect([last.boxAfter.total, last.boxAfter.loanFund, last.boxAfter.jamiiFund]).toEqual([
      view.totals.cashPosition,
      view.totals.loanFund,
      view.totals.jamiiBalance,
    ]);
    expect(amounts(last.cameIn).shares).toEqual([1, 7000]);
    expect(last.finesRaised).toEqual({ count: 1, amount: 2000 });
  });
});
