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

/** What sending a built action needs of the data client. */
export interface ActionSender {
  transact(plan: WritePlan): PromiseLike<{ error: { message: string } | null }>;
  /** Runs the host procedure of that name, which stores all it writes in one transaction, or nothing. */
  rpc(name: string, args: unknown): PromiseLike<{ error: { message: string } | null }>;
}

export interface LedgerClient extends ActionSender {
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

/** Why an action writes nothing, and the field it is about. */
export interface PlanRefusal<Field extends string = string> {
  refusal: string;
  field?: Field;
  /** Nothing is left to do in the dialog that asked (the deed is done already): it closes and tells why. */
  closes?: boolean;
}

/** An action the host itself writes whole: the name of its procedure and the arguments it takes. */
export interface HostProcedure {
  name: string;
  args: Record<string, unknown>;
}

/** One action as the model builds it: its writes and the text told once they are stored, or its refusal. */
export type BuiltPlan<Field extends string = string> = PlanRefusal<Field> | { plan: WritePlan; successText: string };

/** A built action that the host writes by one of its procedures instead of a plan of writes. */
export type BuiltAction<Field extends string = string> = BuiltPlan<Field> | { procedure: HostProcedure; successText: string };

/**
 * What sending an action gave: stored (`ok`) with the text to tell, or not, with the text to show, the
 * field it is about and whether the dialog closes all the same.
 */
export type PlanResult<Field extends string = string> =
  | { ok: true; message: string }
  | { ok: false; message: string; field?: Field; closes?: boolean };

export type RefusedResult<Field extends string = string> = Extract<PlanResult<Field>, { ok: false }>;

/** The result of a refusal, carrying only what it says. */
export function refusedResult<Field extends string>({ refusal, field, closes }: PlanRefusal<Field>): PlanResult<Field> {
  return { ok: false, message: refusal, ...(field ? { field } : {}), ...(closes ? { closes } : {}) };
}

/**
 * Sends one built action as one host transaction (its plan, or its host procedure), so its rows are
 * stored together or not at all. The
 * one place a host's failure becomes the text shown: "failedPrefix: the host's message".
 */
export async function sendPlan<Field extends string = never>(
  built: BuiltAction<Field>,
  client: ActionSender,
  failedPrefix: string,
): Promise<PlanResult<Field>> {
  if ("refusal" in built) return refusedResult(built);
  const { error } =
    "procedure" in built ? await client.rpc(built.procedure.name, built.procedure.args) : await client.transact(built.plan);
  if (error) return { ok: false, message: failureText(failedPrefix, error) };
  return { ok: true, message: built.successText };
}
