import { describe, expect, it } from "vitest";
import { ALREADY_REVERSED_TEXT, CORRECTION_ROLE_REFUSED, REASON_REQUIRED_TEXT } from "../model/corrections";
import { SESSION_ENDED_TEXT } from "../model/ledgerClient";
import { buildLedgerView } from "../model/ledgerView";
import type { LedgerView } from "../model/types";
import { meetingFines } from "../model/fines";
import { buildMeetingReversal, finePaidText, meetingChangeBlock } from "./meetingCorrection";
import { meetingRecords, meetingViewWith, TODAY } from "./testing/recordingFixtures";

function meetingOf(view: LedgerView) {
  return view.meetings.find((meeting) => meeting.id === "mt-1")!;
}

describe("reversing a meeting", () => {
  it("asks the host to reverse the meeting, with the reason trimmed", () => {
    const view = meetingViewWith();
    expect(buildMeetingReversal(view, meetingOf(view), "  Mkutano uliwekwa mara mbili ")).toEqual({
      procedure: { name: "reverse_meeting", args: { meeting_id: "mt-1", reason: "Mkutano uliwekwa mara mbili" } },
      successText: "Mkutano MKT-501 umebatilishwa pamoja na mahudhurio, makusanyo na faini zake.",
    });
  });

  it.each<[string, () => LedgerView, string, string]>([
    ["a member who may not correct", () => buildLedgerView({ workspaceName: "U", user: { id: "u2", displayName: "", email: "", phone: "", role: "member" }, records: meetingRecords() }, TODAY), "x", CORRECTION_ROLE_REFUSED],
    ["an ended session", () => { const view = meetingViewWith(); return { ...view, user: { ...view.user!, id: "" } }; }, "x", SESSION_ENDED_TEXT],
    ["no reason", () => meetingViewWith(), "   ", REASON_REQUIRED_TEXT],
    ["a meeting already reversed", () => meetingViewWith({ meetings: [{ id: "mt-1", reference: "MKT-501", status: "reversed" }] }), "x", ALREADY_REVERSED_TEXT],
    [
      "a fine of it already paid",
      () => meetingViewWith({ income_transactions: [{ id: "i9", cycle_id: "cycle-1", category: "Malipo ya faini: FNI-601", fine_id: "f-mt-1", amount: 2000, status: "posted" }] }),
      "x",
      finePaidText("FNI-601"),
    ],
  ])("refuses %s", (_label, view, reason, refusal) => {
    const shown = view();
    expect(buildMeetingReversal(shown, meetingOf(shown), reason)).toEqual({ refusal });
  });

  it("finds the fines naming the meeting, and older ones by its reason for its own members", () => {
    const view = meetingViewWith({
      fines: [
        { id: "f-named", meeting_id: "mt-1", member_id: "m3", reference: "FNI-600", reason: "Kuchelewa", amount: 2000, payment_status: "unpaid" },
        { id: "f-mt-1", member_id: "m1", reference: "FNI-601", reason: "Mkutano MKT-501", amount: 2000, payment_status: "unpaid" },
        { id: "f-other", member_id: "m3", reference: "FNI-603", reason: "Mkutano MKT-501", amount: 2000, payment_status: "unpaid" },
        { id: "f-elsewhere", meeting_id: "mt-9", member_id: "m1", reference: "FNI-605", reason: "Mkutano MKT-501", amount: 2000, payment_status: "unpaid" },
        { id: "f-manual", member_id: "m1", reference: "FNI-604", reason: "Kelele", amount: 2000, payment_status: "unpaid" },
        { id: "f-gone", meeting_id: "mt-1", member_id: "m1", reference: "FNI-606", reason: "Kuchelewa", amount: 2000, payment_status: "unpaid", status: "reversed" },
      ],
    });
    expect(meetingFines(view, meetingOf(view)).map((fine) => fine.id)).toEqual(["f-named", "f-mt-1"]);
    expect(meetingChangeBlock(view, meetingOf(view))).toBeNull();
  });
});
