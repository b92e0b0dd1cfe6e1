// The cash book of one cycle: money in and out of the box, a running balance from the cycle's
// opening, the balance of each active cash account, and the two funds the box holds: the loan fund and
// the social fund (Jamii), which is kept apart from what the group lends and shares out.
import { formatMoney } from "./format";
import type { LedgerLookups } from "./lookups";
import { compareText, isReversed, readNumber, readText, type Payload } from "./reading";
import { orderByText, positionsUpTo } from "./ordering";
import type { LedgerTables, TableName } from "./tables";
import type { CashbookEntry, CashFund, CashTransactionRow, CycleOpening, ReconciliationRow } from "./types";

const NO_ACCOUNT = "Bila akaunti";
const UNKNOWN_ACCOUNT = "Akaunti ya fedha";
/** A count stored without an account was made against everything in the box. */
const WHOLE_BOX = "Jumla sandukuni";

interface CashbookSource {
  table: TableName;
  idPrefix: string;
  dateField: string;
  amountField: string;
  direction: "in" | "out";
  fund: CashFund;
  /** `accountNames` holds every cash account, switched off or not. */
  describe: (row: Payload, accountNames: ReadonlyMap<string, string>) => string;
  /** The member's id field; the Jamii payout may name a beneficiary who is not a member. */
  memberField: string;
  /** The account the money moves in; `cash_account_id` when not named. */
  accountField?: string;
  /** Rows of the table that moved no cash. */
  movedNoCash?: (row: Payload) => boolean;
}

const describeCashRow = (row: Payload) => readText(row.description) || readText(row.category);

/**
 * A debt settled inside the share-out: the member received that much less, so no cash moved. Such
 * repayments and fine payments count for the debt and as income, never in the box.
 */
export function isShareOutDeduction(row: Payload): boolean {
  return readText(row.share_out_cycle_id) !== "";
}

const TRANSFER = "Uhamisho wa fedha";
const JAMII_PAYOUT_TEXTS: Readonly<Record<string, string>> = {
  interest_free_loan: "Mkopo wa Jamii bila riba",
  cycle_share: "Mgawanyo wa Jamii",
};

function describeTransfer(row: Payload, accountNames: ReadonlyMap<string, string>, way: "kwenda" | "kutoka", field: string): string {
  const account = accountNames.get(readText(row[field])) || UNKNOWN_ACCOUNT;
  const notes = readText(row.notes);
  return `${TRANSFER} ${way} ${account}${notes ? ` · ${notes}` : ""}`;
}

// Order matters: entries equal in date and creation time keep this order of tables.
const CASHBOOK_SOURCES: readonly CashbookSource[] = [
  {
    table: "share_transactions",
    idPrefix: "share-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: (row) => (row.kind === "savings" ? "Akiba ya mwanachama" : "Hisa za mwanachama"),
    memberField: "member_id",
  },
  {
    table: "loans",
    idPrefix: "loan-",
    dateField: "disbursed_on",
    amountField: "principal",
    direction: "out",
    fund: "loan",
    describe: () => "Mkopo umetolewa kwa mwanachama",
    memberField: "member_id",
  },
  {
    table: "repayments",
    idPrefix: "repayment-",
    dateField: "payment_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: () => "Marejesho ya mkopo",
    memberField: "member_id",
    movedNoCash: isShareOutDeduction,
  },
  {
    table: "income_transactions",
    idPrefix: "income-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: describeCashRow,
    memberField: "member_id",
    movedNoCash: isShareOutDeduction,
  },
  {
    table: "expenses",
    idPrefix: "expense-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "out",
    fund: "loan",
    describe: describeCashRow,
    memberField: "member_id",
  },
  {
    table: "jamii_contributions",
    idPrefix: "jamii-contribution-",
    dateField: "contribution_date",
    amountField: "amount",
    direction: "in",
    fund: "jamii",
    describe: () => "Mchango wa Jamii",
    memberField: "member_id",
  },
  {
    table: "jamii_payouts",
    idPrefix: "jamii-payout-",
    dateField: "payout_date",
    amountField: "amount",
    direction: "out",
    fund: "jamii",
    describe: (row) => JAMII_PAYOUT_TEXTS[readText(row.payout_type)] ?? "Msaada wa Jamii",
    memberField: "beneficiary_member_id",
  },
  {
    table: "jamii_repayments",
    idPrefix: "jamii-repayment-",
    dateField: "payment_date",
    amountField: "amount",
    direction: "in",
    fund: "jamii",
    describe: () => "Marejesho ya mkopo wa Jamii",
    memberField: "member_id",
  },
  {
    table: "share_out_payouts",
    idPrefix: "share-out-payout-",
    dateField: "payout_date",
    amountField: "amount",
    direction: "out",
    fund: "loan",
    describe: () => "Malipo ya mgao",
    memberField: "member_id",
  },
  // A transfer is two entries that cancel out in the box: out of one account and into the other.
  {
    table: "cash_transfers",
    idPrefix: "transfer-out-",
    dateField: "transfer_date",
    amountField: "amount",
    direction: "out",
    fund: "loan",
    describe: (row, names) => describeTransfer(row, names, "kwenda", "to_account_id"),
    memberField: "member_id",
    accountField: "from_account_id",
  },
  {
    table: "cash_transfers",
    idPrefix: "transfer-in-",
    dateField: "transfer_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: (row, names) => describeTransfer(row, names, "kutoka", "from_account_id"),
    memberField: "member_id",
    accountField: "to_account_id",
  },
];

/** The lists the cash book reads its movements from, in its order of tables. */
export function cashSourceTables(tables: LedgerTables): readonly (readonly Payload[])[] {
  return CASHBOOK_SOURCES.map((source) => tables[source.table]);
}

/** Whether a row of the source moved money: not reversed, and not settled without cash. */
function movedCash(source: CashbookSource, row: Payload): boolean {
  return !isReversed(row) && !source.movedNoCash?.(row);
}

function accountOf(source: CashbookSource, row: Payload): string {
  return readText(row[source.accountField ?? "cash_account_id"]);
}

/** Every movement of the box over the tables given: its cycle, signed amount, fund and account. */
export function forEachCashMovement(
  tables: LedgerTables,
  cycleOf: (row: Payload) => string,
  visit: (cycleId: string, signedAmount: number, jamii: boolean, accountId: string) => void,
): void {
  for (const source of CASHBOOK_SOURCES) {
    const sign = source.direction === "in" ? 1 : -1;
    const jamii = source.fund === "jamii";
    for (const row of tables[source.table]) {
      if (movedCash(source, row)) visit(cycleOf(row), sign * readNumber(row[source.amountField]), jamii, accountOf(source, row));
    }
  }
}

export interface Cashbook {
  /** Newest first. */
  entries: CashbookEntry[];
  /** Everything in the box. */
  cashPosition: number;
  /** The opening cash less the opening Jamii money, and the movements that are not the social fund's. */
  loanFund: number;
  /** Balance per active cash account id. */
  accountBalances: Map<string, number>;
}

/** The member's name, or for a Jamii payout to someone outside the group the name it was written to. */
function memberNameOf(source: CashbookSource, row: Payload, memberNames: ReadonlyMap<string, string>): string {
  return memberNames.get(readText(row[source.memberField])) || readText(row.beneficiary_name);
}

function cashbookEntry(source: CashbookSource, row: Payload, lookups: EntryLookups): CashbookEntry {
  const cashAccountId = accountOf(source, row);
  return {
    id: source.idPrefix + readText(row.id),
    cycleId: readText(row.cycle_id),
    cashAccountId,
    cashAccountName: lookups.activeAccountNames.get(cashAccountId) ?? NO_ACCOUNT,
    reference: readText(row.reference),
    date: readText(row[source.dateField]),
    description: source.describe(row, lookups.accountNames),
    direction: source.direction,
    amount: readNumber(row[source.amountField]),
    runningBalance: 0,
    fund: source.fund,
    memberName: memberNameOf(source, row, lookups.memberNames),
    sourceType: source.table,
  };
}

type CashbookLookups = Pick<LedgerLookups, "activeAccountNames" | "memberNames">;
type EntryLookups = CashbookLookups & { accountNames: ReadonlyMap<string, string> };

/** The entries in table order, with the keys and figures of each kept apart in flat lists. */
interface CollectedEntries {
  entries: CashbookEntry[];
  dates: string[];
  createdAt: string[];
  signedAmounts: Float64Array;
  accountIds: string[];
  /** Which of the sources, and which row of its list, each entry comes from. */
  sources: Int32Array;
  rows: Int32Array;
}

// The lists are sized for every row up front and cut to the rows kept: growing a list of a hundred
// thousand items one push at a time costs several times more.
function collectEntries(tables: LedgerTables, lookups: EntryLookups): CollectedEntries {
  const capacity = CASHBOOK_SOURCES.reduce((sum, source) => sum + tables[source.table].length, 0);
  const entries = new Array<CashbookEntry>(capacity);
  const dates = new Array<string>(capacity);
  const createdAt = new Array<string>(capacity);
  const signedAmounts = new Float64Array(capacity);
  const accountIds = new Array<string>(capacity);
  const sources = new Int32Array(capacity);
  const rowPositions = new Int32Array(capacity);
  let count = 0;
  CASHBOOK_SOURCES.forEach((source, sourceIndex) => {
    const rows = tables[source.table];
    for (let position = 0; position < rows.length; position += 1) {
      const row = rows[position];
      if (!movedCash(source, row)) continue;
      const entry = cashbookEntry(source, row, lookups);
      entries[count] = entry;
      dates[count] = entry.date;
      createdAt[count] = readText(row.created_at);
      signedAmounts[count] = source.direction === "in" ? entry.amount : -entry.amount;
      accountIds[count] = entry.cashAccountId;
      sources[count] = sourceIndex;
      rowPositions[count] = position;
      count += 1;
    }
  });
  for (const list of [entries, dates, createdAt, accountIds]) list.length = count;
  return {
    entries,
    dates,
    createdAt,
    signedAmounts: signedAmounts.subarray(0, count),
    accountIds,
    sources: sources.subarray(0, count),
    rows: rowPositions.subarray(0, count),
  };
}

/**
 * Positions of the entries oldest first: by date, then by creation time, full ties keeping the table
 * order. Each table arrives oldest first, so ordering by creation time merges a few ready runs; the
 * stable counting sort by date then keeps that order within each day.
 */
function chronologicalOrder({ dates, createdAt }: CollectedEntries): number[] {
  const byCreation = positionsUpTo(createdAt.length).sort((a, b) => compareText(createdAt[a], createdAt[b]));
  return orderByText(dates, byCreation);
}

/**
 * The keys that order the entries oldest first: date, creation time, source and row. Only ever added
 * to at the end: a book and the one grown from it share the lists, each reading its own `count`, so a
 * saved entry, which mostly goes last, copies no long list.
 */
interface EntryKeys {
  dates: string[];
  createdAt: string[];
  sources: number[];
  rows: number[];
}

/** What a cash book was built from and the keys of its entries, so that rows added to its lists later can be put in. */
interface CashbookBasis {
  lists: readonly (readonly Payload[])[];
  cashAccounts: readonly Payload[];
  opening: CycleOpening;
  lookups: CashbookLookups;
  accountNames: ReadonlyMap<string, string>;
  keys: EntryKeys;
  count: number;
  jamiiFund: number;
  /** Every amount a whole number: a balance moved by a sum is then exactly the sum taken afresh. */
  whole: boolean;
}

const basisOfCashbook = new WeakMap<Cashbook, CashbookBasis>();

function accountNamesOf(accounts: readonly Payload[]): Map<string, string> {
  const accountNames = new Map<string, string>();
  for (const account of accounts) {
    const id = readText(account.id);
    if (!accountNames.has(id)) accountNames.set(id, readText(account.name));
  }
  return accountNames;
}

/**
 * Social-fund rows enter the box as the social fund's movements: they change the cash position and
 * their account's balance but not the loan fund. The book starts from the cycle's opening: the box,
 * the Jamii money in it and each active account's share (the first cycle's opening cash is held in the
 * cash box). Entries without an account, or naming an inactive one, count in no account's balance.
 * Balances are summed in date order from the flat lists; the entries themselves are then visited in
 * the order they were made, which keeps a large book's memory reads sequential.
 *
 * Given the book built before from the same opening, names and accounts, whose lists have since only
 * grown at their ends (a saved entry), only the added rows are made into entries: they are put in
 * their place, and only the entries after them get new balances. Anything else builds it anew.
 */
export function buildCashbook(tables: LedgerTables, opening: CycleOpening, lookups: CashbookLookups, earlier?: Cashbook): Cashbook {
  return (earlier && extendedCashbook(earlier, tables, opening, lookups)) ?? freshCashbook(tables, opening, lookups);
}

function freshCashbook(tables: LedgerTables, opening: CycleOpening, lookups: CashbookLookups): Cashbook {
  const accountNames = accountNamesOf(tables.cash_accounts);
  const collected = collectEntries(tables, { ...lookups, accountNames });
  const { entries, signedAmounts, accountIds } = collected;
  const order = chronologicalOrder(collected);
  const runningBalances = new Float64Array(order.length);
  const newestFirst = new Array<CashbookEntry>(order.length);
  const accountBalances = new Map<string, number>();
  for (const id of lookups.activeAccountNames.keys()) accountBalances.set(id, opening.accounts[id] ?? 0);
  let balance = opening.cash;
  let jamiiFund = opening.jamii;
  let whole = Number.isSafeInteger(balance) && Number.isSafeInteger(jamiiFund);
  for (let rank = 0; rank < order.length; rank += 1) {
    const position = order[rank];
    balance += signedAmounts[position];
    if (entries[position].fund === "jamii") jamiiFund += signedAmounts[position];
    whole &&= Number.isSafeInteger(signedAmounts[position]);
    runningBalances[position] = balance;
    const accountBalance = accountBalances.get(accountIds[position]);
    if (accountBalance !== undefined) accountBalances.set(accountIds[position], accountBalance + signedAmounts[position]);
    newestFirst[order.length - 1 - rank] = entries[position];
  }
  for (let position = 0; position < entries.length; position += 1) entries[position].runningBalance = runningBalances[position];
  const cashbook = { entries: newestFirst, cashPosition: balance, loanFund: balance - jamiiFund, accountBalances };
  basisOfCashbook.set(cashbook, {
    lists: cashSourceTables(tables),
    cashAccounts: tables.cash_accounts,
    opening,
    lookups,
    accountNames,
    keys: {
      dates: order.map((position) => collected.dates[position]),
      createdAt: order.map((position) => collected.createdAt[position]),
      sources: order.map((position) => collected.sources[position]),
      rows: order.map((position) => collected.rows[position]),
    },
    count: order.length,
    jamiiFund,
    whole,
  });
  return cashbook;
}

/** An entry made from an added row, with the keys that place it. */
interface AddedEntry {
  entry: CashbookEntry;
  date: string;
  createdAt: string;
  source: number;
  row: number;
  signed: number;
}

/** The book's order, oldest first: an entry with these keys against the added one. */
function compareToAdded(date: string, createdAt: string, source: number, row: number, added: AddedEntry): number {
  if (date !== added.date) return compareText(date, added.date);
  if (createdAt !== added.createdAt) return compareText(createdAt, added.createdAt);
  return source - added.source || row - added.row;
}

/** Whether the entry at `rank` comes before the added one. */
function comesBefore(keys: EntryKeys, rank: number, added: AddedEntry): boolean {
  return compareToAdded(keys.dates[rank], keys.createdAt[rank], keys.sources[rank], keys.rows[rank], added) < 0;
}

/** The first `count` keys, in lists this book may add to: the same lists when nothing was added after them. */
function keysToGrow(keys: EntryKeys, count: number): EntryKeys {
  if (keys.dates.length === count) return keys;
  return {
    dates: keys.dates.slice(0, count),
    createdAt: keys.createdAt.slice(0, count),
    sources: keys.sources.slice(0, count),
    rows: keys.rows.slice(0, count),
  };
}

/** The entries of the rows added at the ends of the lists, oldest first; null when a list changed otherwise. */
function addedEntries(basis: CashbookBasis, tables: LedgerTables, lookups: EntryLookups): AddedEntry[] | null {
  const added: AddedEntry[] = [];
  for (let sourceIndex = 0; sourceIndex < CASHBOOK_SOURCES.length; sourceIndex += 1) {
    const source = CASHBOOK_SOURCES[sourceIndex];
    const before = basis.lists[sourceIndex];
    const now = tables[source.table];
    if (now === before) continue;
    if (now.length < before.length) return null;
    for (let position = 0; position < before.length; position += 1) if (now[position] !== before[position]) return null;
    for (let position = before.length; position < now.length; position += 1) {
      const row = now[position];
      if (!movedCash(source, row)) continue;
      const entry = cashbookEntry(source, row, lookups);
      const signed = source.direction === "in" ? entry.amount : -entry.amount;
      if (!Number.isSafeInteger(signed)) return null;
      added.push({ entry, date: entry.date, createdAt: readText(row.created_at), source: sourceIndex, row: position, signed });
    }
  }
  return added.sort((a, b) => compareToAdded(a.date, a.createdAt, a.source, a.row, b));
}

/** Names are few: a list rebuilt for another table's sake is compared by what it holds. */
function sameTexts(a: ReadonlyMap<string, string>, b: ReadonlyMap<string, string>): boolean {
  if (a === b) return true;
  if (a.size !== b.size) return false;
  for (const [key, value] of a) if (b.get(key) !== value) return false;
  return true;
}

function extendedCashbook(earlier: Cashbook, tables: LedgerTables, opening: CycleOpening, lookups: CashbookLookups): Cashbook | null {
  const basis = basisOfCashbook.get(earlier);
  if (
    !basis ||
    !basis.whole ||
    basis.opening !== opening ||
    basis.cashAccounts !== tables.cash_accounts ||
    !sameTexts(basis.lookups.activeAccountNames, lookups.activeAccountNames) ||
    !sameTexts(basis.lookups.memberNames, lookups.memberNames)
  ) {
    return null;
  }
  const added = addedEntries(basis, tables, { ...lookups, accountNames: basis.accountNames });
  if (!added) return null;
  const lists = cashSourceTables(tables);
  if (added.length === 0) {
    basisOfCashbook.set(earlier, { ...basis, lookups, lists });
    return earlier;
  }

  // Entries before the first added one keep their balances and their objects.
  const { count } = basis;
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (comesBefore(basis.keys, middle, added[0])) low = middle + 1;
    else high = middle;
  }
  // Read from the earlier keys while writing the grown ones: when they are the same lists, every
  // entry goes after the earlier ones and no earlier key is read.
  const keys = keysToGrow(basis.keys, low);
  const earlierKeys = basis.keys;
  const accountBalances = new Map(earlier.accountBalances);
  // The entries from the first added one on, oldest first, with their balances moved by what went in before them.
  const tail: CashbookEntry[] = [];
  let balance = low === 0 ? opening.cash : earlier.entries[count - low].runningBalance;
  let moved = 0;
  let jamiiMoved = 0;
  let next = 0;
  for (let rank = low; rank < count || next < added.length; ) {
    if (next < added.length && (rank >= count || !comesBefore(earlierKeys, rank, added[next]))) {
      const { entry, signed } = added[next];
      balance += signed;
      moved += signed;
      if (entry.fund === "jamii") jamiiMoved += signed;
      const accountBalance = accountBalances.get(entry.cashAccountId);
      if (accountBalance !== undefined) accountBalances.set(entry.cashAccountId, accountBalance + signed);
      entry.runningBalance = balance;
      tail.push(entry);
      keys.dates.push(added[next].date);
      keys.createdAt.push(added[next].createdAt);
      keys.sources.push(added[next].source);
      keys.rows.push(added[next].row);
      next += 1;
    } else {
      const entry = earlier.entries[count - 1 - rank];
      balance = entry.runningBalance + moved;
      tail.push(moved === 0 ? entry : { ...entry, runningBalance: balance });
      keys.dates.push(earlierKeys.dates[rank]);
      keys.createdAt.push(earlierKeys.createdAt[rank]);
      keys.sources.push(earlierKeys.sources[rank]);
      keys.rows.push(earlierKeys.rows[rank]);
      rank += 1;
    }
  }
  const cashPosition = earlier.cashPosition + moved;
  const jamiiFund = basis.jamiiFund + jamiiMoved;
  const older = low === count ? earlier.entries : earlier.entries.slice(count - low);
  const cashbook = { entries: tail.reverse().concat(older), cashPosition, loanFund: cashPosition - jamiiFund, accountBalances };
  basisOfCashbook.set(cashbook, { ...basis, lookups, lists, keys, count: count + added.length, jamiiFund });
  return cashbook;
}

function cashTransactionRow(row: Payload, kind: "income" | "expense"): CashTransactionRow {
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    kind,
    category: readText(row.category),
    fineId: readText(row.fine_id),
    description: readText(row.description),
    amount: readNumber(row.amount),
    date: readText(row.transaction_date),
    status: readText(row.status),
  };
}

/** Income then expenses, reversed rows included, newest date first; equal dates keep that order. */
export function cashTransactions(tables: LedgerTables): CashTransactionRow[] {
  const income = tables.income_transactions.map((row) => cashTransactionRow(row, "income"));
  const rows = income.concat(tables.expenses.map((row) => cashTransactionRow(row, "expense")));
  const dates = rows.map((row) => row.date);
  return orderByText(dates, positionsUpTo(rows.length), true).map((position) => rows[position]);
}

export function reconciliationRow(row: Payload, accountNames: ReadonlyMap<string, string>): ReconciliationRow {
  const cashAccountId = readText(row.cash_account_id);
  const systemBalance = readNumber(row.system_balance);
  const countedBalance = readNumber(row.counted_balance);
  return {
    id: readText(row.id),
    reference: readText(row.reference),
    cashAccountId,
    cashAccountName: cashAccountId ? (accountNames.get(cashAccountId) ?? UNKNOWN_ACCOUNT) : WHOLE_BOX,
    date: readText(row.reconciled_on),
    systemBalance,
    countedBalance,
    variance: readNumber(row.variance) || countedBalance - systemBalance,
    reason: readText(row.reason),
    status: readText(row.status),
  };
}

/** The most recent count that stands: the latest date, and of one date the one stored last. */
export function latestCount(counts: readonly ReconciliationRow[]): ReconciliationRow | null {
  let latest: ReconciliationRow | null = null;
  for (const count of counts) {
    if (!isReversed(count) && (!latest || count.date >= latest.date)) latest = count;
  }
  return latest;
}

/**
 * Whether the books are where the count left them: the counted account's balance now (the whole box
 * for a count made without an account) equals the balance the count was made against. Any entry
 * since moves it, and the count then no longer vouches for the books.
 */
export function countStillMatches(
  count: Pick<ReconciliationRow, "cashAccountId" | "systemBalance">,
  books: { totals: { cashPosition: number }; cashAccounts: readonly { id: string; balance: number }[] },
): boolean {
  const balance = count.cashAccountId
    ? books.cashAccounts.find((account) => account.id === count.cashAccountId)?.balance
    : books.totals.cashPosition;
  return balance === count.systemBalance;
}

export const BOOKS_MOVED_TEXT = "Vitabu vimebadilika tangu hesabu ya mwisho";

/** "Verified" only when the counted money equals the books; otherwise the difference in shillings. */
export function countOutcomeText(variance: number): string {
  if (variance === 0) return "Fedha zimehakikiwa: hakuna tofauti";
  return `Fedha zimehesabiwa: tofauti ${formatMoney(Math.abs(variance))} ${variance < 0 ? "(pungufu)" : "(ziada)"}`;
}
