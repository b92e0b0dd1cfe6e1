// Meetings with their attendance counts, and what each member brought to one meeting.
import { formatDate } from "./format";
import { memberNameOf, type LedgerLookups } from "./lookups";
import { compareText, isReversed, readNumber, readText, type Payload } from "./reading";
import type { LedgerView, MeetingAttendanceRow, MeetingRow } from "./types";

interface Attendance {
  present: number;
  late: number;
  absent: number;
  excused: number;
}

const NOBODY: Attendance = { present: 0, late: 0, absent: 0, excused: 0 };

/**
 * Every attendance row counts: "late", "absent" and "excused" as such, any other value (an empty one
 * too) as present. An excused member was neither there nor missing without leave.
 */
export function attendanceByMeeting(attendanceRows: readonly Payload[]): Map<string, Attendance> {
  const byMeeting = new Map<string, Attendance>();
  for (const row of attendanceRows) {
    const meetingId = readText(row.meeting_id);
    let attendance = byMeeting.get(meetingId);
    if (!attendance) byMeeting.set(meetingId, (attendance = { ...NOBODY }));
    const status = row.attendance_status;
    if (status === "late") attendance.late += 1;
    else if (status === "absent") attendance.absent += 1;
    else if (status === "excused") attendance.excused += 1;
    else attendance.present += 1;
  }
  return byMeeting;
}

export function meetingRow(row: Payload, attendance: ReadonlyMap<string, Attendance>): MeetingRow {
  const id = readText(row.id);
  const { present, late, absent, excused } = attendance.get(id) ?? NOBODY;
  return {
    id,
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    date: readText(row.meeting_date),
    startsAt: readText(row.starts_at),
    location: readText(row.location),
    status: readText(row.status),
    expectedTotal: readNumber(row.expected_total),
    receivedTotal: readNumber(row.received_total),
    present,
    late,
    absent,
    excused,
  };
}

export function meetingAttendanceRow(row: Payload, lookups: LedgerLookups): MeetingAttendanceRow {
  const memberId = readText(row.member_id);
  return {
    meetingId: readText(row.meeting_id),
    memberId,
    memberName: memberNameOf(lookups, memberId),
    status: readText(row.attendance_status),
    notes: readText(row.notes),
  };
}

/** What one member brought to a meeting. */
export interface MeetingMemberLine {
  memberId: string;
  memberName: string;
  /** As stored; null for a member with money rows but no attendance row. */
  attendance: string | null;
  notes: string;
  shareCount: number;
  shares: number;
  savings: number;
  jamii: number;
  total: number;
}

/**
 * Every member the meeting names, in the order of its attendance rows, with the money of the
 * meeting's rows. A corrected (reversed) meeting shows what it recorded, so its reversed rows count;
 * a live meeting counts only the rows that are not reversed.
 */
export function meetingMemberLines(
  view: Pick<LedgerView, "meetingAttendance" | "shares" | "jamiiContributions">,
  meeting: Pick<MeetingRow, "id" | "status">,
): MeetingMemberLine[] {
  const counts = (row: { status: string }) => isReversed(meeting) || !isReversed(row);
  const lines = new Map<string, MeetingMemberLine>();
  const lineOf = (memberId: string, memberName: string) => {
    let line = lines.get(memberId);
    if (!line) {
      line = { memberId, memberName, attendance: null, notes: "", shareCount: 0, shares: 0, savings: 0, jamii: 0, total: 0 };
      lines.set(memberId, line);
    }
    return line;
  };
  for (const row of view.meetingAttendance) {
    if (row.meetingId !== meeting.id) continue;
    const line = lineOf(row.memberId, row.memberName);
    line.attendance = row.status;
    line.notes = row.notes;
  }
  for (const row of view.shares) {
    if (row.meetingId !== meeting.id || !counts(row)) continue;
    const line = lineOf(row.memberId, row.memberName);
    if (row.kind === "savings") line.savings += row.amount;
    else {
      line.shares += row.amount;
      line.shareCount += row.shareCount;
    }
    line.total += row.amount;
  }
  for (const row of view.jamiiContributions) {
    if (row.meetingId !== meeting.id || !counts(row)) continue;
    const line = lineOf(row.memberId, row.memberName);
    line.jamii += row.amount;
    line.total += row.amount;
  }
  return Array.from(lines.values());
}

/** The meetings newest first; of one date, the one stored last (a correction after the meeting it replaced) first. */
export function meetingsNewestFirst(meetings: readonly MeetingRow[]): MeetingRow[] {
  return meetings
    .map((meeting, position) => ({ meeting, position }))
    .sort((a, b) => compareText(b.meeting.date, a.meeting.date) || b.position - a.position)
    .map(({ meeting }) => meeting);
}

/** The meeting already held on a date, if any; a reversed meeting no longer counts. */
export function meetingOnDate(view: Pick<LedgerView, "meetings">, date: string): MeetingRow | null {
  return view.meetings.find((meeting) => meeting.date === date && !isReversed(meeting)) ?? null;
}

/** Asked before a second meeting is stored on the same date. */
export function meetingOnDateQuestion(meeting: Pick<MeetingRow, "reference" | "date">): string {
  return `Tayari kuna mkutano ${meeting.reference} tarehe ${formatDate(meeting.date)}. Weka mkutano mwingine siku hiyo hiyo?`;
}
