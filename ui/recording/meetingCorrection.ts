// Taking back a posted meeting: "Batilisha mkutano" asks the host to reverse it with everything it
// wrote, in one transaction with its audit row. A correction does the same inside the host's meeting
// posting. Both are refused here first while a fine of the meeting is paid.
import { ALREADY_REVERSED_TEXT, canCorrect, CORRECTION_ROLE_REFUSED, REASON_REQUIRED_TEXT, reversalBlock } from "../model/corrections";
import { meetingFines } from "../model/fines";
import { SESSION_ENDED_TEXT, type BuiltAction } from "../model/ledgerClient";
import { isReversed } from "../model/reading";
import type { LedgerView, MeetingRow } from "../model/types";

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
 * The host's reversal of the meeting: it marks the meeting, its attendance, its money rows not
 * reversed before and its fines reversed with when, by whom and why, and writes the audit row
 * "meeting.reversed", in one transaction.
 */
export function buildMeetingReversal(view: MeetingView & Pick<LedgerView, "user">, meeting: Meeting, reason: string): BuiltAction {
  if (!canCorrect(view)) return { refusal: CORRECTION_ROLE_REFUSED };
  if (!view.user?.id) return { refusal: SESSION_ENDED_TEXT };
  const why = reason.trim();
  if (!why) return { refusal: REASON_REQUIRED_TEXT };
  const blocked = meetingChangeBlock(view, meeting);
  if (blocked) return { refusal: blocked };
  return {
    procedure: { name: "reverse_meeting", args: { meeting_id: meeting.id, reason: why } },
    successText: meetingReversedText(meeting.reference),
  };
}
