// Which rows a view of one saving cycle holds. Entries belong to the cycle they name; a cycle that
// takes new entries also carries what is still owed from earlier cycles, because a debt outlives the
// cycle it was made in. Members, the other settings and the audit trail belong to no cycle.
import { finePaymentTarget } from "./fines";
import { isReversed, readNumber, readPayload, readText, type Payload } from "./reading";
import type { LedgerTables, TableName } from "./tables";
import type { CycleOpening } from "./types";
import { NOTHING_KEPT, type ViewParts } from "./viewMemo";

export const CLOSED_CYCLE = "closed";

/**
 * Tables whose rows name their cycle in `cycle_id`. Loan bands are the cycle's own rules: the closing
 * copies them into the next cycle, so each cycle lists only its own.
 */
export const CYCLE_KEYED: readonly TableName[] = [
  "loan_policy_bands",
  "share_transactions",
  "loan_applications",
  "loans",
  "repayments",
  "fines",
  "meetings",
  "income_transactions",
  "expenses",
  "jamii_contributions",
  "jamii_payouts",
  "jamii_repayments",
  "share_out_cycles",
  "share_out_payouts",
  "cash_transfers",
];

/** Asks for the whole history at once: every cycle's rows in one view, which takes no entries. */
export const EVERY_CYCLE = null;

export interface CycleScope {
  /** Every cycle, oldest start first; cycles starting on one day keep the order they were made in. */
  ordered: readonly Payload[];
  current: Payload | undefined;
  /** The current cycle when the whole history is viewed. */
  viewed: Payload | undefined;
  currentId: string;
  viewedId: string;
  /** The viewed cycle takes new entries: it also carries the debts of the other cycles. */
  viewsCurrent: boolean;
  /** Every cycle's rows are viewed together, from the first cycle's opening. */
  viewsAll: boolean;
  /** The cycle a row of a `cycle_id` table belongs to: the one it names, else the current one. */
  cycleOf(row: Payload): string;
}

export function isClosedCycle(cycle: Payload): boolean {
  return readText(cycle.status) === CLOSED_CYCLE;
}

/** Stable by start date; a cycle without one sorts first. */
function cyclesInOrder(cycles: readonly Payload[]): Payload[] {
  return cycles
    .map((cycle, position) => ({ cycle, position, startsOn: readText(cycle.starts_on) }))
    .sort((a, b) => (a.startsOn < b.startsOn ? -1 : a.startsOn > b.startsOn ? 1 : a.position - b.position))
    .map(({ cycle }) => cycle);
}

/**
 * The cycle new entries go to: the latest start among the cycles not closed (of one start date, the
 * one made first); when every cycle is closed, the latest start of all.
 */
export function currentCycleOf(ordered: readonly Payload[]): Payload | undefined {
  const open = ordered.filter((cycle) => !isClosedCycle(cycle));
  const candidates = open.length > 0 ? open : ordered;
  let current: Payload | undefined;
  for (const cycle of candidates) {
    if (!current || readText(cycle.starts_on) > readText(current.starts_on)) current = cycle;
  }
  return current;
}

/** A missing or unknown `viewedCycleId` views the current cycle; `EVERY_CYCLE` views them all. */
export function cycleScope(cycles: readonly Payload[], viewedCycleId?: string | typeof EVERY_CYCLE): CycleScope {
  const ordered = cyclesInOrder(cycles);
  const current = currentCycleOf(ordered);
  const currentId = readText(current?.id);
  const known = new Set(ordered.map((cycle) => readText(cycle.id)));
  const viewsAll = viewedCycleId === EVERY_CYCLE;
  const viewed = (viewedCycleId && ordered.find((cycle) => readText(cycle.id) === viewedCycleId)) || current;
  return {
    ordered,
    current,
    viewed,
    currentId,
    viewedId: readText(viewed?.id),
    viewsCurrent: !viewsAll && viewed === current,
    viewsAll,
    cycleOf(row) {
      const id = readText(row.cycle_id);
      return known.has(id) ? id : currentId;
    },
  };
}

/**
 * A count names no cycle: it belongs to the latest cycle started by its date, one dated before every
 * cycle to the first, one without a date to the current cycle.
 */
function reconciliationCycle(scope: CycleScope, row: Payload): string {
  const date = readText(row.reconciled_on);
  if (!date) return scope.currentId;
  let found = scope.ordered[0];
  for (const cycle of scope.ordered) if (readText(cycle.starts_on) <= date) found = cycle;
  return readText(found?.id);
}

/** What decides whether a row of another cycle is still owed (or, for an application, still open). */
export interface CarryRules {
  loanOwed(loan: Payload): boolean;
  fineOwed(fine: Payload): boolean;
  jamiiLoanOwed(payout: Payload): boolean;
  applicationPending(application: Payload): boolean;
}

/** Ids (and, for fines paid by reference only, references) that the viewed cycle's live payments pay. */
interface PaidInView {
  loans: Set<string>;
  fineIds: Set<string>;
  fineReferences: Set<string>;
  jamiiLoans: Set<string>;
}

function paidInView(viewed: LedgerTables): PaidInView {
  const paid: PaidInView = { loans: new Set(), fineIds: new Set(), fineReferences: new Set(), jamiiLoans: new Set() };
  for (const row of viewed.repayments) if (!isReversed(row)) paid.loans.add(readText(row.loan_id));
  for (const row of viewed.jamii_repayments) if (!isReversed(row)) paid.jamiiLoans.add(readText(row.payout_id));
  for (const row of viewed.income_transactions) {
    const target = isReversed(row) ? null : finePaymentTarget(row);
    if (target?.fineId) paid.fineIds.add(target.fineId);
    else if (target) paid.fineReferences.add(target.reference);
  }
  return paid;
}

function rowsOfCycle(rows: readonly Payload[], cycleId: string, cycleOf: (row: Payload) => string): readonly Payload[] {
  const kept: Payload[] = [];
  for (const row of rows) if (cycleOf(row) === cycleId) kept.push(row);
  return kept;
}

/** The viewed cycle's rows, and the lists it shows: its rows with the debts and applications it carries. */
export interface ViewedTables {
  /** Every row here belongs to the viewed cycle: its cash book and money totals read these. */
  own: LedgerTables;
  /** `own`, with the debts and applications of other cycles the viewed cycle carries joined in. */
  listed: LedgerTables;
}

/**
 * The tables as the viewed cycle sees them, each in snapshot order. Debts of other cycles join the
 * view of the cycle that took a payment on them, so every payment shown has its debt beside it; the
 * current cycle also takes every debt still owed and every loan application still waiting. A carried
 * row is listed, never counted again as money moved in the viewed cycle. Each list is taken from
 * `parts` while what it is made from stays the same.
 */
export function viewedTables(tables: LedgerTables, scope: CycleScope, carry: CarryRules, parts: ViewParts = NOTHING_KEPT): ViewedTables {
  if (scope.viewsAll) return { own: tables, listed: tables };
  const { viewedId, cycleOf, viewsCurrent } = scope;
  const own = { ...tables } as Record<TableName, readonly Payload[]>;
  for (const table of CYCLE_KEYED) {
    const rows = tables[table];
    // A table that only grew adds its new rows of the cycle to the list it gave before.
    own[table] = parts.grown<readonly Payload[]>(
      `own ${table}`,
      [rows],
      [scope],
      () => rowsOfCycle(rows, viewedId, cycleOf),
      (last, [from]) => {
        const added = rowsOfCycle(rows.slice(from), viewedId, cycleOf);
        return added.length === 0 ? last : last.concat(added);
      },
    );
  }

  own.meeting_attendance = parts.part("own meeting_attendance", [tables.meetings, tables.meeting_attendance, scope], () => {
    const meetingCycles = new Map<string, string>();
    for (const meeting of tables.meetings) meetingCycles.set(readText(meeting.id), cycleOf(meeting));
    return tables.meeting_attendance.filter((row) => (meetingCycles.get(readText(row.meeting_id)) ?? scope.currentId) === viewedId);
  });
  own.share_out_lines = parts.part("own share_out_lines", [tables.share_out_cycles, tables.share_out_lines, scope], () => {
    const shareOutCycles = new Map<string, string>();
    for (const shareOut of tables.share_out_cycles) shareOutCycles.set(readText(shareOut.id), cycleOf(shareOut));
    return tables.share_out_lines.filter(
      (row) => (shareOutCycles.get(readText(row.share_out_cycle_id)) ?? scope.currentId) === viewedId,
    );
  });
  own.reconciliations = parts.part("own reconciliations", [tables.reconciliations, scope], () =>
    tables.reconciliations.filter((row) => reconciliationCycle(scope, row) === viewedId),
  );

  const paid = parts.part("paid in view", [own.repayments, own.jamii_repayments, own.income_transactions], () => paidInView(own));
  const listed = { ...own };
  const carried = (table: TableName, isCarried: (row: Payload) => boolean) => {
    listed[table] = parts.part(`listed ${table}`, [tables[table], scope, paid, carry], () =>
      tables[table].filter((row) => cycleOf(row) === viewedId || isCarried(row)),
    );
  };
  carried("loans", (loan) => paid.loans.has(readText(loan.id)) || (viewsCurrent && carry.loanOwed(loan)));
  carried("fines", (fine) => {
    const paidHere = paid.fineIds.has(readText(fine.id)) || paid.fineReferences.has(readText(fine.reference));
    return paidHere || (viewsCurrent && carry.fineOwed(fine));
  });
  carried("jamii_payouts", (payout) => paid.jamiiLoans.has(readText(payout.id)) || (viewsCurrent && carry.jamiiLoanOwed(payout)));
  if (viewsCurrent) carried("loan_applications", carry.applicationPending);
  return { own, listed };
}

/** Calls `visit` once per cash movement of the books: its cycle, signed amount, fund and account. */
export type CashMovements = (visit: (cycleId: string, signedAmount: number, jamii: boolean, accountId: string) => void) => void;

function storedNumber(cycle: Payload, field: string): number | null {
  const value = cycle[field];
  return value === undefined || value === null ? null : readNumber(value);
}

function storedAccounts(cycle: Payload): Record<string, number> | null {
  const value = cycle.opening_account_balances;
  if (value === undefined || value === null) return null;
  const accounts: Record<string, number> = {};
  for (const [id, amount] of Object.entries(readPayload(value))) accounts[id] = readNumber(amount);
  return accounts;
}

/**
 * The viewed cycle's opening as the closing stored it on the cycle (the whole history opens with the
 * first cycle). What was not stored comes from the cycle before: its opening plus its movements, down
 * to the first cycle, which opens on the group's opening cash, kept in the cash box (`cashBoxId`) so
 * that the accounts add up to the box. Only active accounts get an opening figure of their own.
 * `movements` is called only when something must be computed.
 */
export function cycleOpening(
  scope: CycleScope,
  organizationOpeningCash: number,
  activeAccountIds: readonly string[],
  cashBoxId: string,
  movements: CashMovements,
): CycleOpening {
  const blankAccounts = () =>
    Object.fromEntries(activeAccountIds.map((id) => [id, id === cashBoxId ? organizationOpeningCash : 0]));
  const viewedAt = scope.viewed ? scope.ordered.indexOf(scope.viewed) : -1;
  const end = scope.viewsAll && viewedAt >= 0 ? 0 : viewedAt;
  let opening: CycleOpening = { cash: organizationOpeningCash, jamii: 0, accounts: blankAccounts() };
  if (end < 0) return opening;
  const stored = (cycle: Payload) => ({
    cash: storedNumber(cycle, "opening_cash"),
    jamii: storedNumber(cycle, "opening_jamii_balance"),
    accounts: storedAccounts(cycle),
  });
  const viewedStored = stored(scope.ordered[end]);
  if (viewedStored.cash !== null && viewedStored.jamii !== null && viewedStored.accounts !== null) {
    return { cash: viewedStored.cash, jamii: viewedStored.jamii, accounts: viewedStored.accounts };
  }

  const byCycle = new Map<string, CycleOpening>();
  if (end > 0) {
    const active = new Set(activeAccountIds);
    movements((cycleId, signedAmount, jamii, accountId) => {
      let sum = byCycle.get(cycleId);
      if (!sum) byCycle.set(cycleId, (sum = { cash: 0, jamii: 0, accounts: {} }));
      sum.cash += signedAmount;
      if (jamii) sum.jamii += signedAmount;
      if (active.has(accountId)) sum.accounts[accountId] = (sum.accounts[accountId] ?? 0) + signedAmount;
    });
  }
  for (let index = 0; index <= end; index += 1) {
    const cycle = scope.ordered[index];
    const own = stored(cycle);
    opening = { cash: own.cash ?? opening.cash, jamii: own.jamii ?? opening.jamii, accounts: own.accounts ?? opening.accounts };
    if (index === end) break;
    const moved = byCycle.get(readText(cycle.id));
    if (!moved) continue;
    const accounts = { ...opening.accounts };
    for (const [id, amount] of Object.entries(moved.accounts)) accounts[id] = (accounts[id] ?? 0) + amount;
    opening = { cash: opening.cash + moved.cash, jamii: opening.jamii + moved.jamii, accounts };
  }
  return opening;
}
