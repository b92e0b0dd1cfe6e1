import { describe, expect, it } from "vitest";
import { ALREADY_REVERSED_TEXT, CORRECTION_ROLE_REFUSED, REASON_REQUIRED_TEXT } from "../model/corrections";
import { buildLedgerView } from "../model/ledgerView";
import type { LedgerView } from "../model/types";
import type { WritePlan } from "../model/writePlan";
import { buildMeetingReversalPlan, finePaidText, meetingChangeBlock, meetingFines } from "./meetingCorrection";
import { meetingRecords, meetingViewWith, TODAY } from "./testing/recordingFixtures";

const NOW = new Date("2026-08-02T09:15:00.000Z");
const marks = { status: "reversed", reversed_at: NOW.toISOString(), reversed_by: "user-1", reversal_reason: "Mkutano uliwekwa mara mbili" };

function meetingOf(view: LedgerView) {
  return view.meetings.find((meeting) => meeting.id === "mt-1")!;
}

/** What the snapshot would hold after the plan: each update applied to its matching rows. */
function afterPlan(view: LedgerView, plan: WritePlan) {
  const tables = structuredClone(meetingRecords()) as Record<string, Record<string, unknown>[]>;
  for (const request of plan) {
    if (request.action !== "update") continue;
    for (const row of tables[request.table] ?? []) {
      const matches = request.filters.every((filter) =>
        Array.isArray(filter.value) ? filter.value.includes(row[filter.column]) : row[filter.column] === filter.value,
      );
      if (matches) Object.assign(row, request.payload as object);
    }
  }
  return buildLedgerView({ workspaceName: "Upendo", user: view.user, records: tables }, TODAY);
}

describe("reversing a meeting", () => {
  it("marks the meeting, its attendance, its money and its fines reversed, with one audit row", () => {
    const view = meetingViewWith();
    const outcome = buildMeetingReversalPlan(view, meetingOf(view), "  Mkutano uliwekwa mara mbili ", NOW);
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    expect(outcome.successText).toBe("Mkutano MKT-501 umebatilishwa pamoja na mahudhurio, makusanyo na faini zake.");
    expect(outcome.plan.map((request) => [request.table, request.action, request.filters])).toEqual([
      ["meetings", "update", [{ column: "id", operator: "in", value: ["mt-1"] }]],
      ["meeting_attendance", "update", [{ column: "meeting_id", operator: "eq", value: "mt-1" }]],
      ["share_transactions", "update", [{ column: "id", operator: "in", value: ["s-mt-1", "s-mt-2"] }]],
      ["jamii_contributions", "update", [{ column: "id", operator: "in", value: ["j-mt-1"] }]],
      ["fines", "update", [{ column: "id", operator: "in", value: ["f-mt-1", "f-mt-2"] }]],
      ["audit_logs", "insert", []],
    ]);
    for (const request of outcome.plan.slice(0, 5)) expect(request.payload).toEqual(marks);
    expect(outcome.plan[5].payload).toEqual({
      organization_id: "org-1",
      actor_id: "user-1",
      action: "meeting.reversed",
      entity_type: "meetings",
      entity_id: "mt-1",
      reason: "Mkutano uliwekwa mara mbili",
      old_data: { status: "posted", reference: "MKT-501" },
      new_data: { status: "reversed" },
    });
  });

  it("takes the meeting's money and fines out of every figure, and nothing else", () => {
    const view = meetingViewWith();
    const outcome = buildMeetingReversalPlan(view, meetingOf(view), "Mara mbili", NOW);
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    const after = afterPlan(view, outcome.plan);
    // 500,000 of single shares stay; the meeting's 25,000 of shares and savings go.
    expect(view.totals.shares - after.totals.shares).toBe(25000);
    expect(after.totals.shares).toBe(500000);
    expect(view.totals.finesDue - after.totals.finesDue).toBe(7000);
    expect(meetingOf(after).status).toBe("reversed");
  });

  it("leaves out rows of the meeting reversed before, so they keep their own trail", () => {
    const view = meetingViewWith({
      share_transactions: [
        { id: "s-mt-1", meeting_id: "mt-1", cycle_id: "cycle-1", member_id: "m1", kind: "shares", share_count: 2, amount: 20000, status: "reversed" },
      ],
    });
    const outcome = buildMeetingReversalPlan(view, meetingOf(view), "Mara mbili", NOW);
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    expect(outcome.plan.map((request) => request.table)).not.toContain("share_transactions");
  });

  it.each<[string, () => LedgerView, string, string]>([
    ["a member who may not correct", () => buildLedgerView({ workspaceName: "U", user: { id: "u2", displayName: "", email: "", phone: "", role: "member" }, records: meetingRecords() }, TODAY), "x", CORRECTION_ROLE_REFUSED],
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
    expect(buildMeetingReversalPlan(shown, meetingOf(shown), reason, NOW)).toEqual({ refusal });
  });

  it("finds only the fines the meeting raised for its own members", () => {
    const view = meetingViewWith({
      fines: [
        { id: "f-mt-1", member_id: "m1", reference: "FNI-601", reason: "Mkutano MKT-501", amount: 2000, payment_status: "unpaid" },
        { id: "f-other", member_id: "m3", reference: "FNI-603", reason: "Mkutano MKT-501", amount: 2000, payment_status: "unpaid" },
        { id: "f-manual", member_id: "m1", reference: "FNI-604", reason: "Kelele", amount: 2000, payment_status: "unpaid" },
      ],
    });
    expect(meetingFines(view, meetingOf(view)).map((fine) => fine.id)).toEqual(["f-mt-1"]);
    expect(meetingChangeBlock(view, meetingOf(view))).toBeNull();
  });
});
