// The cash book of one cycle: money in and out of the box, a running balance from the cycle's
// opening, the balance of each active cash account, and the two funds the box holds: the loan fund and
// the social fund (Jamii), which is kept apart from what the group lends and shares out. A book is
// built afresh, or grown from the one built before when its lists only gained rows at their ends.
import { cashEntryOf, cashSourceTables, signedAmount, type CashEntryLookups } from "./cashSources";
import type { LedgerLookups } from "./lookups";
import { compareText, readNumber, readText, type Payload } from "./reading";
import { orderByText, positionsUpTo } from "./ordering";
import type { LedgerTables } from "./tables";
import type { CashbookEntry, CashTransactionRow, CycleOpening } from "./types";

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

export type CashbookLookups = Pick<LedgerLookups, "activeAccountNames" | "memberNames">;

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

/** A cash book with the keys of its entries, so that rows added to its lists later can be put in their place. */
export interface GrowableCashbook {
  book: Cashbook;
  /** Every cash account's name, switched off or not, as the book was built. */
  accountNames: ReadonlyMap<string, string>;
  keys: EntryKeys;
  count: number;
  jamiiFund: number;
  /** Every amount a whole number: a balance moved by a sum is then exactly the sum taken afresh. */
  whole: boolean;
}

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
function collectEntries(tables: LedgerTables, lookups: CashEntryLookups): CollectedEntries {
  const lists = cashSourceTables(tables);
  const capacity = lists.reduce((sum, rows) => sum + rows.length, 0);
  const entries = new Array<CashbookEntry>(capacity);
  const dates = new Array<string>(capacity);
  const createdAt = new Array<string>(capacity);
  const signedAmounts = new Float64Array(capacity);
  const accountIds = new Array<string>(capacity);
  const sources = new Int32Array(capacity);
  const rowPositions = new Int32Array(capacity);
  let count = 0;
  lists.forEach((rows, sourceIndex) => {
    for (let position = 0; position < rows.length; position += 1) {
      const row = rows[position];
      const entry = cashEntryOf(sourceIndex, row, lookups);
      if (!entry) continue;
      entries[count] = entry;
      dates[count] = entry.date;
      createdAt[count] = readText(row.created_at);
      signedAmounts[count] = signedAmount(entry);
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
 */
export function buildCashbook(tables: LedgerTables, opening: CycleOpening, lookups: CashbookLookups): GrowableCashbook {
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
  return {
    book: { entries: newestFirst, cashPosition: balance, loanFund: balance - jamiiFund, accountBalances },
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
  };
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

/** The entries of the rows from `addedFrom` on in each list, oldest first; null when an amount is not whole. */
function addedEntries(tables: LedgerTables, addedFrom: readonly number[], lookups: CashEntryLookups): AddedEntry[] | null {
  const added: AddedEntry[] = [];
  const lists = cashSourceTables(tables);
  for (let sourceIndex = 0; sourceIndex < lists.length; sourceIndex += 1) {
    const rows = lists[sourceIndex];
    for (let position = addedFrom[sourceIndex]; position < rows.length; position += 1) {
      const row = rows[position];
      const entry = cashEntryOf(sourceIndex, row, lookups);
      if (!entry) continue;
      const signed = signedAmount(entry);
      if (!Number.isSafeInteger(signed)) return null;
      added.push({ entry, date: entry.date, createdAt: readText(row.created_at), source: sourceIndex, row: position, signed });
    }
  }
  return added.sort((a, b) => compareToAdded(a.date, a.createdAt, a.source, a.row, b));
}

/**
 * The book `earlier` with the rows added to its lists since, from `addedFrom` on in each list of
 * `cashSourceTables`, the opening, accounts and names being the same: the added rows are made into
 * entries and put in their place, and only the entries after them get new balances. Null when it
 * cannot be grown (an amount that is not whole), so that it is built anew.
 */
export function growCashbook(
  earlier: GrowableCashbook,
  tables: LedgerTables,
  opening: CycleOpening,
  lookups: CashbookLookups,
  addedFrom: readonly number[],
): GrowableCashbook | null {
  if (!earlier.whole) return null;
  const added = addedEntries(tables, addedFrom, { ...lookups, accountNames: earlier.accountNames });
  if (!added) return null;
  if (added.length === 0) return earlier;

  // Entries before the first added one keep their balances and their objects.
  const { book, count } = earlier;
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (comesBefore(earlier.keys, middle, added[0])) low = middle + 1;
    else high = middle;
  }
  // Read from the earlier keys while writing the grown ones: when they are the same lists, every
  // entry goes after the earlier ones and no earlier key is read.
  const keys = keysToGrow(earlier.keys, low);
  const earlierKeys = earlier.keys;
  const accountBalances = new Map(book.accountBalances);
  // The entries from the first added one on, oldest first, with their balances moved by what went in before them.
  const tail: CashbookEntry[] = [];
  let balance = low === 0 ? opening.cash : book.entries[count - low].runningBalance;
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
      const entry = book.entries[count - 1 - rank];
      balance = entry.runningBalance + moved;
      tail.push(moved === 0 ? entry : { ...entry, runningBalance: balance });
      keys.dates.push(earlierKeys.dates[rank]);
      keys.createdAt.push(earlierKeys.createdAt[rank]);
      keys.sources.push(earlierKeys.sources[rank]);
      keys.rows.push(earlierKeys.rows[rank]);
      rank += 1;
    }
  }
  const cashPosition = book.cashPosition + moved;
  const jamiiFund = earlier.jamiiFund + jamiiMoved;
  const older = low === count ? book.entries : book.entries.slice(count - low);
  return {
    book: { entries: tail.reverse().concat(older), cashPosition, loanFund: cashPosition - jamiiFund, accountBalances },
    accountNames: earlier.accountNames,
    keys,
    count: count + added.length,
    jamiiFund,
    whole: true,
  };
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
