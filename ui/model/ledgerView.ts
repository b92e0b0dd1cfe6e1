// The single derived model of a workspace, seen from one saving cycle. Rebuilt in full from every
// snapshot: each table is read once and joined through maps keyed by id; only the cash book, the cash
// transactions and the audit list are sorted.
import { cashAccountSettings } from "./cashAccounts";
import { buildCashbook, cashTransactions, forEachCashMovement, reconciliationRow } from "./cashbook";
import { cycleOpening, cycleScope, EVERY_CYCLE, viewedTables, type CarryRules } from "./cycleScope";
import { finePayments, fineRow, isFineOwed } from "./fines";
import { todayIso } from "./format";
import {
  isInterestFreeLoan,
  jamiiContributionRow,
  jamiiLoanBalance,
  jamiiPayoutRow,
  jamiiRepaidByPayout,
  jamiiRepaymentRow,
} from "./jamii";
import {
  loanApplicationRow,
  loanFigures,
  loanOption,
  loanRow,
  mayBeDisbursed,
  repaymentRow,
  repaymentSumsByLoan,
  type LoanFigures,
} from "./loans";
import { buildLookups } from "./lookups";
import { attendanceByMeeting, meetingAttendanceRow, meetingRow } from "./meetings";
import { ACTIVE_MEMBER_LABEL, memberOption, memberRow } from "./members";
import { isReversed, readNumber, readText, type Payload } from "./reading";
import {
  activeCashAccounts,
  cashbookTemplateRow,
  categoryRow,
  cycleInfo,
  fineTypeRow,
  jamiiReasonRow,
  organizationInfo,
  policyBand,
} from "./settingsRows";
import { shareOutLineRow, shareOutRow, shareRow, shareTotalsByMember } from "./shareRecords";
import { shareOutVerification } from "./shareOutVerification";
import { indexBy, readTables, type LedgerTables } from "./tables";
import type { AuditEventRow, FineRow, LedgerCounts, LedgerSnapshot, LedgerTotals, LedgerView, MemberRow } from "./types";

const AUDIT_EVENTS_SHOWN = 8;

/** The sum over the rows that are not reversed. */
function liveSumOf(rows: readonly Payload[], field: string): number {
  let sum = 0;
  for (const row of rows) {
    if (!isReversed(row)) sum += readNumber(row[field]);
  }
  return sum;
}

function sumValues(values: Iterable<number>): number {
  let sum = 0;
  for (const value of values) sum += value;
  return sum;
}

/** Outstanding balance per member over the loans still owed. */
function outstandingByMember(outstanding: readonly LoanFigures[]): Map<string, number> {
  const byMember = new Map<string, number>();
  for (const loan of outstanding) byMember.set(loan.memberId, (byMember.get(loan.memberId) ?? 0) + loan.balance);
  return byMember;
}

/**
 * The newest audit events; ties keep snapshot order. Only positions are kept while scanning, so a long
 * log costs no event object beyond the few shown.
 */
function latestAuditEvents(rows: readonly Payload[]): AuditEventRow[] {
  const latest: { position: number; createdAt: string }[] = [];
  rows.forEach((row, position) => {
    const createdAt = readText(row.created_at);
    let slot = latest.length;
    while (slot > 0 && latest[slot - 1].createdAt < createdAt) slot -= 1;
    if (slot < AUDIT_EVENTS_SHOWN) {
      latest.splice(slot, 0, { position, createdAt });
      if (latest.length > AUDIT_EVENTS_SHOWN) latest.pop();
    }
  });
  return latest.map(({ position, createdAt }) => ({
    id: readText(rows[position].id),
    action: readText(rows[position].action),
    entityType: readText(rows[position].entity_type),
    createdAt,
  }));
}

/** Reversed rows stay listed but are counted nowhere. */
function liveCount(rows: readonly Payload[]): number {
  let count = 0;
  for (const row of rows) if (!isReversed(row)) count += 1;
  return count;
}

function ledgerCounts(tables: LedgerTables, outstandingLoans: number): LedgerCounts {
  return {
    meetings: liveCount(tables.meetings),
    shares: liveCount(tables.share_transactions),
    loanApplications: liveCount(tables.loan_applications),
    loans: outstandingLoans,
    repayments: liveCount(tables.repayments),
    fines: liveCount(tables.fines),
    income: liveCount(tables.income_transactions),
    expenses: liveCount(tables.expenses),
    shareOuts: tables.share_out_cycles.length,
    auditEvents: tables.audit_logs.length,
    jamiiContributions: liveCount(tables.jamii_contributions),
    jamiiPayouts: liveCount(tables.jamii_payouts),
    jamiiRepayments: liveCount(tables.jamii_repayments),
    reconciliations: liveCount(tables.reconciliations),
  };
}

interface TotalsInput {
  /** Money moved in the viewed cycle is summed over its own rows; what is owed, over the rows listed. */
  own: LedgerTables;
  listed: LedgerTables;
  members: readonly MemberRow[];
  shareTotals: ReadonlyMap<string, number>;
  outstandingLoans: ReadonlyMap<string, number>;
  fineBalances: number;
  cashPosition: number;
  loanFund: number;
  /** The Jamii money the cycle started with. */
  openingJamii: number;
  jamiiRepaid: ReadonlyMap<string, number>;
}

function ledgerTotals(input: TotalsInput): LedgerTotals {
  const { own, listed, members, shareTotals, outstandingLoans, fineBalances, cashPosition, loanFund, openingJamii, jamiiRepaid } = input;
  const jamiiCollected = liveSumOf(own.jamii_contributions, "amount");
  const jamiiPaidOut = liveSumOf(own.jamii_payouts, "amount");
  const jamiiRepayments = liveSumOf(own.jamii_repayments, "amount");
  let jamiiLoansOutstanding = 0;
  for (const payout of listed.jamii_payouts) {
    if (isInterestFreeLoan(payout)) jamiiLoansOutstanding += jamiiLoanBalance(payout, jamiiRepaid);
  }
  return {
    activeMembers: members.filter((member) => member.status === ACTIVE_MEMBER_LABEL).length,
    totalMembers: members.length,
    shares: sumValues(shareTotals.values()),
    outstandingLoans: sumValues(outstandingLoans.values()),
    repayments: liveSumOf(own.repayments, "amount"),
    finesDue: fineBalances,
    cashPosition,
    loanFund,
    income: liveSumOf(own.income_transactions, "amount"),
    expenses: liveSumOf(own.expenses, "amount"),
    jamiiCollected,
    jamiiPaidOut,
    jamiiRepayments,
    jamiiBalance: openingJamii + jamiiCollected - jamiiPaidOut + jamiiRepayments,
    jamiiLoansOutstanding,
  };
}

/** `make` runs once per row: loans and fines are asked about before they are listed. */
function oncePerRow<T>(make: (row: Payload) => T): (row: Payload) => T {
  const made = new Map<Payload, T>();
  return (row) => {
    let value = made.get(row);
    if (value === undefined) made.set(row, (value = make(row)));
    return value;
  };
}

interface Debts {
  loanFiguresOf: (loan: Payload) => LoanFigures;
  fineRowOf: (fine: Payload) => FineRow;
  jamiiRepaid: ReadonlyMap<string, number>;
}

/** What makes a row of another cycle still owed, or an application still waiting, for the current cycle. */
function carryRules(tables: LedgerTables, debts: Debts): CarryRules {
  const disbursedApplications = new Set<string>();
  for (const loan of tables.loans) disbursedApplications.add(readText(loan.application_id));
  return {
    loanOwed: (loan) => debts.loanFiguresOf(loan).outstanding,
    fineOwed: (fine) => isFineOwed(debts.fineRowOf(fine)),
    jamiiLoanOwed: (payout) => jamiiLoanBalance(payout, debts.jamiiRepaid) > 0,
    applicationPending: (application) =>
      mayBeDisbursed(readText(application.status)) && !disbursedApplications.has(readText(application.id)),
  };
}

/**
 * Derives every list, balance and total the screens show, for one cycle: `viewedCycleId`, or the
 * current cycle when that is missing or names no cycle. Balances of loans, fines and Jamii loans
 * count the payments of every cycle. Pure apart from the clock (today's UTC date decides which loans
 * are overdue); `today` may be given to pin it.
 */
export function buildLedgerView(snapshot: LedgerSnapshot, today: string = todayIso(), viewedCycleId?: string): LedgerView {
  return buildView(snapshot, today, viewedCycleId);
}

/**
 * The whole history in one view: every cycle's rows, totals over all of them, the cash book from the
 * first cycle's opening. It takes no entries (`readOnly`); `cycle` is the current cycle. Built only
 * for what reads across cycles, such as a member's statement.
 */
export function buildHistoryView(snapshot: LedgerSnapshot, today: string = todayIso()): LedgerView {
  return buildView(snapshot, today, EVERY_CYCLE);
}

function buildView(snapshot: LedgerSnapshot, today: string, viewedCycleId: string | typeof EVERY_CYCLE | undefined): LedgerView {
  const allTables = readTables(snapshot);
  const organization = organizationInfo(allTables.organizations[0], readText(snapshot.workspaceName));
  const scope = cycleScope(allTables.cycles, viewedCycleId);
  const cycles = scope.ordered.map(cycleInfo).reverse();
  const cycleById = (id: string) => cycles.find((candidate) => candidate.id === id) ?? null;
  const cycle = scope.viewed ? cycleById(scope.viewedId) : null;
  const accounts = activeCashAccounts(allTables.cash_accounts);
  const lookups = buildLookups(allTables, accounts);

  // Balances come from every cycle's payments; what is listed and totalled is the viewed cycle's.
  const repaymentSums = repaymentSumsByLoan(allTables.repayments);
  const payments = finePayments(allTables.income_transactions);
  const jamiiRepaid = jamiiRepaidByPayout(allTables.jamii_repayments);
  const loanFiguresOf = oncePerRow((loan) => loanFigures(loan, repaymentSums));
  const fineRowOf = oncePerRow((fine) => fineRow(fine, payments, lookups));
  const { own, listed: tables } = viewedTables(allTables, scope, carryRules(allTables, { loanFiguresOf, fineRowOf, jamiiRepaid }));
  const opening = cycleOpening(scope, organization.openingCash, accounts.map((account) => readText(account.id)), (visit) =>
    forEachCashMovement(allTables, scope.cycleOf, visit),
  );

  const shareTotals = shareTotalsByMember(tables.share_transactions);
  const loans = tables.loans.map(loanFiguresOf);
  const outstanding = loans.filter((loan) => loan.outstanding);
  const outstandingLoans = outstandingByMember(outstanding);
  const fines = tables.fines.map(fineRowOf);
  const attendance = attendanceByMeeting(tables.meeting_attendance);
  const cashbook = buildCashbook(own, opening, lookups);
  const payoutsById = indexBy(allTables.jamii_payouts, "id");
  const members = tables.members.map((member) => memberRow(member, shareTotals, outstandingLoans));
  const cycleId = cycle?.id ?? "";
  // The lists the share-out reads, built once for the view and for the readiness figures.
  const shareOutInputs = {
    shares: tables.share_transactions.map((row) => shareRow(row, lookups)),
    loans: loans.map((loan) => loanRow(loan, lookups, today)),
    fines,
    repayments: tables.repayments.map((row) => repaymentRow(row, lookups)),
    cashTransactions: cashTransactions(tables),
    memberOptions: tables.members.map(memberOption),
    cycles,
    totals: { loanFund: cashbook.loanFund },
  };

  return {
    organization,
    cycle,
    cycles,
    currentCycle: scope.current ? cycleById(scope.currentId) : null,
    readOnly: !scope.viewsCurrent,
    opening,
    user: snapshot.user ?? null,
    members,
    memberOptions: shareOutInputs.memberOptions,
    loanOptions: outstanding.map((loan) => loanOption(loan, lookups, today)),
    loanPolicyBands: tables.loan_policy_bands.map(policyBand),
    shares: shareOutInputs.shares,
    loanApplications: tables.loan_applications.map((row) => loanApplicationRow(row, lookups)),
    loans: shareOutInputs.loans,
    repayments: shareOutInputs.repayments,
    fines,
    fineTypes: tables.fine_types.map(fineTypeRow),
    transactionCategories: tables.transaction_categories.map(categoryRow),
    cashbookTemplates: tables.cashbook_templates.map(cashbookTemplateRow),
    cashTransactions: shareOutInputs.cashTransactions,
    shareOuts: tables.share_out_cycles.map(shareOutRow),
    shareOutLines: tables.share_out_lines.map((row) => shareOutLineRow(row, lookups)),
    shareOutVerification: shareOutVerification(tables, cycleId, shareOutInputs),
    meetings: tables.meetings.map((row) => meetingRow(row, attendance)),
    meetingAttendance: tables.meeting_attendance.map((row) => meetingAttendanceRow(row, lookups)),
    jamiiReasons: tables.jamii_payout_reasons.map(jamiiReasonRow),
    jamiiContributions: tables.jamii_contributions.map((row) => jamiiContributionRow(row, lookups)),
    jamiiPayouts: tables.jamii_payouts.map((row) => jamiiPayoutRow(row, jamiiRepaid, lookups)),
    jamiiRepayments: tables.jamii_repayments.map((row) => jamiiRepaymentRow(row, payoutsById, lookups)),
    cashbookEntries: cashbook.entries,
    reconciliations: tables.reconciliations.map((row) => reconciliationRow(row, lookups.activeAccountNames)),
    totals: ledgerTotals({
      own,
      listed: tables,
      members,
      shareTotals,
      outstandingLoans,
      fineBalances: fines.reduce((sum, fine) => (isFineOwed(fine) ? sum + fine.balance : sum), 0),
      cashPosition: cashbook.cashPosition,
      loanFund: cashbook.loanFund,
      openingJamii: opening.jamii,
      jamiiRepaid,
    }),
    counts: ledgerCounts(tables, outstanding.length),
    allCashAccounts: cashAccountSettings(allTables.cash_accounts),
    cashAccounts: accounts.map((account) => ({
      id: readText(account.id),
      name: readText(account.name),
      type: readText(account.account_type),
      balance: cashbook.accountBalances.get(readText(account.id)) ?? 0,
    })),
    auditEvents: latestAuditEvents(tables.audit_logs),
  };
}
