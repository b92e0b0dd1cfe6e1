// The part of the data client that the model's write actions use. Declared here so the actions can
// be driven by the real client (`getDataClient()`) or by a recording fake in tests.
import type { WritePlan } from "./writePlan";

export interface ClientResult {
  data: unknown;
  error: { message: string } | null;
}

export interface LedgerQuery extends PromiseLike<ClientResult> {
  insert(rows: unknown): LedgerQuery;
  update(values: unknown): LedgerQuery;
  upsert(rows: unknown, options?: { onConflict?: string }): LedgerQuery;
  select(): LedgerQuery;
  single(): LedgerQuery;
  eq(column: string, value: unknown): LedgerQuery;
  in(column: string, values: readonly unknown[]): LedgerQuery;
}

export interface LedgerClient {
  from(table: string): LedgerQuery;
  /** Stores every request of the plan in one host transaction, or none; `data` holds each request's reply in order. */
  transact(plan: WritePlan): Promise<{ data: unknown[] | null; error: { message: string } | null }>;
}

/** The id of the row a write answered with (a single row, or the first of a list); empty when none. */
export function returnedId(data: unknown): string {
  const row = Array.isArray(data) ? data[0] : data;
  if (typeof row !== "object" || row === null) return "";
  const id = (row as { id?: unknown }).id;
  return typeof id === "string" ? id : "";
}

/** The answer of every write action when no signed-in user is known. */
export const SESSION_ENDED_TEXT = "Kikao chako kimeisha. Ingia tena kuendelea.";

/** "prefix: host message", or "prefix: Jaribu tena." when the host gave no message. */
export function failureText(prefix: string, error: { message: string } | null): string {
  return `${prefix}: ${error?.message || "Jaribu tena."}`;
}
