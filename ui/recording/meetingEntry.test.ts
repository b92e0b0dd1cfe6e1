import { describe, expect, it } from "vitest";
import {
  buildMeetingBatch,
  correctionLines,
  initialMeetingLines,
  jamiiLimit,
  MEETING_NO_LINES_TEXT,
  MEETING_OUT_OF_RANGE_TEXT,
  meetingSummary,
  meetingTotals,
  withAttendance,
  type AttendanceStatus,
  type MeetingEntryLine,
} from "./meetingEntry";
import { beforeJoiningText, futureDateText } from "../model/cycleDates";
import { baseRecords, meetingViewWith, TODAY, viewWith } from "./testing/recordingFixtures";

const view = viewWith();

function line(change: Partial<MeetingEntryLine> = {}): MeetingEntryLine {
  return { memberId: "m1", attendanceStatus: "present", shareCount: 0, savingsAmount: 0, jamiiAmount: 0, notes: "", ...change };
}

describe("meeting lines", () => {
  it("starts every member, suspended ones included, present with the cycle's Jamii contribution", () => {
    expect(initialMeetingLines(view)).toEqual([
      line({ memberId: "m1", jamiiAmount: 1000 }),
      line({ memberId: "m2", jamiiAmount: 1000 }),
      line({ memberId: "m3", jamiiAmount: 1000 }),
    ]);
  });

  it("starts Jamii at 0 without a cycle", () => {
    expect(initialMeetingLines(viewWith({ cycles: [] })).map((entry) => entry.jamiiAmount)).toEqual([0, 0, 0]);
  });

  it("sums shares at the share price with savings and Jamii", () => {
    const lines = [line({ shareCount: 2, savingsAmount: 5000, jamiiAmount: 1000 }), line(), line()];
    expect(meetingSummary(lines, 10000)).toEqual({ members: "Wanachama 3", shares: "Hisa 2", collections: "Makusanyo TZS 26,000" });
  });

  it("counts attendance and adds up shares, savings and Jamii for the confirmation", () => {
    const lines = [
      line({ shareCount: 2, savingsAmount: 5000, jamiiAmount: 1000 }),
      line({ attendanceStatus: "late", shareCount: 1, jamiiAmount: 1000 }),
      line({ attendanceStatus: "absent" }),
      line({ attendanceStatus: "excused" }),
    ];
    expect(meetingTotals(lines, 10000)).toEqual({
      members: 4,
      present: 1,
      late: 1,
      absent: 1,
      excused: 1,
      shares: 3,
      savings: 5000,
      jamii: 2000,
      collections: 37000,
    });
  });

  it.each<[AttendanceStatus, Partial<MeetingEntryLine>]>([
    ["absent", { shareCount: 0, savingsAmount: 0, jamiiAmount: 0 }],
    ["excused", { shareCount: 0, savingsAmount: 0, jamiiAmount: 0 }],
    ["late", { shareCount: 2, savingsAmount: 5000, jamiiAmount: 1000 }],
    ["present", { shareCount: 2, savingsAmount: 5000, jamiiAmount: 1000 }],
  ])("a member marked %s keeps or loses her money", (status, money) => {
    const typed = line({ shareCount: 2, savingsAmount: 5000, jamiiAmount: 1000, notes: "simu" });
    expect(withAttendance(typed, status)).toEqual({ ...typed, attendanceStatus: status, ...money });
  });

  it("starts a correction from what the meeting recorded for each of its members", () => {
    const meetingView = meetingViewWith();
    expect(correctionLines(meetingView, { id: "mt-1", status: "posted" })).toEqual([
      line({ memberId: "m1", attendanceStatus: "late", shareCount: 2, savingsAmount: 5000, jamiiAmount: 1000, notes: "Alifika saa nane" }),
      line({ memberId: "m2", attendanceStatus: "absent" }),
    ]);
  });

  it("limits Jamii to the contribution times the payments allowed per meeting", () => {
    expect(jamiiLimit(view.cycle!)).toBe(2000);
  });
});

describe("meeting batch", () => {
  const values = { meeting_date: "2026-08-01", starts_at: "14:30", location: "  Ofisi ya kikundi ", cash_account_id: "cash-1" };

  it("sends all seven keys and one entry per line, notes included", () => {
    const lines = [line({ shareCount: 2, notes: "Amelipa kwa simu" }), line({ memberId: "m2", attendanceStatus: "late", savingsAmount: 3000, jamiiAmount: 2000 })];
    expect(buildMeetingBatch(values, lines, view, TODAY)).toEqual({
      batch: {
        p_organization_id: "org-1",
        p_cycle_id: "cycle-1",
        p_meeting_date: "2026-08-01",
        p_starts_at: "14:30",
        p_location: "Ofisi ya kikundi",
        p_cash_account_id: "cash-1",
        p_entries: [
          { member_id: "m1", attendance_status: "present", share_count: 2, savings_amount: 0, jamii_amount: 0, notes: "Amelipa kwa simu" },
          { member_id: "m2", attendance_status: "late", share_count: 0, savings_amount: 3000, jamii_amount: 2000, notes: "" },
        ],
      },
    });
  });

  it("sends today, no start time and no account when those fields are empty", () => {
    const plan = buildMeetingBatch({ meeting_date: "", starts_at: "", location: "", cash_account_id: "" }, [line()], view, TODAY);
    expect(plan).toMatchObject({ batch: { p_meeting_date: TODAY, p_starts_at: null, p_location: "", p_cash_account_id: null } });
  });

  it.each<[string, Partial<MeetingEntryLine>]>([
    ["shares above the maximum", { shareCount: 6 }],
    ["negative shares", { shareCount: -1 }],
    ["a fractional share count", { shareCount: 1.5 }],
    ["negative savings", { savingsAmount: -5 }],
    ["negative Jamii", { jamiiAmount: -1 }],
    ["Jamii above the limit", { jamiiAmount: 2001 }],
  ])("refuses %s", (_label, change) => {
    expect(buildMeetingBatch(values, [line(), line(change)], view, TODAY)).toEqual({ refusal: MEETING_OUT_OF_RANGE_TEXT });
  });

  it("refuses a meeting without lines", () => {
    expect(buildMeetingBatch(values, [], view, TODAY)).toEqual({ refusal: MEETING_NO_LINES_TEXT });
  });

  it.each<[string, string, string]>([
    ["after today", "2026-08-03", futureDateText(TODAY)],
    ["before the cycle", "2025-12-31", "Tarehe isiwe kabla ya mzunguko kuanza (01 Jan 2026)."],
  ])("refuses a date %s beside the date field", (_case, date, refusal) => {
    expect(buildMeetingBatch({ ...values, meeting_date: date }, [line()], view, TODAY)).toEqual({ refusal, field: "meeting_date" });
  });

  // Juma joined on 1 August 2026, after a meeting of 20 July.
  const joinedLater = viewWith({
    members: (baseRecords.members as Record<string, unknown>[]).map((member) =>
      member.id === "m2" ? { ...member, joined_on: "2026-08-01" } : member,
    ),
  });
  const july = { ...values, meeting_date: "2026-07-20" };

  it("leaves out a member who joined after the meeting, when nothing was typed for her", () => {
    const plan = buildMeetingBatch(july, [line({ savingsAmount: 500 }), line({ memberId: "m2" })], joinedLater, TODAY);
    expect(plan).toMatchObject({ batch: { p_entries: [{ member_id: "m1", savings_amount: 500 }] } });
  });

  it("refuses money typed for a member before she joined", () => {
    expect(buildMeetingBatch(july, [line(), line({ memberId: "m2", jamiiAmount: 1000 })], joinedLater, TODAY)).toEqual({
      refusal: `Juma Ali: ${beforeJoiningText("2026-08-01")}`,
      field: "meeting_date",
    });
  });
});
