// The snapshot's tables, each read once into a list of payloads (oldest first).
import { readPayload, readText, type Payload } from "./reading";
import type { LedgerSnapshot } from "./types";

const TABLE_NAMES = [
  "organizations",
  "cycles",
  "members",
  "share_transactions",
  "loan_applications",
  "loans",
  "repayments",
  "fines",
  "meetings",
  "meeting_attendance",
  "income_transactions",
  "expenses",
  "jamii_contributions",
  "jamii_payouts",
  "jamii_repayments",
  "cash_accounts",
  "jamii_payout_reasons",
  "loan_policy_bands",
  "fine_types",
  "transaction_categories",
  "cashbook_templates",
  "share_out_cycles",
  "share_out_lines",
  "share_out_payouts",
  "cash_transfers",
  "reconciliations",
  "audit_logs",
] as const;

export type TableName = (typeof TABLE_NAMES)[number];
export type LedgerTables = Readonly<Record<TableName, readonly Payload[]>>;

const NO_ROWS: readonly Payload[] = Object.freeze([]);

/**
 * A list whose items are all objects is used as it is; copying a large table only feeds the collector.
 * A missing table, or one that is not a list, is empty.
 */
export function readTable(value: unknown): readonly Payload[] {
  if (!Array.isArray(value)) return NO_ROWS;
  const rows: readonly unknown[] = value;
  return rows.every((row) => readPayload(row) === row) ? (rows as readonly Payload[]) : rows.map(readPayload);
}

/** Each table read with `read` (`readTable`, or one that gives back a list it read before). */
export function readTables(
  snapshot: LedgerSnapshot,
  read: (value: unknown, name: TableName) => readonly Payload[] = readTable,
): LedgerTables {
  const records = readPayload(snapshot.records);
  const tables = {} as Record<TableName, readonly Payload[]>;
  for (const name of TABLE_NAMES) {
    tables[name] = read(Object.hasOwn(records, name) ? records[name] : undefined, name);
  }
  return tables;
}

/** First-row-wins index of a table by the text of one field. */
export function indexBy(rows: readonly Payload[], field: string): Map<string, Payload> {
  const index = new Map<string, Payload>();
  for (const row of rows) {
    const key = readText(row[field]);
    if (!index.has(key)) index.set(key, row);
  }
  return index;
}
