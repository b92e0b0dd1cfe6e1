// What every form's row builder works with: the submitted field values, the context of the
// recording (group, cycle, user, clock, references) and the plan it answers with.
import { insertRows, newRowId, type WritePlan } from "../model/writePlan";
import type { RecordingType } from "./recordingTypes";

/** The submitted fields of the form by name (money fields submit their plain number). */
export type FormValues = Readonly<Record<string, string>>;

export type Row = Record<string, unknown>;

export interface RecordingContext {
  organizationId: string;
  /** The current cycle's id (empty without a cycle; only the member forms run then). */
  cycleId: string;
  userId: string;
  /** The current instant, ISO 8601 UTC with milliseconds. */
  now: string;
  /** Today's UTC date, YYYY-MM-DD. */
  today: string;
  reference: (prefix: string) => string;
}

/** What a form records: the table, the row(s) and the success text. */
export interface RecordingRows {
  table: string;
  rows: Row | Row[];
  successText: string;
}

/** Why a form will not record: the text, and the `name` of the field it is about, when one is. */
export interface Refusal {
  refusal: string;
  field?: string;
}

/** A recording whose model action builds the whole plan itself, its audit row included. */
export interface PlannedRecording {
  plan: WritePlan;
  successText: string;
}

/** A form either refuses with a text, or names what it records. */
export type RecordingPlan = Refusal | RecordingRows | PlannedRecording;

function withId(row: Row): Row {
  return typeof row.id === "string" ? row : { ...row, id: newRowId() };
}

/**
 * The recording and its audit row as one plan, stored together or not at all. Ids are made
 * here, before writing, so the audit row names the row it records (none when several rows are).
 */
export function recordingWritePlan(type: RecordingType, recording: RecordingRows, context: RecordingContext): WritePlan {
  const rows = Array.isArray(recording.rows) ? recording.rows.map(withId) : [withId(recording.rows)];
  return [
    insertRows(recording.table, Array.isArray(recording.rows) ? rows : rows[0]),
    insertRows("audit_logs", {
      organization_id: context.organizationId,
      actor_id: context.userId,
      action: `${type}.created`,
      entity_type: recording.table,
      entity_id: rows.length === 1 ? rows[0].id : null,
      reason: recording.successText,
    }),
  ];
}

export function readFormValues(form: HTMLFormElement): Record<string, string> {
  const values: Record<string, string> = {};
  new FormData(form).forEach((value, key) => {
    if (typeof value === "string") values[key] = value;
  });
  return values;
}

export function trimmedText(values: FormValues, name: string): string {
  return (values[name] ?? "").trim();
}

/** Optional texts are stored trimmed, or null when nothing was typed. */
export function optionalText(values: FormValues, name: string): string | null {
  return trimmedText(values, name) || null;
}

/** The date of the recorded event: today when the field arrives empty. */
export function eventDate(values: FormValues, name: string, context: Pick<RecordingContext, "today">): string {
  return trimmedText(values, name) || context.today;
}

/** A number field; an empty field reads as NaN so that checks refuse it. */
export function numberValue(values: FormValues, name: string): number {
  const text = trimmedText(values, name);
  return text === "" ? Number.NaN : Number(text);
}

/** The cash-account select: its empty choice ("Haijawekwa") is stored as null. */
export function cashAccountId(values: FormValues): string | null {
  return optionalText(values, "cash_account_id");
}

/** A positive amount not above the balance it pays. */
export function paysWithin(amount: number, balance: number): boolean {
  return Number.isFinite(amount) && amount > 0 && amount <= balance;
}

/** The columns every recorded row starts with: its group, its own reference and who wrote it. */
export function groupRecord(context: RecordingContext, prefix: string): Row {
  return { organization_id: context.organizationId, reference: context.reference(prefix), created_by: context.userId };
}

/** A recorded row of a cycle: the current one unless the row follows an earlier record's cycle. */
/** New entries belong to the current cycle, even a payment of a debt carried from an earlier one. */
export function cycleRecord(context: RecordingContext, prefix: string): Row {
  return { ...groupRecord(context, prefix), cycle_id: context.cycleId };
}

/** A row that counts in the books at once, posted now by the user who records it. */
export function postedNow(context: RecordingContext): Row {
  return { status: "posted", posted_at: context.now, posted_by: context.userId };
}
