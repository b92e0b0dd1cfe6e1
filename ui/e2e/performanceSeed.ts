// A group with known figures for the performance report, and what each column must say of it.
import type { Page } from "@playwright/test";
import type { PerformanceRow } from "../model/performanceReport";
import { invoke, type StoredRow } from "./fixtures";
import { UMOJA } from "./foundationHelpers";

export const REPORT_DATE = "2026-06-30";

// The quarter to 30 June 2026 of a cycle started on 1 January (180 days): what each column must say.
export const EXPECTED: PerformanceRow = {
  group_name: UMOJA.organizationName,
  group_number: "TZ-UMJ-12",
  trained_by: "CARE Tanzania",
  trainer: "Neema Joseph",
  first_training_date: "2025-11-10",
  cycle_start_date: "2026-01-01",
  report_date: REPORT_DATE,
  members_at_cycle_start: 4,
  members_now: 4,
  women_now: 2,
  men_now: 2,
  members_attending_last_meeting: 3,
  dropouts_this_cycle: 1,
  savings_value_this_cycle: 200000,
  loans_outstanding_number: 2,
  loans_outstanding_value: 68000,
  late_loans_unpaid_balance: 35000,
  written_off_this_cycle: 20000,
  // 200,000 in − 100,000 lent + 22,000 repaid + 1,000 income − 2,000 spent
  loan_fund_cash: 121000,
  social_fund_cash: 10000,
  property_at_cycle_start: 50000,
  property_now: 80000,
  debts: 20000,
  interest_rate: 0.1,
  attendance_rate: 0.75,
  dropout_rate: 0.25,
  portfolio_at_risk: 0.5147,
  loan_fund_utilisation: 0.3598,
  return_on_savings: 0.02,
  // 4,000 / (121,000 + 68,000 + 80,000) × 365 / 180
  annualised_return_on_assets: 0.0302,
  average_savings_per_member: 50000,
};

/** The group, written through the host's table command as the data client writes it. */
export async function seedGroup(page: Page): Promise<void> {
  await invoke(page, "desktop_create_workspace", { ...UMOJA });
  const { records } = await invoke<{ records: Record<string, StoredRow[]> }>(page, "desktop_snapshot");
  const org = String(records.organizations[0].id);
  const cycle = String(records.cycles[0].id);
  const account = String(records.cash_accounts[0].id);
  const mutate = (table: string, action: string, payload: unknown, filters: unknown[] = []) =>
    invoke(page, "desktop_mutate", { request: { table, action, payload, filters, select: false, single: false } });
  const insert = (table: string, rows: StoredRow[]) => mutate(table, "insert", rows.map((row) => ({ organization_id: org, ...row })));
  const money = { cycle_id: cycle, cash_account_id: account, status: "posted" };
  const member = (id: string, joinedOn: string, status: string, sex: string) => ({ id, member_no: id.toUpperCase(), full_name: `Mwanachama ${id}`, joined_on: joinedOn, status, sex });
  const marks = (meetingId: string, statuses: [string, string][]) =>
    statuses.map(([memberId, status]) => ({ meeting_id: meetingId, member_id: memberId, attendance_status: status, status: "posted" }));

  await mutate(
    "organizations",
    "update",
    { opening_cash: 0, registration_number: "TZ-UMJ-12", trained_by: "CARE Tanzania", trainer_name: "Neema Joseph", first_training_on: "2025-11-10" },
    [{ column: "id", operator: "eq", value: org }],
  );
  await mutate(
    "cycles",
    "update",
    { starts_on: "2026-01-01", default_interest_rate: 10, accounting_basis: "cash", property_value_at_start: 50000, property_value_now: 80000, outside_debts: 20000 },
    [{ column: "id", operator: "eq", value: cycle }],
  );
  await insert("members", [
    member("m1", "2025-12-01", "active", "female"),
    member("m2", "2025-12-01", "active", "female"),
    member("m3", "2025-12-01", "active", "male"),
    member("m4", "2025-12-01", "left", "female"),
    member("m5", "2026-02-01", "active", "male"),
  ]);
  await insert("audit_logs", [
    { id: "left-m4", action: "member.updated", entity_type: "members", entity_id: "m4", new_data: { status: "left" }, created_at: "2026-03-10T08:00:00.000Z" },
  ]);
  await insert("meetings", [
    { id: "mt1", cycle_id: cycle, reference: "MKT-1", meeting_date: "2026-02-01", status: "posted" },
    { id: "mt2", cycle_id: cycle, reference: "MKT-2", meeting_date: "2026-05-01", status: "posted" },
  ]);
  await insert("meeting_attendance", [
    ...marks("mt1", [["m1", "present"], ["m2", "present"], ["m3", "late"], ["m4", "absent"]]),
    ...marks("mt2", [["m1", "present"], ["m2", "absent"], ["m3", "present"], ["m5", "late"]]),
  ]);
  await insert("share_transactions", [
    { ...money, id: "s1", reference: "HSA-1", member_id: "m1", kind: "shares", amount: 100000, transaction_date: "2026-02-01" },
    { ...money, id: "s2", reference: "AKB-1", member_id: "m2", kind: "savings", amount: 60000, transaction_date: "2026-02-01" },
    { ...money, id: "s3", reference: "HSA-2", member_id: "m3", kind: "shares", amount: 40000, transaction_date: "2026-05-01" },
    // After the report date: left out.
    { ...money, id: "s4", reference: "HSA-3", member_id: "m1", kind: "shares", amount: 30000, transaction_date: "2026-07-02" },
  ]);
  const loan = (id: string, memberId: string, principal: number, interest: number, disbursedOn: string, dueOn: string, status = "active") => ({
    ...money,
    id,
    reference: `MKP-${id}`,
    member_id: memberId,
    principal,
    interest_amount: interest,
    total_due: principal + interest,
    interest_rate: 10,
    disbursed_on: disbursedOn,
    due_on: dueOn,
    status,
  });
  await insert("loans", [
    loan("l1", "m1", 50000, 5000, "2026-02-10", "2026-05-10"),
    loan("l2", "m2", 30000, 3000, "2026-03-01", "2026-09-01"),
    loan("l3", "m3", 20000, 2000, "2026-02-15", "2026-04-15", "written_off"),
  ]);
  await insert("repayments", [
    { ...money, id: "r1", reference: "MRJ-1", loan_id: "l1", member_id: "m1", amount: 20000, principal_amount: 15000, interest_amount: 5000, payment_date: "2026-04-01" },
    { ...money, id: "r3", reference: "MRJ-3", loan_id: "l3", member_id: "m3", amount: 2000, principal_amount: 2000, interest_amount: 0, payment_date: "2026-03-15" },
  ]);
  await insert("jamii_contributions", [
    { ...money, id: "j1", reference: "JAM-1", member_id: "m1", amount: 5000, contribution_date: "2026-02-01" },
    { ...money, id: "j2", reference: "JAM-2", member_id: "m2", amount: 5000, contribution_date: "2026-05-01" },
  ]);
  await insert("income_transactions", [{ ...money, id: "i1", reference: "MAP-1", category: "Mapato mengine", amount: 1000, transaction_date: "2026-03-05" }]);
  await insert("expenses", [{ ...money, id: "e1", reference: "MTM-1", category: "Matumizi ya uendeshaji", amount: 2000, transaction_date: "2026-03-10" }]);
}
