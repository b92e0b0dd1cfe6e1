// The standard performance row that savings-group programmes collect every quarter, for one group on
// a report date. Figures are those of the cycle running on that date, counting only what was recorded
// on or before it. Amounts are whole shillings; ratios are fractions rounded to 4 places; a figure the
// group never gave, or a ratio with nothing to measure against, is null ("haijajazwa").
import { attendanceRate, countsAttendance } from "./attendance";
import { fundBalance } from "./funds";
import { groupHealth, loanPortfolio, ratio } from "./groupHealth";
import { buildLedgerView } from "./ledgerView";
import { wholeShillings } from "./money";
import { readPayload, readText, type Payload } from "./reading";
import { inCycle } from "./runningFigures";
import { cycleProfit } from "./shareOut";
import type { SnapshotRecords } from "./snapshotChanges";
import type { CycleInfo, LedgerView } from "./types";

export const PERFORMANCE_COLUMNS = [
  "group_name",
  "group_number",
  "trained_by",
  "trainer",
  "first_training_date",
  "cycle_start_date",
  "report_date",
  "members_at_cycle_start",
  "members_now",
  "women_now",
  "men_now",
  "members_attending_last_meeting",
  "dropouts_this_cycle",
  "savings_value_this_cycle",
  "loans_outstanding_number",
  "loans_outstanding_value",
  "late_loans_unpaid_balance",
  "written_off_this_cycle",
  "loan_fund_cash",
  "social_fund_cash",
  "property_at_cycle_start",
  "property_now",
  "debts",
  "interest_rate",
  "attendance_rate",
  "dropout_rate",
  "portfolio_at_risk",
  "loan_fund_utilisation",
  "return_on_savings",
  "annualised_return_on_assets",
  "average_savings_per_member",
] as const;

export type PerformanceColumn = (typeof PERFORMANCE_COLUMNS)[number];
export type PerformanceValue = number | string | null;
export type PerformanceRow = Record<PerformanceColumn, PerformanceValue>;

const DAYS_PER_YEAR = 365;
const MS_PER_DAY = 86_400_000;
const WRITTEN_OFF = "written_off";
const LEFT = "left";

// The day each dated table's rows happened: rows after the report date are left out. Attendance goes
// with its meeting; fines and settings have no day of their own and are all kept.
const DAY_FIELDS: Readonly<Record<string, string>> = {
  members: "joined_on",
  meetings: "meeting_date",
  share_transactions: "transaction_date",
  loans: "disbursed_on",
  repayments: "payment_date",
  income_transactions: "transaction_date",
  expenses: "transaction_date",
  jamii_contributions: "contribution_date",
  jamii_payouts: "payout_date",
  jamii_repayments: "payment_date",
  share_out_payouts: "payout_date",
  cash_transfers: "transfer_date",
};

function recordedBy(records: SnapshotRecords, reportDate: string): Record<string, readonly unknown[]> {
  const kept: Record<string, readonly unknown[]> = {};
  for (const [table, rows] of Object.entries(records)) {
    const field = DAY_FIELDS[table];
    kept[table] = field ? rows.filter((row) => readText(readPayload(row)[field]) <= reportDate) : rows;
  }
  return kept;
}

/** The cycle running on the report date: the latest start on or before it, else the current cycle. */
function reportedCycleId(records: SnapshotRecords, reportDate: string): string | undefined {
  let found: Payload | undefined;
  for (const cycle of (records.cycles ?? []).map(readPayload)) {
    const startsOn = readText(cycle.starts_on);
    if (startsOn <= reportDate && (!found || startsOn > readText(found.starts_on))) found = cycle;
  }
  return found ? readText(found.id) : undefined;
}

/**
 * The day each member left, from the audit row of the change that set "left" (the latest one). A
 * member marked as left without such a row is taken to have left before any cycle counted here.
 */
function leavingDays(auditLogs: readonly unknown[]): Map<string, string> {
  const days = new Map<string, string>();
  for (const entry of auditLogs.map(readPayload)) {
    const changed = readPayload(entry.new_data);
    if (readText(entry.action) !== "member.updated" || readText(changed.status) !== LEFT) continue;
    const day = readText(entry.created_at).slice(0, 10);
    const memberId = readText(entry.entity_id);
    if (day > (days.get(memberId) ?? "")) days.set(memberId, day);
  }
  return days;
}

interface Membership {
  atStart: number;
  now: number;
  women: number | null;
  men: number | null;
  dropouts: number;
}

function membership(members: readonly Payload[], leftOn: ReadonlyMap<string, string>, cycleStart: string, reportDate: string): Membership {
  let atStart = 0;
  let now = 0;
  let women = 0;
  let men = 0;
  let dropouts = 0;
  for (const member of members) {
    const joinedOn = readText(member.joined_on);
    // The day she left ("" when it is not known), or undefined while she is a member.
    const leavingDay = readText(member.status) === LEFT ? (leftOn.get(readText(member.id)) ?? "") : undefined;
    if (joinedOn <= cycleStart && (leavingDay === undefined || leavingDay >= cycleStart)) atStart += 1;
    if (leavingDay !== undefined && leavingDay >= cycleStart && leavingDay <= reportDate) dropouts += 1;
    if (joinedOn > reportDate || (leavingDay !== undefined && leavingDay <= reportDate)) continue;
    now += 1;
    const sex = readText(member.sex);
    if (sex === "female") women += 1;
    if (sex === "male") men += 1;
  }
  const sexKnown = women + men > 0;
  return { atStart, now, women: sexKnown ? women : null, men: sexKnown ? men : null, dropouts };
}

/** Present or late at the cycle's latest meeting that counts; null before its first meeting. */
function attendingLastMeeting(view: LedgerView, cycleId: string): number | null {
  let last: LedgerView["meetings"][number] | undefined;
  for (const meeting of view.meetings) {
    if (!inCycle(meeting, cycleId) || !countsAttendance(meeting)) continue;
    if (!last || meeting.date >= last.date) last = meeting;
  }
  return last ? last.present + last.late : null;
}

/** What written-off loans of the cycle still owed when they were written off. */
function writtenOff(view: LedgerView, cycleId: string): number {
  let sum = 0;
  for (const loan of view.loans) if (loan.cycleId === cycleId && loan.storedStatus === WRITTEN_OFF) sum += loan.balance;
  return sum;
}

function daysBetween(from: string, to: string): number {
  return Math.round((Date.parse(to) - Date.parse(from)) / MS_PER_DAY);
}

function fourPlaces(value: number | null): number | null {
  return value === null ? null : Math.round(value * 10_000) / 10_000;
}

const orNull = (text: string): string | null => text || null;

/**
 * The ratios, each a fraction rounded to 4 places and null when its base is 0:
 * - interest_rate: the cycle's loan interest rate in percent / 100 (10% gives 0.1);
 * - attendance_rate: members present or late / every attendance mark of the cycle's meetings;
 * - dropout_rate: dropouts_this_cycle / members_at_cycle_start;
 * - portfolio_at_risk: late_loans_unpaid_balance / loans_outstanding_value;
 * - loan_fund_utilisation: loans_outstanding_value / (loans_outstanding_value + loan_fund_cash);
 * - return_on_savings: the cycle's profit so far on the group's accounting basis / the capital the
 *   members put in this cycle (the dashboard's figure);
 * - annualised_return_on_assets: that profit / (loan_fund_cash + loans_outstanding_value +
 *   property_now) × 365 / the days from cycle_start_date to report_date.
 */
function ratios(view: LedgerView, cycle: CycleInfo, reportDate: string, figures: { dropouts: number; atStart: number; outstanding: number; late: number; loanFund: number }) {
  const { profit } = cycleProfit(view, cycle.id);
  const assets = figures.loanFund + figures.outstanding + (cycle.propertyValueNow ?? 0);
  const days = daysBetween(cycle.startsOn, reportDate);
  const returnOnAssets = ratio(profit, assets);
  return {
    interest_rate: fourPlaces(cycle.interestRate / 100),
    attendance_rate: fourPlaces(attendanceRate(view.meetings.filter((meeting) => inCycle(meeting, cycle.id)))),
    dropout_rate: fourPlaces(ratio(figures.dropouts, figures.atStart)),
    portfolio_at_risk: fourPlaces(ratio(figures.late, figures.outstanding)),
    loan_fund_utilisation: fourPlaces(ratio(figures.outstanding, figures.outstanding + figures.loanFund)),
    return_on_savings: fourPlaces(groupHealth(view, cycle.id, reportDate).returnOnSavings),
    annualised_return_on_assets: fourPlaces(returnOnAssets === null || days <= 0 ? null : (returnOnAssets * DAYS_PER_YEAR) / days),
  };
}

/**
 * One group's performance row on `reportDate` (YYYY-MM-DD) from the whole workspace's records:
 * - members_at_cycle_start / members_now: joined by that day and not gone (a member leaves on the
 *   day the change to "left" was recorded); women_now and men_now count the members now whose sex
 *   is recorded, null when nobody's is; dropouts_this_cycle: members who left from the cycle's start
 *   to the report date;
 * - members_attending_last_meeting: present or late at the cycle's latest meeting;
 * - savings_value_this_cycle: the cycle's shares and savings not reversed;
 * - loans_outstanding_*: loans still owed, at the balance the loans page shows (principal and
 *   interest), carried ones included; late_loans_unpaid_balance: those past their final due date;
 * - written_off_this_cycle: what the cycle's written-off loans still owed;
 * - loan_fund_cash / social_fund_cash: the loan fund and the Jamii fund in the box;
 * - average_savings_per_member: savings_value_this_cycle / members_now, to the nearest shilling.
 */
export function performanceRow(records: SnapshotRecords, reportDate: string): PerformanceRow {
  return performanceOfView(reportView(records, reportDate), records, reportDate);
}

/** The group's view the report reads: the cycle running on the report date, with what was recorded by then. */
export function reportView(records: SnapshotRecords, reportDate: string): LedgerView {
  return buildLedgerView({ records: recordedBy(records, reportDate) }, reportDate, reportedCycleId(records, reportDate));
}

/** The performance row from the report's view of the group (see reportView) and the whole records. */
export function performanceOfView(view: LedgerView, records: SnapshotRecords, reportDate: string): PerformanceRow {
  const members = recordedBy({ members: records.members ?? [] }, reportDate).members;
  const { organization } = view;
  const cycle = view.cycle;
  const cycleStart = cycle?.startsOn ?? reportDate;
  const people = membership(members.map(readPayload), leavingDays(records.audit_logs ?? []), cycleStart, reportDate);
  const portfolio = loanPortfolio(view, reportDate);
  const loanFund = fundBalance(view, "loan");
  const savings = view.totals.shares;
  const row: PerformanceRow = {
    group_name: organization.name,
    group_number: orNull(organization.registrationNumber),
    trained_by: orNull(organization.trainedBy),
    trainer: orNull(organization.trainerName),
    first_training_date: orNull(organization.firstTrainingOn),
    cycle_start_date: orNull(cycle?.startsOn ?? ""),
    report_date: reportDate,
    members_at_cycle_start: people.atStart,
    members_now: people.now,
    women_now: people.women,
    men_now: people.men,
    members_attending_last_meeting: cycle ? attendingLastMeeting(view, cycle.id) : null,
    dropouts_this_cycle: people.dropouts,
    savings_value_this_cycle: savings,
    loans_outstanding_number: portfolio.count,
    loans_outstanding_value: portfolio.outstanding,
    late_loans_unpaid_balance: portfolio.late,
    written_off_this_cycle: cycle ? writtenOff(view, cycle.id) : 0,
    loan_fund_cash: loanFund,
    social_fund_cash: fundBalance(view, "jamii"),
    property_at_cycle_start: cycle?.propertyValueAtStart ?? null,
    property_now: cycle?.propertyValueNow ?? null,
    debts: cycle?.outsideDebts ?? null,
    interest_rate: null,
    attendance_rate: null,
    dropout_rate: null,
    portfolio_at_risk: null,
    loan_fund_utilisation: null,
    return_on_savings: null,
    annualised_return_on_assets: null,
    average_savings_per_member: people.now > 0 ? wholeShillings(savings / people.now) : null,
  };
  if (!cycle) return row;
  return { ...row, ...ratios(view, cycle, reportDate, { dropouts: people.dropouts, atStart: people.atStart, outstanding: portfolio.outstanding, late: portfolio.late, loanFund }) };
}
