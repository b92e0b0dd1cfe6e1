// The single derived model of a workspace, seen from one saving cycle. Built from every snapshot: each
// table is read once and joined through maps keyed by id; only the cash book, the cash transactions
// and the audit list are sorted. A refresh rebuilds only the parts made from the tables it changed.
import { cashAccountSettings, defaultAccountId } from "./cashAccounts";
import { buildCashbook, cashSourceTables, cashTransactions, forEachCashMovement, reconciliationRow, type Cashbook } from "./cashbook";
import { carriedRecords } from "./carriedRecords";
import { cycleOpening, cycleScope, EVERY_CYCLE, isClosedCycle, viewedTables, type CarryRules, type CycleScope } from "./cycleScope";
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
import { isReversed, readNumber, readPayload, readText, type Payload } from "./reading";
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
import { indexBy, readTable, readTables, type LedgerTables } from "./tables";
import type { AuditEventRow, CarriedRecords, CycleOpening, FineRow, LedgerCounts, LedgerSnapshot, LedgerTotals, LedgerView, MemberRow } from "./types";
import { grownFrom, NOTHING_KEPT, type LastPart, type ViewMemo, type ViewParts } from "./viewMemo";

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
    reason: readText(rows[position].reason),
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
    interestReceived: liveSumOf(own.repayments, "interest_amount"),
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

function sameOpening(a: CycleOpening, b: CycleOpening): boolean {
  const accounts = Object.keys(a.accounts);
  return (
    a.cash === b.cash &&
    a.jamii === b.jamii &&
    accounts.length === Object.keys(b.accounts).length &&
    accounts.every((id) => Object.hasOwn(b.accounts, id) && a.accounts[id] === b.accounts[id])
  );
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

/** The list the closing of the viewed cycle would store, made once and only when asked for. */
function carriedOnClosing(tables: LedgerTables, scope: CycleScope, carry: CarryRules): () => CarriedRecords {
  let made: CarriedRecords | undefined;
  return () => {
    if (made) return made;
    if (!scope.viewsCurrent) return (made = {});
    const closed = new Set(scope.ordered.filter(isClosedCycle).map((cycle) => readText(cycle.id)));
    closed.add(scope.viewedId);
    return (made = carriedRecords(tables, closed, carry));
  };
}

/**
 * Derives every list, balance and total the screens show, for one cycle: `viewedCycleId`, or the
 * current cycle when that is missing or names no cycle. Balances of loans, fines and Jamii loans
 * count the payments of every cycle. Pure apart from the clock (today's UTC date decides which loans
 * are overdue); `today` may be given to pin it. With a `memo`, the parts of the last build of the
 * same view that were made from the same tables are taken again rather than made anew.
 */
export function buildLedgerView(snapshot: LedgerSnapshot, today: string = todayIso(), viewedCycleId?: string, memo?: ViewMemo): LedgerView {
  return buildView(snapshot, today, viewedCycleId, memo?.partsOf(`cycle ${viewedCycleId ?? ""}`) ?? NOTHING_KEPT);
}

/**
 * The whole history in one view: every cycle's rows, totals over all of them, the cash book from the
 * first cycle's opening. It takes no entries (`readOnly`); `cycle` is the current cycle. Built only
 * for what reads across cycles, such as a member's statement.
 */
export function buildHistoryView(snapshot: LedgerSnapshot, today: string = todayIso(), memo?: ViewMemo): LedgerView {
  return buildView(snapshot, today, EVERY_CYCLE, memo?.partsOf("every cycle") ?? NOTHING_KEPT);
}

/** A stored list that only grew since it was read as it is needs only its added rows read. */
function readGrownTable(value: unknown, last: LastPart<readonly Payload[]> | undefined): readonly Payload[] {
  const earlier = last?.inputs[0];
  if (!Array.isArray(value) || !Array.isArray(earlier) || last?.value !== earlier) return readTable(value);
  const rows: readonly unknown[] = value;
  const grown = grownFrom(earlier, rows);
  if (grown < 0) return readTable(value);
  for (let position = grown; position < rows.length; position += 1) if (readPayload(rows[position]) !== rows[position]) return readTable(value);
  return rows as readonly Payload[];
}

// Every part names what it is made from, so that it is made again exactly when one of those changed:
// a part reading a table or part not among its inputs would be left stale by a refresh.
function buildView(snapshot: LedgerSnapshot, today: string, viewedCycleId: string | typeof EVERY_CYCLE | undefined, parts: ViewParts): LedgerView {
  const { part, rows } = parts;
  const allTables = readTables(snapshot, (value, name) => part(`table ${name}`, [value], (last) => readGrownTable(value, last)));
  const firstOrganization = allTables.organizations[0];
  const workspaceName = readText(snapshot.workspaceName);
  const organization = part("organization", [firstOrganization, workspaceName], () => organizationInfo(firstOrganization, workspaceName));
  const scope = part("scope", [allTables.cycles, viewedCycleId], () => cycleScope(allTables.cycles, viewedCycleId));
  const cycles = part("cycles", [scope], () => scope.ordered.map(cycleInfo).reverse());
  const cycleById = (id: string) => cycles.find((candidate) => candidate.id === id) ?? null;
  const cycle = scope.viewed ? cycleById(scope.viewedId) : null;
  const accounts = part("accounts", [allTables.cash_accounts], () => activeCashAccounts(allTables.cash_accounts));
  const lookups = part(
    "lookups",
    [allTables.members, allTables.meetings, allTables.jamii_payout_reasons, allTables.loans, accounts],
    () => buildLookups(allTables, accounts),
  );

  // Balances come from every cycle's payments; what is listed and totalled is the viewed cycle's.
  const repaymentSums = part("repayment sums", [allTables.repayments], () => repaymentSumsByLoan(allTables.repayments));
  const payments = part("fine payments", [allTables.income_transactions], () => finePayments(allTables.income_transactions));
  const jamiiRepaid = part("jamii repaid", [allTables.jamii_repayments], () => jamiiRepaidByPayout(allTables.jamii_repayments));
  const loanFiguresOf = part("loan figures", [repaymentSums], () => oncePerRow((loan) => loanFigures(loan, repaymentSums)));
  const fineRowOf = part("fine rows", [payments, lookups], () => oncePerRow((fine) => fineRow(fine, payments, lookups)));
  const carry = part("carry rules", [allTables.loans, loanFiguresOf, fineRowOf, jamiiRepaid], () =>
    carryRules(allTables, { loanFiguresOf, fineRowOf, jamiiRepaid }),
  );
  const { own, listed: tables } = viewedTables(allTables, scope, carry, parts);
  const carried = carriedOnClosing(allTables, scope, carry);
  const accountKinds = part("account kinds", [accounts], () =>
    accounts.map((account) => ({ id: readText(account.id), type: readText(account.account_type) })),
  );
  // An opening that came out the same stays the same part, so the cash book built on it can grow.
  const opening = part<CycleOpening>("opening", [scope, organization.openingCash, accountKinds, ...cashSourceTables(allTables)], (last) => {
    const made = cycleOpening(
      scope,
      organization.openingCash,
      accountKinds.map((account) => account.id),
      defaultAccountId(accountKinds),
      (visit) => forEachCashMovement(allTables, scope.cycleOf, visit),
    );
    return last && sameOpening(last.value, made) ? last.value : made;
  });

  const shareTotals = part("share totals", [tables.share_transactions], () => shareTotalsByMember(tables.share_transactions));
  const loans = part("loans", [tables.loans, loanFiguresOf], () => tables.loans.map(loanFiguresOf));
  const outstanding = part("outstanding", [loans], () => loans.filter((loan) => loan.outstanding));
  const outstandingLoans = part("outstanding by member", [outstanding], () => outstandingByMember(outstanding));
  const fines = part("fines", [tables.fines, fineRowOf], () => tables.fines.map(fineRowOf));
  const attendance = part("attendance", [tables.meeting_attendance], () => attendanceByMeeting(tables.meeting_attendance));
  const cashbook = part<Cashbook>("cash book", [...cashSourceTables(own), own.cash_accounts, opening, lookups], (last) =>
    buildCashbook(own, opening, lookups, last?.value),
  );
  const payoutsById = part("payouts by id", [allTables.jamii_payouts], () => indexBy(allTables.jamii_payouts, "id"));
  const members = part("members", [tables.members, shareTotals, outstandingLoans], () =>
    tables.members.map((member) => memberRow(member, shareTotals, outstandingLoans)),
  );
  const cycleId = cycle?.id ?? "";
  // The lists the share-out reads, built once for the view and for the readiness figures.
  const shareOutInputs = {
    shares: rows("shares", tables.share_transactions, [lookups], (row) => shareRow(row, lookups)),
    loans: part("loan rows", [loans, lookups, today], () => loans.map((loan) => loanRow(loan, lookups, today))),
    fines,
    repayments: rows("repayments", tables.repayments, [lookups], (row) => repaymentRow(row, lookups)),
    cashTransactions: part("cash transactions", [tables.income_transactions, tables.expenses], () => cashTransactions(tables)),
    memberOptions: part("member options", [tables.members], () => tables.members.map(memberOption)),
    cycles,
    opening,
    totals: { loanFund: cashbook.loanFund },
  };
  const verificationInputs = [
    tables.share_transactions,
    tables.repayments,
    tables.income_transactions,
    tables.expenses,
    cycleId,
    shareOutInputs.shares,
    shareOutInputs.loans,
    fines,
    shareOutInputs.repayments,
    shareOutInputs.cashTransactions,
    shareOutInputs.memberOptions,
    cycles,
    opening,
    cashbook.loanFund,
  ];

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
    loanOptions: part("loan options", [outstanding, lookups, today], () => outstanding.map((loan) => loanOption(loan, lookups, today))),
    loanPolicyBands: part("loan bands", [tables.loan_policy_bands], () => tables.loan_policy_bands.map(policyBand)),
    shares: shareOutInputs.shares,
    loanApplications: rows("loan applications", tables.loan_applications, [lookups], (row) => loanApplicationRow(row, lookups)),
    loans: shareOutInputs.loans,
    repayments: shareOutInputs.repayments,
    fines,
    fineTypes: part("fine types", [tables.fine_types], () => tables.fine_types.map(fineTypeRow)),
    transactionCategories: part("categories", [tables.transaction_categories], () => tables.transaction_categories.map(categoryRow)),
    cashbookTemplates: part("cash book templates", [tables.cashbook_templates], () => tables.cashbook_templates.map(cashbookTemplateRow)),
    cashTransactions: shareOutInputs.cashTransactions,
    shareOuts: part("share-outs", [tables.share_out_cycles], () => tables.share_out_cycles.map(shareOutRow)),
    shareOutLines: rows("share-out lines", tables.share_out_lines, [lookups], (row) => shareOutLineRow(row, lookups)),
    shareOutVerification: part("share-out verification", verificationInputs, () => shareOutVerification(tables, cycleId, shareOutInputs)),
    meetings: part("meetings", [tables.meetings, attendance], () => tables.meetings.map((row) => meetingRow(row, attendance))),
    meetingAttendance: rows("attendance rows", tables.meeting_attendance, [lookups], (row) => meetingAttendanceRow(row, lookups)),
    jamiiReasons: part("jamii reasons", [tables.jamii_payout_reasons], () => tables.jamii_payout_reasons.map(jamiiReasonRow)),
    jamiiContributions: rows("jamii contributions", tables.jamii_contributions, [lookups], (row) => jamiiContributionRow(row, lookups)),
    jamiiPayouts: part("jamii payouts", [tables.jamii_payouts, jamiiRepaid, lookups], () =>
      tables.jamii_payouts.map((row) => jamiiPayoutRow(row, jamiiRepaid, lookups)),
    ),
    jamiiRepayments: rows("jamii repayments", tables.jamii_repayments, [payoutsById, lookups], (row) =>
      jamiiRepaymentRow(row, payoutsById, lookups),
    ),
    cashbookEntries: cashbook.entries,
    reconciliations: part("reconciliations", [tables.reconciliations, lookups], () =>
      tables.reconciliations.map((row) => reconciliationRow(row, lookups.activeAccountNames)),
    ),
    totals: part(
      "totals",
      [
        own.jamii_contributions,
        own.jamii_payouts,
        own.jamii_repayments,
        own.repayments,
        own.income_transactions,
        own.expenses,
        tables.jamii_payouts,
        members,
        shareTotals,
        outstandingLoans,
        fines,
        cashbook,
        opening,
        jamiiRepaid,
      ],
      () =>
        ledgerTotals({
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
    ),
    counts: part("counts", [...Object.values(tables), outstanding], () => ledgerCounts(tables, outstanding.length)),
    allCashAccounts: part("all cash accounts", [allTables.cash_accounts], () => cashAccountSettings(allTables.cash_accounts)),
    cashAccounts: part("cash accounts", [accounts, cashbook], () =>
      accounts.map((account) => ({
        id: readText(account.id),
        name: readText(account.name),
        type: readText(account.account_type),
        balance: cashbook.accountBalances.get(readText(account.id)) ?? 0,
      })),
    ),
    auditEvents: part("audit events", [tables.audit_logs], () => latestAuditEvents(tables.audit_logs)),
    get carriedRecords() {
      return carried();
    },
  };
}
