// The cash book: money in and out from five tables, a running balance from the opening cash,
// and the balance of each active cash account.
import { compareText, isReversed, readNumber, readText, type Payload } from "./reading";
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

/**
 * Entries sorted oldest first: by date, then by creation time, full ties keeping the table order.
 * Each table arrives oldest first, so ordering by creation time merges a few ready runs; grouping
 * that order by date then needs only the distinct dates sorted.
 */
function sortedEntries(tables: LedgerTables, accountNames: ReadonlyMap<string, string>): CashbookEntry[] {
  const entries: CashbookEntry[] = [];
  const createdAt: string[] = [];
  for (const source of CASHBOOK_SOURCES) {
    for (const row of tables[source.table]) {
      if (isReversed(row)) continue;
      entries.push(cashbookEntry(source, row, accountNames));
      createdAt.push(readText(row.created_at));
    }
  }
  const byCreation = (a: number, b: number) => compareText(createdAt[a], createdAt[b]) || a - b;
  const entriesByDate = new Map<string, CashbookEntry[]>();
  for (const position of entries.map((_, index) => index).sort(byCreation)) {
    const entry = entries[position];
    const day = entriesByDate.get(entry.date);
    if (day) day.push(entry);
    else entriesByDate.set(entry.date, [entry]);
  }
  const sorted: CashbookEntry[] = [];
  for (const date of [...entriesByDate.keys()].sort(compareText)) {
    for (const entry of entriesByDate.get(date)!) sorted.push(entry);
  }
  return sorted;
}

/**
 * Social-fund rows are kept out: the social fund is its own pot. The opening cash belongs to no account,
 * and entries without an account, or naming an inactive one, count in no account's balance.
 */
export function buildCashbook(tables: LedgerTables, openingCash: number, accountNames: ReadonlyMap<string, string>): Cashbook {
  const entries = sortedEntries(tables, accountNames);
  const accountBalances = new Map<string, number>();
  for (const id of accountNames.keys()) accountBalances.set(id, 0);
  let balance = openingCash;
  for (const entry of entries) {
    const signed = entry.direction === "in" ? entry.amount : -entry.amount;
    balance += signed;
    entry.runningBalance = balance;
    const accountBalance = accountBalances.get(entry.cashAccountId);
    if (accountBalance !== undefined) accountBalances.set(entry.cashAccountId, accountBalance + signed);
  }
  return { entries: entries.reverse(), cashPosition: balance, accountBalances };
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
  const rows = [
    ...tables.income_transactions.map((row) => cashTransactionRow(row, "income")),
    ...tables.expenses.map((row) => cashTransactionRow(row, "expense")),
  ];
  return rows.sort((a, b) => compareText(b.date, a.date));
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
