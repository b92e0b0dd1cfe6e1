// Taking back a posted meeting: "Batilisha mkutano" reverses it with everything it wrote, in one
// transaction with its audit row. A correction does the same inside the host's meeting posting.
import {
  ALREADY_REVERSED_TEXT,
  canCorrect,
  CORRECTION_ROLE_REFUSED,
  REASON_REQUIRED_TEXT,
  reversalBlock,
  type CorrectionOutcome,
} from "../model/corrections";
import { meetingFineReason } from "../model/fines";
import { SESSION_ENDED_TEXT } from "../model/ledgerClient";
import { isReversed } from "../model/reading";
import type { FineRow, LedgerView, MeetingRow } from "../model/types";
import { insertRows, updateRows, updateRowsById, type MutationRequest } from "../model/writePlan";

export function meetingReversedText(reference: string): string {
  return `Mkutano ${reference} umebatilishwa pamoja na mahudhurio, makusanyo na faini zake.`;
}

export function finePaidText(fineReference: string): string {
  return `Faini ${fineReference} ya mkutano huu imelipwa; batilisha malipo yake kwanza.`;
}

type MeetingView = Pick<
  LedgerView,
  "meetingAttendance" | "fines" | "repayments" | "cashTransactions" | "jamiiRepayments" | "cashbookEntries" | "totals" | "cashAccounts"
>;
type Meeting = Pick<MeetingRow, "id" | "reference" | "status">;

/**
 * The fines the meeting raised and that still count: those the host gave its reason ("Mkutano
 * {reference}") for a member of that meeting.
 */
export function meetingFines(view: Pick<LedgerView, "meetingAttendance" | "fines">, meeting: Meeting): FineRow[] {
  const reason = meetingFineReason(meeting.reference);
  const attendees = new Set(view.meetingAttendance.filter((row) => row.meetingId === meeting.id).map((row) => row.memberId));
  return view.fines.filter((fine) => !isReversed(fine) && fine.reason === reason && attendees.has(fine.memberId));
}

/** Why the meeting cannot be reversed or corrected now: already reversed, or a fine of it is paid. */
export function meetingChangeBlock(view: MeetingView, meeting: Meeting): string | null {
  if (isReversed(meeting)) return ALREADY_REVERSED_TEXT;
  for (const fine of meetingFines(view, meeting)) {
    if (reversalBlock(view, { table: "fines", id: fine.id, status: fine.status })) return finePaidText(fine.reference);
  }
  return null;
}

/** Whether the signed-in user may reverse or correct the meeting at all. */
export function canChangeMeeting(view: Pick<LedgerView, "user">, meeting: Meeting): boolean {
  return canCorrect(view) && !isReversed(meeting);
}

/**
 * The meeting, its attendance, its money rows not reversed before and its fines marked reversed with
 * when, by whom and why, and the audit row "meeting.reversed", as one plan.
 */
export function buildMeetingReversalPlan(
  view: MeetingView & Pick<LedgerView, "user" | "organization" | "shares" | "jamiiContributions">,
  meeting: Meeting,
  reason: string,
  now: Date,
): CorrectionOutcome {
  if (!canCorrect(view)) return { refusal: CORRECTION_ROLE_REFUSED };
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT };
  const why = reason.trim();
  if (!why) return { refusal: REASON_REQUIRED_TEXT };
  const blocked = meetingChangeBlock(view, meeting);
  if (blocked) return { refusal: blocked };

  const marks = { status: "reversed", reversed_at: now.toISOString(), reversed_by: userId, reversal_reason: why };
  const liveIds = (rows: readonly { id: string; meetingId: string; status: string }[]) =>
    rows.filter((row) => row.meetingId === meeting.id && !isReversed(row)).map((row) => row.id);
  const byIds: [string, string[]][] = [
    ["share_transactions", liveIds(view.shares)],
    ["jamii_contributions", liveIds(view.jamiiContributions)],
    ["fines", meetingFines(view, meeting).map((fine) => fine.id)],
  ];
  const plan: MutationRequest[] = [
    updateRowsById("meetings", marks, [meeting.id]),
    updateRows("meeting_attendance", marks, { meeting_id: meeting.id }),
    ...byIds.filter(([, ids]) => ids.length > 0).map(([table, ids]) => updateRowsById(table, marks, ids)),
    insertRows("audit_logs", {
      organization_id: view.organization.id,
      actor_id: userId,
      action: "meeting.reversed",
      entity_type: "meetings",
      entity_id: meeting.id,
      reason: why,
      old_data: { status: meeting.status, reference: meeting.reference },
      new_data: { status: "reversed" },
    }),
  ];
  return { plan, successText: meetingReversedText(meeting.reference) };
}
