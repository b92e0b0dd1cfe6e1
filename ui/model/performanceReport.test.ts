import { describe, expect, it } from "vitest";
import { PERFORMANCE_COLUMNS, performanceRow, type PerformanceRow } from "./performanceReport";
import { CYCLE_ID, ORG_ID, snapshotWith } from "./testing/snapshots";

const REPORT_DATE = "2026-03-31";
const inCycle = { cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };

const member = (id: string, joinedOn: string, status: string, sex?: string) => ({ id, member_no: id.toUpperCase(), full_name: `Mwanachama ${id}`, joined_on: joinedOn, status, sex });
const share = (id: string, memberId: string, kind: string, amount: number, date: string, status = "posted") => ({
  ...inCycle,
  id,
  member_id: memberId,
  kind,
  amount,
  transaction_date: date,
  status,
});
const loan = (id: string, memberId: string, principal: number, interest: number, disbursedOn: string, dueOn: string, status = "active") => ({
  ...inCycle,
  id,
  member_id: memberId,
  principal,
  interest_amount: interest,
  total_due: principal + interest,
  disbursed_on: disbursedOn,
  due_on: dueOn,
  status,
});
const repayment = (id: string, loanId: string, principal: number, interest: number, date: string) => ({
  ...inCycle,
  id,
  loan_id: loanId,
  amount: principal + interest,
  principal_amount: principal,
  interest_amount: interest,
  payment_date: date,
});
const meeting = (id: string, date: string) => ({ id, cycle_id: CYCLE_ID, meeting_date: date, status: "posted" });
const marks = (meetingId: string, statuses: string[]) =>
  statuses.map((status, index) => ({ meeting_id: meetingId, member_id: `x${index}`, attendance_status: status }));
const leftOn = (memberId: string, day: string) => ({
  id: `audit-${memberId}`,
  action: "member.updated",
  entity_type: "members",
  entity_id: memberId,
  new_data: { status: "left" },
  created_at: `${day}T09:00:00+00:00`,
});
const recordsOf = (tables: Record<string, unknown[]>) => snapshotWith(tables).records as Record<string, unknown[]>;

// A quarter of a group that filled in every optional field; what happens after 31 March is left out.
const fullQuarter = recordsOf({
  organizations: [
    { id: ORG_ID, name: "Upendo VICOBA", registration_number: "TZ-77", trained_by: "CARE Tanzania", trainer_name: "Neema Joseph", first_training_on: "2025-11-10", opening_cash: 0 },
  ],
  cycles: [{ id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01", share_price: 10000, default_interest_rate: 10, property_value_at_start: 50000, property_value_now: 80000, outside_debts: 20000 }],
  members: [
    member("m1", "2025-12-01", "active", "female"),
    member("m2", "2025-12-01", "active", "female"),
    member("m3", "2025-12-01", "active", "male"),
    member("m4", "2025-12-01", "left"),
    member("m5", "2025-06-01", "left", "female"),
    member("m6", "2026-02-01", "suspended", "male"),
    member("m7", "2026-04-15", "active", "female"),
  ],
  audit_logs: [leftOn("m4", "2026-02-10")],
  meetings: [meeting("a", "2026-02-01"), meeting("b", "2026-03-01"), meeting("c", "2026-04-05")],
  meeting_attendance: [...marks("a", ["present", "present", "late", "absent"]), ...marks("b", ["present", "absent", "absent", "excused"]), ...marks("c", ["present"])],
  share_transactions: [
    share("s1", "m1", "shares", 100000, "2026-02-01"),
    share("s2", "m2", "savings", 60000, "2026-03-01"),
    share("s3", "m3", "shares", 40000, "2026-03-01", "reversed"),
    share("s4", "m1", "shares", 50000, "2026-04-10"),
  ],
  loans: [
    loan("l1", "m1", 50000, 5000, "2026-01-15", "2026-03-15"),
    loan("l2", "m2", 30000, 3000, "2026-02-15", "2026-05-15"),
    loan("l3", "m3", 20000, 2000, "2026-01-20", "2026-02-20", "written_off"),
    loan("l4", "m1", 10000, 1000, "2026-04-02", "2026-06-02"),
  ],
  repayments: [repayment("r1", "l1", 15000, 5000, "2026-03-01"), repayment("r3", "l3", 2000, 0, "2026-02-01")],
  jamii_contributions: [
    { ...inCycle, id: "j1", member_id: "m1", amount: 5000, contribution_date: "2026-02-01" },
    { ...inCycle, id: "j2", member_id: "m2", amount: 5000, contribution_date: "2026-03-01" },
  ],
  income_transactions: [{ ...inCycle, id: "i1", category: "Mapato", amount: 1000, transaction_date: "2026-03-05" }],
  expenses: [
    { ...inCycle, id: "e1", category: "Matumizi", amount: 2000, transaction_date: "2026-03-10" },
    { ...inCycle, id: "e2", category: "Matumizi", amount: 9999, transaction_date: "2026-04-01" },
  ],
});

describe("the performance row", () => {
  it("names its 31 columns in the agreed order, the row's keys following them", () => {
    expect(PERFORMANCE_COLUMNS).toHaveLength(31);
    expect(Object.keys(performanceRow(fullQuarter, REPORT_DATE))).toEqual([...PERFORMANCE_COLUMNS]);
  });

  it("a quarter with late loans, a write-off, a dropout and every optional field", () => {
    const expected: PerformanceRow = {
      group_name: "Upendo VICOBA",
      group_number: "TZ-77",
      trained_by: "CARE Tanzania",
      trainer: "Neema Joseph",
      first_training_date: "2025-11-10",
      cycle_start_date: "2026-01-01",
      report_date: REPORT_DATE,
      // m1–m4 (m5 left before, with no day recorded; m6 joined later)
      members_at_cycle_start: 4,
      // m1, m2, m3 and the suspended m6; m4 left on 10 February; m7 joins after the report date
      members_now: 4,
      women_now: 2,
      men_now: 2,
      // meeting b: one present
      members_attending_last_meeting: 1,
      dropouts_this_cycle: 1,
      // 100,000 + 60,000; the reversed and the April entries are out
      savings_value_this_cycle: 160000,
      loans_outstanding_number: 2,
      // l1 55,000 − 20,000 repaid, and l2 33,000
      loans_outstanding_value: 68000,
      // l1, due 15 March
      late_loans_unpaid_balance: 35000,
      // l3 22,000 − 2,000 repaid
      written_off_this_cycle: 20000,
      // 160,000 in − 100,000 lent + 22,000 repaid + 1,000 income − 2,000 spent
      loan_fund_cash: 81000,
      social_fund_cash: 10000,
      property_at_cycle_start: 50000,
      property_now: 80000,
      debts: 20000,
      interest_rate: 0.1,
      // (3 + 1) attended of 7 marks
      attendance_rate: 0.5714,
      dropout_rate: 0.25,
      // 35,000 / 68,000
      portfolio_at_risk: 0.5147,
      // 68,000 / (68,000 + 81,000)
      loan_fund_utilisation: 0.4564,
      // profit 5,000 interest + 1,000 income − 2,000 expenses = 4,000, over 160,000
      return_on_savings: 0.025,
      // 4,000 / (81,000 + 68,000 + 80,000) × 365 / 89 days
      annualised_return_on_assets: 0.0716,
      average_savings_per_member: 40000,
    };
    expect(performanceRow(fullQuarter, REPORT_DATE)).toEqual(expected);
  });

  const cases: { name: string; records: Record<string, unknown[]>; reportDate?: string; expected: Partial<PerformanceRow> }[] = [
    {
      name: "a group with no loans and no optional field: nothing filled in, ratios without a base empty",
      records: recordsOf({
        members: [member("m1", "2025-12-01", "active"), member("m2", "2026-01-01", "active")],
        share_transactions: [share("s1", "m1", "shares", 100000, "2026-02-01"), share("s2", "m2", "shares", 20001, "2026-02-01")],
      }),
      expected: {
        group_number: null,
        trained_by: null,
        trainer: null,
        first_training_date: null,
        members_at_cycle_start: 2,
        women_now: null,
        men_now: null,
        members_attending_last_meeting: null,
        loans_outstanding_number: 0,
        loans_outstanding_value: 0,
        late_loans_unpaid_balance: 0,
        written_off_this_cycle: 0,
        loan_fund_cash: 120001,
        property_at_cycle_start: null,
        property_now: null,
        debts: null,
        interest_rate: 0,
        attendance_rate: null,
        dropout_rate: 0,
        portfolio_at_risk: null,
        loan_fund_utilisation: 0,
        return_on_savings: 0,
        annualised_return_on_assets: 0,
        // 120,001 / 2 to the nearest shilling
        average_savings_per_member: 60001,
      },
    },
    {
      name: "a new group with no member, entry or fund: every ratio empty",
      records: recordsOf({ cycles: [{ id: CYCLE_ID, name: "Mzunguko", starts_on: REPORT_DATE }] }),
      expected: {
        members_now: 0,
        savings_value_this_cycle: 0,
        loan_fund_cash: 0,
        dropout_rate: null,
        loan_fund_utilisation: null,
        return_on_savings: null,
        annualised_return_on_assets: null,
        average_savings_per_member: null,
      },
    },
    {
      name: "a report date in an earlier cycle reads that cycle as it stood then",
      reportDate: "2025-12-31",
      records: recordsOf({
        cycles: [
          { id: "cycle-0", name: "Mzunguko 2025", starts_on: "2025-01-01", status: "closed", property_value_now: 30000 },
          { id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01" },
        ],
        members: [member("m1", "2025-01-01", "active", "female")],
        share_transactions: [share("s0", "m1", "shares", 70000, "2025-06-01", "posted"), share("s1", "m1", "shares", 100000, "2026-02-01")].map((row, index) =>
          index === 0 ? { ...row, cycle_id: "cycle-0" } : row,
        ),
        loans: [{ ...loan("l0", "m1", 40000, 4000, "2025-03-01", "2025-09-01"), cycle_id: "cycle-0" }],
      }),
      expected: {
        cycle_start_date: "2025-01-01",
        report_date: "2025-12-31",
        women_now: 1,
        men_now: 0,
        savings_value_this_cycle: 70000,
        loans_outstanding_value: 44000,
        late_loans_unpaid_balance: 44000,
        portfolio_at_risk: 1,
        loan_fund_cash: 30000,
        property_now: 30000,
      },
    },
  ];

  it.each(cases)("$name", ({ records, reportDate, expected }) => {
    expect(performanceRow(records, reportDate ?? REPORT_DATE)).toMatchObject(expected);
  });
});
