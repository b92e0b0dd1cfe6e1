import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { meetingMemberLines } from "./meetings";
import { members, snapshotWith, TODAY } from "./testing/snapshots";

const attendance = (meetingId: string, memberId: string, status: string, notes = "") => ({
  meeting_id: meetingId,
  member_id: memberId,
  attendance_status: status,
  notes,
});
const shareRow = (id: string, meetingId: string, memberId: string, kind: string, amount: number, status = "posted") => ({
  id,
  meeting_id: meetingId,
  member_id: memberId,
  kind,
  amount,
  share_count: kind === "shares" ? amount / 10000 : 0,
  status,
});
const jamii = (id: string, meetingId: string, memberId: string, amount: number, status = "posted") => ({ id, meeting_id: meetingId, member_id: memberId, amount, status });

function viewOf(meetingStatus: string) {
  return buildLedgerView(
    snapshotWith({
      members: members("Asha", "Juma", "Neema", "Rehema", "Zuberi"),
      meetings: [{ id: "mt1", reference: "MKT-1", status: meetingStatus }, { id: "mt2", reference: "MKT-2", status: "posted" }],
      meeting_attendance: [
        attendance("mt1", "m1", "present"),
        attendance("mt1", "m2", "late", "Alifika saa nne"),
        attendance("mt1", "m3", "excused"),
        attendance("mt1", "m4", "absent"),
        attendance("mt2", "m1", "absent"),
      ],
      share_transactions: [
        shareRow("s1", "mt1", "m1", "shares", 30000),
        shareRow("s2", "mt1", "m1", "savings", 5000),
        shareRow("s3", "mt1", "m2", "shares", 10000),
        shareRow("s4", "mt1", "m2", "shares", 20000, "reversed"),
        shareRow("s5", "mt2", "m1", "shares", 90000),
        shareRow("s6", "", "m4", "shares", 10000),
      ],
      jamii_contributions: [jamii("j1", "mt1", "m1", 2000), jamii("j2", "mt1", "m2", 2000), jamii("j3", "mt1", "m5", 1000)],
    }),
    TODAY,
  );
}

const lineFigures = (view: ReturnType<typeof viewOf>) =>
  meetingMemberLines(view, view.meetings[0]).map((line) => [line.memberName, line.attendance, line.notes, line.shareCount, line.shares, line.savings, line.jamii, line.total]);

describe("a meeting's member lines", () => {
  it("lists every member it names, excused and absent ones too, with the money of its live rows", () => {
    expect(lineFigures(viewOf("posted"))).toEqual([
      ["Asha", "present", "", 3, 30000, 5000, 2000, 37000],
      ["Juma", "late", "Alifika saa nne", 1, 10000, 0, 2000, 12000],
      ["Neema", "excused", "", 0, 0, 0, 0, 0],
      ["Rehema", "absent", "", 0, 0, 0, 0, 0],
      // Money recorded for the meeting without an attendance row still shows.
      ["Zuberi", null, "", 0, 0, 0, 1000, 1000],
    ]);
  });

  it("shows what a reversed meeting recorded, its reversed rows included", () => {
    expect(lineFigures(viewOf("reversed"))[1]).toEqual(["Juma", "late", "Alifika saa nne", 3, 30000, 0, 2000, 32000]);
  });

  it("agrees with the meeting's attendance counts", () => {
    const view = viewOf("posted");
    const lines = meetingMemberLines(view, view.meetings[0]).filter((line) => line.attendance !== null);
    const { present, late, absent, excused } = view.meetings[0];
    expect([present, late, absent, excused]).toEqual(
      ["present", "late", "absent", "excused"].map((status) => lines.filter((line) => line.attendance === status).length),
    );
  });
});
