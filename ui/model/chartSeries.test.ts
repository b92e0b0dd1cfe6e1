import { describe, expect, it } from "vitest";
import { cycleSeries } from "./chartSeries";
import { buildLedgerView } from "./ledgerView";
import { OLD_CYCLE, twoCycles } from "./testing/cycles";
import { CYCLE_ID, ORG_ID, snapshotWith, TODAY } from "./testing/snapshots";

const money = { cash_account_id: "cash-1" };
const attendance = (meetingId: string, ...statuses: string[]) =>
  statuses.map((status, index) => ({ meeting_id: meetingId, member_id: `m${index}`, attendance_status: status }));

// Two meetings of the current cycle and one of an older cycle, whose money only the current cycle's
// opening remembers.
const snapshot = snapshotWith({
  organizations: [{ id: ORG_ID, name: "Upendo VICOBA", opening_cash: 100000 }],
  cycles: twoCycles(),
  members: [{ id: "m1", full_name: "Asha" }],
  meetings: [
    { id: "mt2", cycle_id: CYCLE_ID, reference: "MKT-2", meeting_date: "2026-03-01" },
    { id: "mt1", cycle_id: CYCLE_ID, reference: "MKT-1", meeting_date: "2026-02-01" },
    { id: "mt0", cycle_id: OLD_CYCLE, reference: "MKT-0", meeting_date: "2025-06-01" },
  ],
  meeting_attendance: [...attendance("mt1", "present", "present", "present", "late", "absent"), ...attendance("mt2", "present", "", "absent", "absent")],
  share_transactions: [
    { ...money, id: "s0", cycle_id: OLD_CYCLE, member_id: "m1", kind: "shares", amount: 7000, transaction_date: "2025-06-01", status: "posted" },
    { ...money, id: "s1", cycle_id: CYCLE_ID, member_id: "m1", kind: "shares", amount: 10000, transaction_date: "2026-02-01", status: "posted" },
    { ...money, id: "s2", cycle_id: CYCLE_ID, member_id: "m1", kind: "savings", amount: 2000, transaction_date: "2026-02-01", status: "posted" },
    { ...money, id: "s3", cycle_id: CYCLE_ID, member_id: "m1", kind: "shares", amount: 10000, transaction_date: "2026-03-01", status: "posted" },
    { ...money, id: "s4", cycle_id: CYCLE_ID, member_id: "m1", kind: "shares", amount: 5000, transaction_date: "2026-03-01", status: "reversed" },
  ],
  loans: [
    { ...money, id: "l1", cycle_id: CYCLE_ID, member_id: "m1", principal: 50000, interest_rate: 10, disbursed_on: "2026-02-01", due_on: "2099-01-01", status: "active" },
    { id: "l2", cycle_id: CYCLE_ID, member_id: "m1", principal: 9000, disbursed_on: "2026-02-01", due_on: "2099-01-01", status: "written_off" },
  ],
  repayments: [
    { ...money, id: "r1", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l1", amount: 20000, payment_date: "2026-03-01", status: "posted" },
    { ...money, id: "r2", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l1", amount: 30000, payment_date: "2026-03-01", status: "reversed" },
  ],
});
const view = buildLedgerView(snapshot, TODAY);

describe("the series of the current cycle", () => {
  const series = cycleSeries(view);

  it("sums shares and savings per meeting day with the running total, reversed rows left out", () => {
    expect(series.collections).toEqual([
      { date: "2026-02-01", meetings: "MKT-1", shares: 10000, savings: 2000, runningTotal: 12000 },
      { date: "2026-03-01", meetings: "MKT-2", shares: 10000, savings: 0, runningTotal: 22000 },
    ]);
  });

  it("follows loans given, repaid and still owed; a written-off loan is owed by nobody", () => {
    expect(series.loans).toEqual([
      { date: "2026-02-01", given: 50000, repaid: 0, outstanding: 55000 },
      { date: "2026-03-01", given: 0, repaid: 20000, outstanding: 35000 },
    ]);
  });

  it("takes the cash position from the cash book's running balance, from the opening the older cycle left", () => {
    expect(series.cash).toEqual([
      { date: "2026-02-01", balance: 107000 + 12000 - 50000 - 9000 },
      { date: "2026-03-01", balance: 107000 + 12000 - 50000 - 9000 + 10000 + 20000 },
    ]);
    expect(series.cash.at(-1)!.balance).toBe(view.totals.cashPosition);
  });

  it("counts attendance per meeting in date order", () => {
    expect(series.attendance).toEqual([
      { date: "2026-02-01", reference: "MKT-1", present: 3, late: 1, absent: 1 },
      { date: "2026-03-01", reference: "MKT-2", present: 2, late: 0, absent: 2 },
    ]);
  });

  it("is empty for a cycle without rows", () => {
    expect(cycleSeries(buildLedgerView(snapshotWith(), TODAY))).toEqual({ collections: [], loans: [], cash: [], attendance: [] });
  });
});

describe("the series of another cycle than the current one", () => {
  it("is the series of the cycle the view shows: an earlier cycle chosen shows its own", () => {
    const old = cycleSeries(buildLedgerView(snapshot, TODAY, OLD_CYCLE));
    expect(old.collections).toEqual([{ date: "2025-06-01", meetings: "MKT-0", shares: 7000, savings: 0, runningTotal: 7000 }]);
    expect(old.cash).toEqual([{ date: "2025-06-01", balance: 107000 }]);
    expect(old.loans).toEqual([]);
  });

  it("starts the current cycle's loans from what the earlier cycle left owed, and ends on the owed total", () => {
    // A loan of 22,000 due, 6,000 of it repaid in the old cycle and 4,000 in the current one.
    const carried = snapshotWith({
      cycles: twoCycles(),
      members: [{ id: "m1", full_name: "Asha" }],
      loans: [
        { ...money, id: "l0", cycle_id: OLD_CYCLE, member_id: "m1", principal: 20000, interest_amount: 2000, total_due: 22000, disbursed_on: "2025-05-01", due_on: "2099-01-01", status: "active" },
        { ...money, id: "l1", cycle_id: CYCLE_ID, member_id: "m1", principal: 10000, interest_amount: 1000, total_due: 11000, disbursed_on: "2026-02-01", due_on: "2099-01-01", status: "active" },
      ],
      repayments: [
        { ...money, id: "r0", cycle_id: OLD_CYCLE, member_id: "m1", loan_id: "l0", amount: 6000, payment_date: "2025-08-01", status: "posted" },
        { ...money, id: "r1", cycle_id: CYCLE_ID, member_id: "m1", loan_id: "l0", amount: 4000, payment_date: "2026-03-01", status: "posted" },
      ],
    });
    const now = buildLedgerView(carried, TODAY);
    const series = cycleSeries(now);
    expect(series.loans).toEqual([
      { date: "2026-02-01", given: 10000, repaid: 0, outstanding: 16000 + 11000 },
      { date: "2026-03-01", given: 0, repaid: 4000, outstanding: 12000 + 11000 },
    ]);
    expect(series.loans.at(-1)!.outstanding).toBe(now.totals.outstandingLoans);
  });
});
