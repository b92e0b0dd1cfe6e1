// The cash book: money in and out from five tables, a running balance from the opening cash,
// and the balance of each active cash account.
import { compareText, isReversed, readNumber, readText, type Payload } from "./reading";
import { orderByText, positionsUpTo } from "./ordering";
import type { LedgerTables, TableName } from "./tables";
import type { CashbookEntry, CashTransactionRow, ReconciliationRow } from "./types";

const NO_ACCOUNT = "Bila akaunti";
const UNKNOWN_ACCOUNT = "Akaunti ya fedha";

interface CashbookSource {
  table: TableName;
  idPrefix: string;
  dateField: string;
  amountField: string;
  direction: "in" | "out";
  describe: (row: Payload) => string;
}

const describeCashRow = (row: Payload) => readText(row.description) || readText(row.category);

// Order matters: entries equal in date and creation time keep this order of tables.
const CASHBOOK_SOURCES: readonly CashbookSource[] = [
  {
    table: "share_transactions",
    idPrefix: "share-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "in",
    describe: (row) => (row.kind === "savings" ? "Akiba ya mwanachama" : "Hisa za mwanachama"),
  },
  {
    table: "loans",
    idPrefix: "loan-",
    dateField: "disbursed_on",
    amountField: "principal",
    direction: "out",
    describe: () => "Mkopo umetolewa kwa mwanachama",
  },
  {
    table: "repayments",
    idPrefix: "repayment-",
    dateField: "payment_date",
    amountField: "amount",
    direction: "in",
    describe: () => "Marejesho ya mkopo",
  },
  {
    table: "income_transactions",
    idPrefix: "income-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "in",
    describe: describeCashRow,
  },
  {
    table: "expenses",
    idPrefix: "expense-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "out",
    describe: describeCashRow,
  },
];

export interface Cashbook {
  /** Newest first. */
  entries: CashbookEntry[];
  cashPosition: number;
  /** Balance per active cash account id. */
  accountBalances: Map<string, number>;
}

function cashbookEntry(source: CashbookSource, row: Payload, accountNames: ReadonlyMap<string, string>): CashbookEntry {
  const cashAccountId = readText(row.cash_account_id);
  return {
    id: source.idPrefix + readText(row.id),
    cycleId: readText(row.cycle_id),
    cashAccountId,
    cashAccountName: accountNames.get(cashAccountId) ?? NO_ACCOUNT,
    reference: readText(row.reference),
    date: readText(row[source.dateField]),
    description: source.describe(row),
    direction: source.direction,
    amount: readNumber(row[source.amountField]),
    runningBalance: 0,
    sourceType: source.table,
  };
}

/** The entries in table order, with the keys and figures of each kept apart in flat lists. */
interface CollectedEntries {
  entries: CashbookEntry[];
  dates: string[];
  createdAt: string[];
  signedAmounts: Float64Array;
  accountIds: string[];
}

// The lists are sized for every row up front and cut to the rows kept: growing a list of a hundred
// thousand items one push at a time costs several times more.
function collectEntries(tables: LedgerTables, accountNames: ReadonlyMap<string, string>): CollectedEntries {
  const capacity = CASHBOOK_SOURCES.reduce((sum, source) => sum + tables[source.table].length, 0);
  const entries = new Array<CashbookEntry>(capacity);
  const dates = new Array<string>(capacity);
  const createdAt = new Array<string>(capacity);
  const signedAmounts = new Float64Array(capacity);
  const accountIds = new Array<string>(capacity);
  let count = 0;
  for (const source of CASHBOOK_SOURCES) {
    for (const row of tables[source.table]) {
      if (isReversed(row)) continue;
      const entry = cashbookEntry(source, row, accountNames);
      entries[count] = entry;
      dates[count] = entry.date;
      createdAt[count] = readText(row.created_at);
      signedAmounts[count] = source.direction === "in" ? entry.amount : -entry.amount;
      accountIds[count] = entry.cashAccountId;
      count += 1;
    }
  }
  for (const list of [entries, dates, createdAt, accountIds]) list.length = count;
  return { entries, dates, createdAt, signedAmounts: signedAmounts.subarray(0, count), accountIds };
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
 * Social-fund rows are kept out: the social fund is its own pot. The opening cash belongs to no account,
 * and entries without an account, or naming an inactive one, count in no account's balance.
 * Balances are summed in date order from the flat lists; the entries themselves are then visited in
 * the order they were made, which keeps a large book's memory reads sequential.
 */
export function buildCashbook(tables: LedgerTables, openingCash: number, accountNames: ReadonlyMap<string, string>): Cashbook {
  const collected = collectEntries(tables, accountNames);
  const { entries, signedAmounts, accountIds } = collected;
  const order = chronologicalOrder(collected);
  const runningBalances = new Float64Array(order.length);
  const newestFirst = new Array<CashbookEntry>(order.length);
  const accountBalances = new Map<string, number>();
  for (const id of accountNames.keys()) accountBalances.set(id, 0);
  let balance = openingCash;
  for (let rank = 0; rank < order.length; rank += 1) {
    const position = order[rank];
    balance += signedAmounts[position];
    runningBalances[position] = balance;
    const accountBalance = accountBalances.get(accountIds[position]);
    if (accountBalance !== undefined) accountBalances.set(accountIds[position], accountBalance + signedAmounts[position]);
    newestFirst[order.length - 1 - rank] = entries[position];
  }
  for (let position = 0; position < entries.length; position += 1) entries[position].runningBalance = runningBalances[position];
  return { entries: newestFirst, cashPosition: balance, accountBalances };
}

function cashTransactionRow(row: Payload, kind: "income" | "expense"): CashTransactionRow {
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    kind,
    category: readText(row.category),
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
    cashAccountName: accountNames.get(cashAccountId) ?? UNKNOWN_ACCOUNT,
    date: readText(row.reconciled_on),
    systemBalance,
    countedBalance,
    variance: readNumber(row.variance) || countedBalance - systemBalance,
    reason: readText(row.reason),
    status: readText(row.status),
  };
}
