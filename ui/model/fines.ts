// Fines are never updated when paid: payments are income rows whose category names the fine's
// reference. Newer payments also carry the fine's id, which decides alone: references may repeat.
import { memberRecordHeader, type LedgerLookups } from "./lookups";
import { isReversed, readNumber, readText, sumAmountsBy, type Payload } from "./reading";
import type { FineRow, LedgerView, MeetingRow } from "./types";

export const FINE_PAYMENT_CATEGORY_PREFIX = "Malipo ya faini: ";

/** The reason the host gives a fine a meeting raised: "Mkutano {reference}". */
export function meetingFineReason(meetingReference: string): string {
  return `Mkutano ${meetingReference}`;
}

/**
 * The fines the meeting raised and that still count: those naming the meeting, and those from before
 * fines named their meeting, found by the reason the host gave them for a member of that meeting. The
 * host finds a meeting's fines the same way when it reverses the meeting.
 */
export function meetingFines(
  view: Pick<LedgerView, "meetingAttendance" | "fines">,
  meeting: Pick<MeetingRow, "id" | "reference">,
): FineRow[] {
  const reason = meetingFineReason(meeting.reference);
  const attendees = new Set(view.meetingAttendance.filter((row) => row.meetingId === meeting.id).map((row) => row.memberId));
  const raised = (fine: FineRow) =>
    fine.meetingId ? fine.meetingId === meeting.id : fine.reason === reason && attendees.has(fine.memberId);
  return view.fines.filter((fine) => !isReversed(fine) && raised(fine));
}

/** Fine statuses (as derived) under which a balance is still owed: waived and paid fines are not. */
const OWED_FINE_STATUSES: ReadonlySet<string> = new Set(["unpaid", "partial", "overdue"]);

/** Paid sums of the income rows that are not reversed: per fine id, and per reference for rows without one. */
export interface FinePayments {
  byFineId: ReadonlyMap<string, number>;
  byReference: ReadonlyMap<string, number>;
}

/** The fine reference a payment names, or null when the row is not a fine payment. */
function paidReference(income: { readonly category?: unknown }): string | null {
  const category = readText(income.category);
  return category.startsWith(FINE_PAYMENT_CATEGORY_PREFIX) ? category.slice(FINE_PAYMENT_CATEGORY_PREFIX.length).trim() : null;
}

/** What a fine payment pays: the fine with its id when it carries one, else every fine with the reference. */
export interface FinePaymentTarget {
  fineId: string;
  reference: string;
}

/** The fine a payment pays, or null when the row is not a fine payment. */
export function finePaymentTarget(income: { readonly category?: unknown; readonly fine_id?: unknown }): FinePaymentTarget | null {
  const reference = paidReference(income);
  return reference === null ? null : { fineId: readText(income.fine_id), reference };
}

export function finePayments(incomeRows: readonly Payload[]): FinePayments {
  return {
    byFineId: sumAmountsBy(incomeRows, (income) => finePaymentTarget(income)?.fineId || null),
    byReference: sumAmountsBy(incomeRows, (income) => {
      const target = finePaymentTarget(income);
      return target && !target.fineId ? target.reference : null;
    }),
  };
}

/** Whether the income row is a payment of the fine: by the fine's id, or by its reference when the row names no id. */
export function paysFine(payment: { readonly category?: unknown; readonly fine_id?: unknown }, fine: Pick<FineRow, "id" | "reference">): boolean {
  const target = finePaymentTarget(payment);
  if (!target) return false;
  return target.fineId ? target.fineId === fine.id : target.reference === fine.reference;
}

/** A reversed fine keeps its figures on screen but is owed by nobody. */
function fineStatus(row: Payload, paid: number, balance: number): string {
  if (isReversed(row)) return "reversed";
  const storedStatus = readText(row.payment_status);
  if (storedStatus === "waived") return "waived";
  if (balance === 0) return "paid";
  if (paid > 0) return "partial";
  return storedStatus || "unpaid";
}

/** What the member still owes on the fine: the share-out deducts it and the amounts due count it. */
export function isFineOwed(fine: Pick<FineRow, "status" | "balance">): boolean {
  return fine.balance > 0 && OWED_FINE_STATUSES.has(fine.status);
}

/**
 * A waiver takes part of the balance off the fine's amount: the stored `waived_amount` grows by it,
 * and a waiver of the whole balance also marks the fine "waived".
 */
export function waivedFineFields(fine: Pick<FineRow, "waivedAmount" | "balance">, waived: number): Record<string, unknown> {
  const fields: Record<string, unknown> = { waived_amount: fine.waivedAmount + waived };
  if (waived >= fine.balance) fields.payment_status = "waived";
  return fields;
}

export function owedFines(view: Pick<LedgerView, "fines">): FineRow[] {
  return view.fines.filter(isFineOwed);
}

/**
 * A payment without a fine id counts for every fine with its reference, each taking the whole sum
 * capped at its own amount; a payment beyond the amount is not carried anywhere.
 */
export function fineRow(row: Payload, payments: FinePayments, lookups: LedgerLookups): FineRow {
  const header = memberRecordHeader(row, lookups);
  const { id, reference } = header;
  const waivedAmount = readNumber(row.waived_amount);
  const chargedAmount = readNumber(row.amount);
  const amount = Math.max(0, chargedAmount - waivedAmount);
  const paidSum = (payments.byFineId.get(id) ?? 0) + (payments.byReference.get(reference) ?? 0);
  const paidAmount = Math.min(amount, paidSum);
  const balance = Math.max(0, amount - paidAmount);
  return {
    ...header,
    fineType: readText(row.fine_type),
    reason: readText(row.reason),
    chargedAmount,
    amount,
    waivedAmount,
    paidAmount,
    balance,
    meetingId: readText(row.meeting_id),
    recordedOn: readText(row.created_at).slice(0, 10),
    dueOn: readText(row.due_on),
    status: fineStatus(row, paidAmount, balance),
  };
}
