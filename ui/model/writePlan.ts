// A write action as plain data: the list of table requests that the host stores in one
// transaction ("desktop_mutate_batch"), all of them or none. Model code builds plans; only the
// data client sends them.

export type MutationAction = "query" | "insert" | "update" | "upsert";

export interface MutationFilter {
  column: string;
  operator: "eq" | "in";
  value: unknown;
}

/** Exactly what the host's table service receives for one request. */
export interface MutationRequest {
  table: string;
  action: MutationAction;
  payload: unknown;
  filters: MutationFilter[];
  select: boolean;
  single: boolean;
  onConflict?: string;
}

export type WritePlan = readonly MutationRequest[];

function request(table: string, action: MutationAction, payload: unknown, filters: MutationFilter[] = []): MutationRequest {
  return { table, action, payload, filters, select: false, single: false };
}

/** Inserts one row or a list of rows. */
export function insertRows(table: string, rows: unknown): MutationRequest {
  return request(table, "insert", rows);
}

/** Sets `values` on every row whose columns equal `match` (all of them). */
export function updateRows(table: string, values: object, match: Readonly<Record<string, unknown>>): MutationRequest {
  const filters = Object.entries(match).map(([column, value]) => ({ column, operator: "eq" as const, value }));
  return request(table, "update", values, filters);
}

/** Sets `values` on the rows whose ids are listed. */
export function updateRowsById(table: string, values: object, ids: readonly string[]): MutationRequest {
  return request(table, "update", values, [{ column: "id", operator: "in", value: [...ids] }]);
}

/** Inserts or replaces rows matched on the comma-separated `onConflict` keys ("id" by default). */
export function upsertRows(table: string, rows: unknown, onConflict?: string): MutationRequest {
  const upsert = request(table, "upsert", rows);
  if (onConflict !== undefined) upsert.onConflict = onConflict;
  return upsert;
}

/** A fresh row id made before writing, so later requests of the same plan can point to the row. */
export function newRowId(): string {
  return crypto.randomUUID();
}
