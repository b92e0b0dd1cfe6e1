// Who came to the group's meetings. A reversed meeting keeps its rows for the record but no longer
// counts: a meeting taken back counts for nothing, and a meeting a correction replaced is reversed,
// its attendance counted once, in the meeting that replaced it.
import { compareText, isReversed } from "./reading";
import type { MeetingRow } from "./types";

/** One meeting's attendance as the dashboard's chart shows it. */
export interface AttendancePoint {
  date: string;
  reference: string;
  present: number;
  late: number;
  absent: number;
}

type Marks = Pick<MeetingRow, "status" | "present" | "late" | "absent">;

/** Whether the meeting's attendance counts in any figure. */
export function countsAttendance(meeting: Pick<MeetingRow, "status">): boolean {
  return !isReversed(meeting);
}

/** Members present or late over every mark of the meetings that count; excused members are in neither. */
export function attendanceRate(meetings: readonly Marks[]): number | null {
  let attended = 0;
  let marks = 0;
  for (const meeting of meetings) {
    if (!countsAttendance(meeting)) continue;
    attended += meeting.present + meeting.late;
    marks += meeting.present + meeting.late + meeting.absent;
  }
  return marks > 0 ? attended / marks : null;
}

/** One point per meeting that counts and has a mark, in date order. */
export function attendancePoints(meetings: readonly MeetingRow[]): AttendancePoint[] {
  return meetings
    .filter((meeting) => countsAttendance(meeting) && meeting.present + meeting.late + meeting.absent > 0)
    .map(({ date, reference, present, late, absent }) => ({ date, reference, present, late, absent }))
    .sort((a, b) => compareText(a.date, b.date));
}
