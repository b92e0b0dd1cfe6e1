// Meetings with their attendance counts.
import { readNumber, readText, type Payload } from "./reading";
import type { MeetingRow } from "./types";

interface Attendance {
  present: number;
  late: number;
  absent: number;
}

const NOBODY: Attendance = { present: 0, late: 0, absent: 0 };

/** Every attendance row counts: "late" and "absent" as such, any other value (an empty one too) as present. */
export function attendanceByMeeting(attendanceRows: readonly Payload[]): Map<string, Attendance> {
  const byMeeting = new Map<string, Attendance>();
  for (const row of attendanceRows) {
    const meetingId = readText(row.meeting_id);
    let attendance = byMeeting.get(meetingId);
    if (!attendance) byMeeting.set(meetingId, (attendance = { ...NOBODY }));
    const status = row.attendance_status;
    if (status === "late") attendance.late += 1;
    else if (status === "absent") attendance.absent += 1;
    else attendance.present += 1;
  }
  return byMeeting;
}

export function meetingRow(row: Payload, attendance: ReadonlyMap<string, Attendance>): MeetingRow {
  const id = readText(row.id);
  const { present, late, absent } = attendance.get(id) ?? NOBODY;
  return {
    id,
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
  };
}
