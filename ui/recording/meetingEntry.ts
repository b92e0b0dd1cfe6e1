// The meeting table: one line per member, its limits and running total, and the batch that
// posts the whole meeting in one step.
import { beforeJoiningText, entryDateRefusal } from "../model/cycleDates";
import { formatCount, formatMoney } from "../model/format";
import { meetingMemberLines } from "../model/meetings";
import { isListedInMeetings } from "../model/members";
import type { CycleInfo, LedgerView, MeetingRow } from "../model/types";
import { cashAccountId, eventDate, trimmedText, type FormValues, type Refusal } from "./recordingPlan";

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
export const CORRECTION_REASON_REQUIRED_TEXT = "Andika sababu ya kurekebisha mkutano huu.";

export function meetingCorrectedText(oldReference: string): string {
  return `Mkutano ${oldReference} umebatilishwa na marekebisho yake yamewekwa kwa pamoja.`;
}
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
  /** A correction: the posted meeting this one replaces (reversed in the same transaction), and why. */
  p_replaces_meeting_id?: string;
  p_correction_reason?: string;
}

/** The posted meeting a correction replaces. */
export type CorrectedMeeting = Pick<MeetingRow, "id" | "reference" | "status" | "date" | "startsAt" | "location">;

/** Absent members, with leave or without, bring nothing: their money is cleared (it may be typed again). */
export function withAttendance(line: MeetingEntryLine, attendanceStatus: AttendanceStatus): MeetingEntryLine {
  const away = attendanceStatus === "absent" || attendanceStatus === "excused";
  return away
    ? { ...line, attendanceStatus, shareCount: 0, savingsAmount: 0, jamiiAmount: 0 }
    : { ...line, attendanceStatus };
}

/** A meeting to correct as it was recorded: each of its members' attendance, money and notes. */
export function correctionLines(
  view: Pick<LedgerView, "meetingAttendance" | "shares" | "jamiiContributions">,
  meeting: Pick<MeetingRow, "id" | "status">,
): MeetingEntryLine[] {
  return meetingMemberLines(view, meeting).map((line) => ({
    memberId: line.memberId,
    attendanceStatus: ATTENDANCE_OPTIONS.some((option) => option.value === line.attendance)
      ? (line.attendance as AttendanceStatus)
      : "present",
    shareCount: line.shareCount,
    savingsAmount: line.savings,
    jamiiAmount: line.jamii,
    notes: line.notes,
  }));
}

/** Every member who has not left the group, present with the cycle's Jamii contribution. */
export function initialMeetingLines(view: LedgerView): MeetingEntryLine[] {
  const jamiiAmount = view.cycle?.jamiiContributionPerMeeting ?? 0;
  return view.memberOptions.filter(isListedInMeetings).map((member) => ({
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

/** What the meeting table adds up to; attendance other than late, absent or excused counts as present. */
export interface MeetingTotals {
  members: number;
  present: number;
  late: number;
  absent: number;
  excused: number;
  shares: number;
  savings: number;
  jamii: number;
  collections: number;
}

/** Shares are priced with the cycle's share price only for this preview; the host prices them again. */
export function meetingTotals(lines: readonly MeetingEntryLine[], sharePrice: number): MeetingTotals {
  const totals: MeetingTotals = { members: lines.length, present: 0, late: 0, absent: 0, excused: 0, shares: 0, savings: 0, jamii: 0, collections: 0 };
  for (const line of lines) {
    if (line.attendanceStatus === "late" || line.attendanceStatus === "absent" || line.attendanceStatus === "excused") {
      totals[line.attendanceStatus] += 1;
    } else totals.present += 1;
    totals.shares += line.shareCount;
    totals.savings += line.savingsAmount;
    totals.jamii += line.jamiiAmount;
    totals.collections += line.shareCount * sharePrice + line.savingsAmount + line.jamiiAmount;
  }
  return totals;
}

export interface MeetingSummary {
  members: string;
  shares: string;
  collections: string;
}

export function meetingSummary(lines: readonly MeetingEntryLine[], sharePrice: number): MeetingSummary {
  const totals = meetingTotals(lines, sharePrice);
  return {
    members: `Wanachama ${totals.members}`,
    shares: `Hisa ${formatCount(totals.shares)}`,
    collections: `Makusanyo ${formatMoney(totals.collections)}`,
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

export type MeetingBatchPlan = Refusal | { batch: MeetingBatch };

/** A correction names the meeting it replaces and needs a reason, typed in `correction_reason`. */
function correctionKeys(values: FormValues, corrected: CorrectedMeeting | undefined): Refusal | Partial<MeetingBatch> {
  if (!corrected) return {};
  const reason = trimmedText(values, "correction_reason");
  if (!reason) return { refusal: CORRECTION_REASON_REQUIRED_TEXT, field: "correction_reason" };
  return { p_replaces_meeting_id: corrected.id, p_correction_reason: reason };
}

/** Whether a line brings any money (shares, savings or Jamii). */
function bringsMoney(line: MeetingEntryLine): boolean {
  return line.shareCount !== 0 || line.savingsAmount !== 0 || line.jamiiAmount !== 0;
}

/**
 * The meeting's date must be a day of the cycle and not after today. A member who joined after it
 * was not there: her line is left out, and refused when money was typed for her.
 */
function datedLines(
  date: string,
  lines: readonly MeetingEntryLine[],
  view: Pick<LedgerView, "cycle" | "members">,
  today: string,
): Refusal | { lines: MeetingEntryLine[] } {
  const refusal = entryDateRefusal(date, { cycle: view.cycle, today });
  if (refusal) return { refusal, field: "meeting_date" };
  const joined = new Map(view.members.map((member) => [member.id, member] as const));
  const kept: MeetingEntryLine[] = [];
  for (const line of lines) {
    const member = joined.get(line.memberId);
    const joinedOn = member?.joinedOn ?? "";
    if (!joinedOn || joinedOn <= date) kept.push(line);
    else if (bringsMoney(line)) return { refusal: `${member?.name}: ${beforeJoiningText(joinedOn)}`, field: "meeting_date" };
  }
  return { lines: kept };
}

export function buildMeetingBatch(
  values: FormValues,
  lines: readonly MeetingEntryLine[],
  view: LedgerView,
  today: string,
  corrected?: CorrectedMeeting,
): MeetingBatchPlan {
  const cycle = view.cycle;
  if (lines.length === 0) return { refusal: MEETING_NO_LINES_TEXT };
  if (!cycle || lines.some((line) => lineOutOfRange(line, cycle))) return { refusal: MEETING_OUT_OF_RANGE_TEXT };
  const correction = correctionKeys(values, corrected);
  if ("refusal" in correction) return correction;
  const date = eventDate(values, "meeting_date", { today });
  const dated = datedLines(date, lines, view, today);
  if ("refusal" in dated) return dated;
  if (dated.lines.length === 0) return { refusal: MEETING_NO_LINES_TEXT };
  return {
    batch: {
      p_organization_id: view.organization.id,
      p_cycle_id: cycle.id,
      p_meeting_date: date,
      p_starts_at: trimmedText(values, "starts_at") || null,
      p_location: trimmedText(values, "location"),
      p_cash_account_id: cashAccountId(values),
      p_entries: dated.lines.map((line) => ({
        member_id: line.memberId,
        attendance_status: line.attendanceStatus,
        share_count: line.shareCount,
        savings_amount: line.savingsAmount,
        jamii_amount: line.jamiiAmount,
        notes: line.notes.trim(),
      })),
      ...correction,
    },
  };
}
