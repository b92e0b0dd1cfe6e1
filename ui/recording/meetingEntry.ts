// The meeting table: one line per member, its limits and running total, and the batch that
// posts the whole meeting in one step.
import { formatCount, formatMoney } from "../model/format";
import type { CycleInfo, LedgerView } from "../model/types";
import { cashAccountId, eventDate, trimmedText, type FormValues } from "./recordingPlan";

export type AttendanceStatus = "present" | "late" | "absent" | "excused";

export const ATTENDANCE_OPTIONS: ReadonlyArray<{ value: AttendanceStatus; label: string }> = [
  { value: "present", label: "Amefika" },
  { value: "late", label: "Amechelewa" },
  { value: "absent", label: "Hayupo" },
  { value: "excused", label: "Ruhusa" },
];

export const MEETING_NO_LINES_TEXT = "Ongeza angalau mwanachama mmoja kwenye mkutano.";
export const MEETING_OUT_OF_RANGE_TEXT = "Hakiki hisa, akiba na Jamii. Kiasi kimezidi kiwango au ni hasi.";
export const MEETING_POSTED_TEXT = "Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.";
export const MEETING_FINES_NOTE =
  "Faini za kuchelewa au kutohudhuria zitatengenezwa moja kwa moja kulingana na Mipangilio.";

export function meetingRefusedText(error: string): string {
  return `Mkutano haujahifadhiwa: ${error}`;
}

export interface MeetingEntryLine {
  memberId: string;
  attendanceStatus: AttendanceStatus;
  shareCount: number;
  savingsAmount: number;
  jamiiAmount: number;
  notes: string;
}

export interface MeetingBatchEntry {
  member_id: string;
  attendance_status: AttendanceStatus;
  share_count: number;
  savings_amount: number;
  jamii_amount: number;
  notes: string;
}

export interface MeetingBatch {
  p_organization_id: string;
  p_cycle_id: string;
  p_meeting_date: string;
  p_starts_at: string | null;
  p_location: string;
  p_cash_account_id: string | null;
  p_entries: MeetingBatchEntry[];
}

/** Every member of the group, whatever the status, present with the cycle's Jamii contribution. */
export function initialMeetingLines(view: LedgerView): MeetingEntryLine[] {
  const jamiiAmount = view.cycle?.jamiiContributionPerMeeting ?? 0;
  return view.memberOptions.map((member) => ({
    memberId: member.id,
    attendanceStatus: "present",
    shareCount: 0,
    savingsAmount: 0,
    jamiiAmount,
    notes: "",
  }));
}

/** The most Jamii one member may pay at one meeting. */
export function jamiiLimit(cycle: CycleInfo): number {
  return cycle.jamiiContributionPerMeeting * cycle.maxJamiiPaymentsPerMeeting;
}

export interface MeetingSummary {
  members: string;
  shares: string;
  collections: string;
}

/** Shares are priced with the cycle's share price only for this preview; the host prices them again. */
export function meetingSummary(lines: readonly MeetingEntryLine[], sharePrice: number): MeetingSummary {
  let shares = 0;
  let collections = 0;
  for (const line of lines) {
    shares += line.shareCount;
    collections += line.shareCount * sharePrice + line.savingsAmount + line.jamiiAmount;
  }
  return {
    members: `Wanachama ${lines.length}`,
    shares: `Hisa ${formatCount(shares)}`,
    collections: `Makusanyo ${formatMoney(collections)}`,
  };
}

/** The host reads a fractional share count as none at all, so it is refused here like a negative one. */
export function lineOutOfRange(line: MeetingEntryLine, cycle: CycleInfo): boolean {
  return (
    !Number.isInteger(line.shareCount) ||
    line.shareCount < 0 ||
    line.shareCount > cycle.maxSharesPerMeeting ||
    line.savingsAmount < 0 ||
    line.jamiiAmount < 0 ||
    line.jamiiAmount > jamiiLimit(cycle)
  );
}

export type MeetingBatchPlan = { refusal: string } | { batch: MeetingBatch };

export function buildMeetingBatch(
  values: FormValues,
  lines: readonly MeetingEntryLine[],
  view: LedgerView,
  today: string,
): MeetingBatchPlan {
  const cycle = view.cycle;
  if (lines.length === 0) return { refusal: MEETING_NO_LINES_TEXT };
  if (!cycle || lines.some((line) => lineOutOfRange(line, cycle))) return { refusal: MEETING_OUT_OF_RANGE_TEXT };
  return {
    batch: {
      p_organization_id: view.organization.id,
      p_cycle_id: cycle.id,
      p_meeting_date: eventDate(values, "meeting_date", { today }),
      p_starts_at: trimmedText(values, "starts_at") || null,
      p_location: trimmedText(values, "location"),
      p_cash_account_id: cashAccountId(values),
      p_entries: lines.map((line) => ({
        member_id: line.memberId,
        attendance_status: line.attendanceStatus,
        share_count: line.shareCount,
        savings_amount: line.savingsAmount,
        jamii_amount: line.jamiiAmount,
        notes: line.notes,
      })),
    },
  };
}
