import { describe, expect, it } from "vitest";
import { failing } from "../model/testing/fakeClient";
import type { MemberFileReading } from "../import/readMemberFile";
import { MEETING_POSTED_TEXT } from "./meetingEntry";
import { submitRecording, type RecordingEffects, type RecordingSubmission } from "./submitRecording";
import type { RecordingType } from "./recordingTypes";
import { recordingClient, viewWith, type FakeRecordingClient } from "./testing/recordingFixtures";

function effectsFor(client: FakeRecordingClient) {
  const events: string[] = [];
  const effects: RecordingEffects = {
    client,
    refresh: () => events.push("refresh"),
    notify: (text) => events.push(`notify: ${text}`),
    close: () => events.push("close"),
    setSaving: (saving) => events.push(saving ? "saving" : "saved"),
    showImportError: (text) => events.push(`import error: ${text}`),
  };
  return { effects, events };
}

function submission(type: RecordingType, values: Record<string, string>, extra: Partial<RecordingSubmission> = {}): RecordingSubmission {
  return { type, view: viewWith(), values, meetingLines: [], importReading: null, now: new Date("2026-08-02T09:15:00.000Z"), ...extra };
}

const fineValues = { member_id: "m2", fine_type_id: "ft-late", amount: "2000", due_on: "", reason: "" };

describe("submitRecording", () => {
  it("inserts the row, then its audit entry, then refreshes, closes and reports", async () => {
    const client = recordingClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues), effects);
    expect(client.requests.map((request) => [request.table, request.action])).toEqual([
      ["fines", "insert"],
      ["audit_logs", "insert"],
    ]);
    expect(client.requests[1].payload).toEqual({
      organization_id: "org-1",
      actor_id: "user-1",
      action: "fine.created",
      entity_type: "fines",
      reason: "Faini imehifadhiwa.",
    });
    expect(events).toEqual(["saving", "refresh", "saved", "close", "notify: Faini imehifadhiwa."]);
  });

  it("reports a refusal and writes nothing", async () => {
    const client = recordingClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("shares", { member_id: "m1", kind: "shares", share_count: "9" }), effects);
    expect(client.requests).toEqual([]);
    expect(events).toEqual(["saving", "saved", "notify: Hisa lazima ziwe kati ya 1 na 5."]);
  });

  it("reports a failed insert and writes no audit entry", async () => {
    const client = recordingClient({ respond: failing("fines", "insert", "diski imejaa") });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues), effects);
    expect(client.requests).toHaveLength(1);
    expect(events).toEqual(["saving", "saved", "notify: Imeshindikana kuhifadhi: diski imejaa"]);
  });

  it("succeeds even when the audit entry fails", async () => {
    const client = recordingClient({ respond: failing("audit_logs", "insert", "hitilafu") });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("cash", { transaction_type: "expense", category: "Usafiri", amount: "5000" }), effects);
    expect(events.at(-1)).toBe("notify: Matumizi yamewekwa na kitabu cha fedha kimesasishwa.");
    expect(client.requests[1].payload).toMatchObject({ action: "cash.created", entity_type: "expenses" });
  });

  it("stops when the session has ended", async () => {
    const client = recordingClient({ user: null });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues), effects);
    expect(client.requests).toEqual([]);
    expect(events).toEqual(["saving", "saved", "notify: Kikao chako kimeisha. Ingia tena kuendelea."]);
  });

  it("does nothing while the cycle-required block is shown, but saves a member", async () => {
    const noCycle = viewWith({ cycles: [] });
    const client = recordingClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues, { view: noCycle }), effects);
    expect(events).toEqual([]);
    await submitRecording(submission("member", { full_name: "Asha" }, { view: noCycle }), effects);
    expect(client.requests[0]).toMatchObject({ table: "members", payload: { full_name: "Asha" } });
  });
});

describe("meeting posting", () => {
  const lines = [{ memberId: "m1", attendanceStatus: "late" as const, shareCount: 2, savingsAmount: 0, jamiiAmount: 1000, notes: "" }];

  it("posts the batch once and writes no audit entry", async () => {
    const client = recordingClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("meeting", { meeting_date: "2026-08-01" }, { meetingLines: lines }), effects);
    expect(client.batches).toHaveLength(1);
    expect(client.batches[0]).toMatchObject({ p_meeting_date: "2026-08-01", p_entries: [{ member_id: "m1", attendance_status: "late" }] });
    expect(client.requests).toEqual([]);
    expect(events).toEqual(["saving", "refresh", "saved", "close", `notify: ${MEETING_POSTED_TEXT}`]);
  });

  it("reports a refused batch", async () => {
    const client = recordingClient({ rpcError: "Mzunguko haupatikani." });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("meeting", {}, { meetingLines: lines }), effects);
    expect(events).toEqual(["saving", "saved", "notify: Mkutano haujahifadhiwa: Mzunguko haupatikani."]);
  });
});

describe("member import saving", () => {
  const reading: MemberFileReading = {
    ok: true,
    fileName: "wanachama.xlsx",
    sheetText: "Wanachama · vichwa kwenye mstari 4",
    rows: [
      { memberNo: "up-01", name: "Asha Mussa", phone: "", joinedOn: "2024-01-01", address: "", notes: "", status: "active" },
      { memberNo: "UP-09", name: "Said Omari", phone: "0715", joinedOn: "2024-01-01", address: "", notes: "", status: "active" },
    ],
  };
  const existing = (request: { table: string; action: string }) =>
    request.table === "members" && request.action === "query"
      ? { data: [{ member_no: "UP-01" }], error: null }
      : { data: null, error: null };

  it("checks the numbers the group has, inserts the new members in one call and audits the import", async () => {
    const client = recordingClient({ respond: existing });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("import", {}, { importReading: reading }), effects);
    expect(client.requests[0]).toMatchObject({ table: "members", action: "query", filters: [{ column: "organization_id", operator: "eq", value: "org-1" }] });
    expect(client.requests[1]).toMatchObject({ table: "members", action: "insert", payload: [{ member_no: "UP-09", full_name: "Said Omari" }] });
    expect(client.requests[2].payload).toMatchObject({ action: "import.created", entity_type: "members" });
    expect(events.at(-1)).toBe("notify: Wanachama 1 wameingizwa kutoka wanachama.xlsx; 1 walirukwa kwa sababu tayari wapo.");
  });

  it.each([
    ["nothing was read", null, existing, "import error: Chagua faili na uhakiki majina kwanza."],
    ["the check fails", reading, failing("members", "query", "hitilafu"), "import error: Imeshindikana kuhakiki namba zilizopo: hitilafu"],
  ])("keeps the dialog open when %s", async (_label, importReading, respond, event) => {
    const client = recordingClient({ respond });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("import", {}, { importReading }), effects);
    expect(events).toEqual(["saving", "saved", event]);
  });
});

describe("share-out check", () => {
  it("runs the share-out of the model and reports its success", async () => {
    const client = recordingClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("shareout", {}), effects);
    expect(client.requests.map((request) => request.table)).toEqual(["share_out_cycles", "share_out_lines", "audit_logs"]);
    expect(events).toEqual([
      "saving",
      "refresh",
      "saved",
      "close",
      "notify: Hakikisho la mgao limekamilika na mgao wa kila mwanachama umehesabiwa.",
    ]);
  });
});
