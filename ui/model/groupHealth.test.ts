import { describe, expect, it } from "vitest";
import { groupHealth, type GroupHealth } from "./groupHealth";
import { buildLedgerView } from "./ledgerView";
import { CYCLE_ID, snapshotWith, TODAY } from "./testing/snapshots";

// TODAY is 2026-08-02: a loan due on 2026-07-02 is exactly 31 days late, one due on 2026-07-03 exactly 30.
const OTHER_CYCLE = "cycle-0";
const row = { cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };
const share = (id: string, amount: number, extra: Record<string, unknown> = {}) => ({
  ...row,
  id,
  member_id: "m1",
  kind: "shares",
  amount,
  transaction_date: "2026-02-01",
  ...extra,
});
const loan = (id: string, principal: number, dueOn: string, extra: Record<string, unknown> = {}) => ({
  ...row,
  id,
  member_id: "m1",
  principal,
  interest_amount: 0,
  total_due: principal,
  disbursed_on: "2026-02-01",
  due_on: dueOn,
  status: "active",
  ...extra,
});
const marks = (meetingId: string, statuses: string[]) =>
  statuses.map((status, index) => ({ meeting_id: meetingId, member_id: `x${index}`, attendance_status: status }));
const memberRows = (...statuses: string[]) => statuses.map((status, index) => ({ id: `m${index + 1}`, full_name: `M ${index}`, status }));

const cases: { name: string; records: Record<string, unknown[]>; expected: Partial<GroupHealth> }[] = [
  {
    name: "a new group: no ratio has a base yet",
    records: {},
    expected: { attendanceRate: null, returnOnSavings: null, portfolioAtRisk: null, loanFundUse: null, averageSavings: 0, membersLeft: 0 },
  },
  {
    name: "attendance: present and late attend, over every mark of the cycle's meetings only",
    records: {
      meetings: [
        { id: "a", cycle_id: CYCLE_ID, meeting_date: "2026-02-01" },
        { id: "b", cycle_id: CYCLE_ID, meeting_date: "2026-03-01" },
        { id: "old", cycle_id: OTHER_CYCLE, meeting_date: "2025-03-01" },
      ],
      meeting_attendance: [...marks("a", ["present", "late", "absent", "absent"]), ...marks("b", ["present", "present", "present", "absent"]), ...marks("old", ["absent"])],
    },
    // (2 + 3) attended of 8 marks
    expected: { attendanceRate: 5 / 8 },
  },
  {
    name: "return on savings: income and interest less expenses, over the capital",
    records: {
      share_transactions: [share("s1", 150000), share("s2", 50000, { kind: "savings" }), share("s3", 40000, { status: "reversed" })],
      repayments: [{ ...row, id: "r1", loan_id: "l", amount: 11000, interest_amount: 5000, payment_date: "2026-03-01" }],
      income_transactions: [{ ...row, id: "i1", category: "Mapato", amount: 3000, transaction_date: "2026-03-01" }],
      expenses: [{ ...row, id: "e1", category: "Matumizi", amount: 2000, transaction_date: "2026-03-01" }],
    },
    // (5000 + 3000 - 2000) / 200000
    expected: { returnOnSavings: 0.03 },
  },
  {
    name: "return on savings: a cycle spending more than it earns shows a loss",
    records: {
      share_transactions: [share("s1", 100000)],
      expenses: [{ ...row, id: "e1", category: "Matumizi", amount: 5000, transaction_date: "2026-03-01" }],
    },
    expected: { returnOnSavings: -0.05 },
  },
  {
    name: "portfolio at risk: only loans more than 30 days late, over the outstanding balance, loans carried from a closed cycle included",
    records: {
      cycles: [
        { id: OTHER_CYCLE, name: "Mzunguko uliopita", starts_on: "2025-01-01", status: "closed" },
        { id: CYCLE_ID, name: "Mzunguko wa sasa", starts_on: "2026-01-01", share_price: 10000 },
      ],
      loans: [
        loan("late31", 40000, "2026-07-02"),
        loan("late30", 50000, "2026-07-03"),
        loan("nodate", 10000, ""),
        loan("gone", 90000, "2026-01-01", { status: "reversed" }),
        loan("old", 70000, "2025-06-01", { cycle_id: OTHER_CYCLE }),
        loan("oldpaid", 20000, "2025-06-01", { cycle_id: OTHER_CYCLE }),
      ],
      repayments: [{ ...row, id: "r-old", loan_id: "oldpaid", amount: 20000, payment_date: "2025-05-01", cycle_id: OTHER_CYCLE }],
    },
    // (40000 + 10000 + 70000 carried) / (40000 + 50000 + 10000 + 70000 carried); the repaid old loan is not carried
    expected: { portfolioAtRisk: 120000 / 170000 },
  },
  {
    name: "loan fund use and average savings per active member",
    records: {
      members: memberRows("active", "active", "suspended", "active", "active"),
      share_transactions: [share("s1", 200000)],
      loans: [loan("l1", 100000, "2099-01-01"), loan("paid", 30000, "2099-01-01")],
      repayments: [{ ...row, id: "r1", loan_id: "paid", amount: 30000, payment_date: "2026-03-01" }],
    },
    expected: { loanFundUse: 0.5, averageSavings: 50000, portfolioAtRisk: 0 },
  },
  {
    name: "members who left",
    records: { members: memberRows("active", "left", "left", "suspended", "") },
    expected: { membersLeft: 2 },
  },
];

describe("group health figures", () => {
  it.each(cases)("$name", ({ records, expected }) => {
    const health = groupHealth(buildLedgerView(snapshotWith(records), TODAY), CYCLE_ID, TODAY);
    for (const [key, value] of Object.entries(expected)) {
      if (value === null) expect(health[key as keyof GroupHealth], key).toBeNull();
      else expect(health[key as keyof GroupHealth], key).toBeCloseTo(value as number, 10);
    }
  });
});

describe("return on savings on the group's accounting basis", () => {
  const cycleOn = (basis: string) => [{ id: CYCLE_ID, name: "Mzunguko", starts_on: "2026-01-01", share_price: 10000, accounting_basis: basis }];
  const fine = (id: string, amount: number) => ({ id, cycle_id: CYCLE_ID, member_id: "m1", reference: `FNI-${id}`, amount, payment_status: "unpaid" });
  // Capital 200,000; interest 5,000 received; a loan of 50,000 at 4,000 interest still owed; a fine
  // of 2,000 unpaid and one of 1,000 paid; an expense of 2,000.
  const books = {
    share_transactions: [share("s1", 200000)],
    loans: [loan("l1", 50000, "2027-01-01", { interest_amount: 4000, total_due: 54000 })],
    repayments: [{ ...row, id: "r1", loan_id: "earlier", amount: 5000, interest_amount: 5000, payment_date: "2026-03-01" }],
    fines: [fine("f1", 2000), fine("f2", 1000)],
    income_transactions: [{ ...row, id: "i1", category: "Malipo ya faini: FNI-f2", amount: 1000, transaction_date: "2026-03-01" }],
    expenses: [{ ...row, id: "e1", category: "Matumizi", amount: 2000, transaction_date: "2026-03-01" }],
  };
  it.each([
    // Cash ("Taslimu"): only what came in, 5,000 + 1,000 − 2,000 = 4,000.
    { basis: "cash", profit: 4000 },
    // Accrual: also the interest and the fine still owed, 4,000 + 4,000 + 2,000 = 10,000.
    { basis: "accrual", profit: 10000 },
  ])("$basis: $profit over the capital", ({ basis, profit }) => {
    const view = buildLedgerView(snapshotWith({ cycles: cycleOn(basis), ...books }), TODAY);
    expect(groupHealth(view, CYCLE_ID, TODAY).returnOnSavings).toBe(profit / 200000);
  });

  it("after its share-out is paid, the figures that share-out stored, whatever came later", () => {
    const view = buildLedgerView(
      snapshotWith({
        cycles: cycleOn("cash"),
        ...books,
        share_out_cycles: [{ id: "so-1", cycle_id: CYCLE_ID, distributable_surplus: 19400, status: "paid" }],
        share_out_lines: [{ id: "sl-1", share_out_cycle_id: "so-1", member_id: "m1", calculation_details: { member_capital: 194000 } }],
      }),
      TODAY,
    );
    expect(groupHealth(view, CYCLE_ID, TODAY).returnOnSavings).toBe(0.1);
  });
});
