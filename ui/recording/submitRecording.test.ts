import { describe, expect, it } from "vitest";
import { failing, fakeClient, onlyTransaction, type FakeClient } from "../model/testing/fakeClient";
import type { MemberFileReading } from "../import/readMemberFile";
import { MEETING_POSTED_TEXT } from "./meetingEntry";
import { recordingWritePlan } from "./recordingPlan";
import { submitRecording, type RecordingEffects, type RecordingSubmission } from "./submitRecording";
import type { RecordingType } from "./recordingTypes";
import { context, viewWith } from "./testing/recordingFixtures";

function effectsFor(client: FakeClient) {
  const events: string[] = [];
  const effects: RecordingEffects = {
    client,
    refresh: () => events.push("refresh"),
    notify: (text) => events.push(`notify: ${text}`),
    close: () => events.push("close"),
    setSaving: (saving) => events.push(saving ? "saving" : "saved"),
    showRefusal: ({ refusal, field }) => events.push(field ? `refusal at ${field}: ${refusal}` : `refusal: ${refusal}`),
    showImportError: (text) => events.push(`import error: ${text}`),
  };
  return { effects, events };
}

function submission(type: RecordingType, values: Record<string, string>, extra: Partial<RecordingSubmission> = {}): RecordingSubmission {
  return { type, view: viewWith(), values, meetingLines: [], importReading: null, now: new Date("2026-08-02T09:15:00.000Z"), ...extra };
}

const fineValues = { member_id: "m2", fine_type_id: "ft-late", amount: "2000", due_on: "", reason: "" };
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe("submitRecording", () => {
  it("writes the row and its audit entry in one transaction, then refreshes, closes and reports", async () => {
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues), effects);
    const [fine, audit] = onlyTransaction(client);
    expect([fine.table, fine.action, audit.table, audit.action]).toEqual(["fines", "insert", "audit_logs", "insert"]);
    const fineRow = fine.payload as { id: string; reference: string; member_id: string };
    expect(fineRow.id).toMatch(UUID);
    expect(fineRow).toMatchObject({ member_id: "m2", fine_type_id: "ft-late", amount: 2000 });
    expect(fineRow.reference).toMatch(/^FNI-\d+$/);
    expect(audit.payload).toEqual({
      organization_id: "org-1",
      actor_id: "user-1",
      action: "fine.created",
      entity_type: "fines",
      entity_id: fineRow.id,
      reason: "Faini imehifadhiwa.",
    });
    expect(client.requests).toEqual([]);
    expect(events).toEqual(["saving", "refresh", "saved", "close", "notify: Faini imehifadhiwa."]);
  });

  it("keeps a refusal in the dialog and writes nothing", async () => {
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("shares", { member_id: "m1", kind: "shares", share_count: "9" }), effects);
    expect(client.transactions).toEqual([]);
    expect(client.requests).toEqual([]);
    expect(events).toEqual(["saving", "saved", expect.stringMatching(/^refusal( at share_count)?: Hisa lazima ziwe kati ya 1 na 5\.$/)]);
  });

  it.each([
    ["the row", failing("expenses", "insert", "diski imejaa"), "diski imejaa"],
    ["the audit entry", failing("audit_logs", "insert", "Rekodi haijahifadhiwa: audit refused"), "Rekodi haijahifadhiwa: audit refused"],
  ])("fails the whole recording with the host's text, kept in the dialog, when %s is refused", async (_part, respond, message) => {
    const client = fakeClient(respond);
    const { effects, events } = effectsFor(client);
    const view = viewWith({ transaction_categories: [{ id: "c1", kind: "expense", name: "Usafiri", is_active: true }] });
    await submitRecording(submission("cash", { transaction_type: "expense", category: "Usafiri", amount: "5000" }, { view }), effects);
    expect(onlyTransaction(client).map((request) => request.table)).toEqual(["expenses", "audit_logs"]);
    expect(client.requests).toEqual([]);
    expect(events).toEqual(["saving", "saved", `refusal: Imeshindikana kuhifadhi: ${message}`]);
  });

  it("stops when the session has ended", async () => {
    const client = fakeClient(undefined, { user: null });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues), effects);
    expect(client.transactions).toEqual([]);
    expect(events).toEqual(["saving", "saved", "refusal: Kikao chako kimeisha. Ingia tena kuendelea."]);
  });

  it("does nothing while the cycle-required block is shown, but saves a member", async () => {
    const noCycle = viewWith({ cycles: [] });
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("fine", fineValues, { view: noCycle }), effects);
    expect(events).toEqual([]);
    await submitRecording(submission("member", { full_name: "Asha" }, { view: noCycle }), effects);
    expect(onlyTransaction(client)[0]).toMatchObject({ table: "members", payload: { full_name: "Asha" } });
  });
});

describe("recording write plan", () => {
  const recorded = (rows: Record<string, unknown> | Record<string, unknown>[]) =>
    recordingWritePlan("import", { table: "members", rows, successText: "Imehifadhiwa." }, context);
  const auditOf = (plan: ReturnType<typeof recorded>) => plan[1].payload as { entity_id: unknown };

  it("gives every row its own new id; the audit entry names the one row recorded", () => {
    const single = recorded({ full_name: "Asha" });
    const row = single[0].payload as { id: string };
    expect(row.id).toMatch(UUID);
    expect(auditOf(single).entity_id).toBe(row.id);

    const several = recorded([{ full_name: "Asha" }, { full_name: "Juma" }]);
    const ids = (several[0].payload as { id: string }[]).map((member) => member.id);
    expect(new Set(ids).size).toBe(2);
    expect(auditOf(several).entity_id).toBeNull();
  });

  it("keeps an id the form made itself, and a list of one row names that row", () => {
    const plan = recorded([{ id: "m-own", full_name: "Asha" }]);
    expect(plan[0].payload).toEqual([{ id: "m-own", full_name: "Asha" }]);
    expect(auditOf(plan).entity_id).toBe("m-own");
  });
});

describe("meeting posting", () => {
  const lines = [{ memberId: "m1", attendanceStatus: "late" as const, shareCount: 2, savingsAmount: 0, jamiiAmount: 1000, notes: "" }];

  it("posts the batch once and writes no audit entry", async () => {
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("meeting", { meeting_date: "2026-08-01" }, { meetingLines: lines }), effects);
    expect(client.procedures.map((call) => call.name)).toEqual(["post_meeting_batch"]);
    expect(client.procedures[0].args).toMatchObject({ p_meeting_date: "2026-08-01", p_entries: [{ member_id: "m1", attendance_status: "late" }] });
    expect(client.requests).toEqual([]);
    expect(client.transactions).toEqual([]);
    expect(events).toEqual(["saving", "refresh", "saved", "close", `notify: ${MEETING_POSTED_TEXT}`]);
  });

  it("keeps a batch the host refused in the dialog", async () => {
    const client = fakeClient(undefined, { rpcError: "Mzunguko haupatikani." });
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("meeting", {}, { meetingLines: lines }), effects);
    expect(events).toEqual(["saving", "saved", "refusal: Mkutano haujahifadhiwa: Mzunguko haupatikani."]);
  });

  const corrected = { id: "mt-1", reference: "MKT-77", status: "posted", date: "2026-07-01", startsAt: "", location: "" };

  it("posts a correction naming the meeting it replaces, with its reason", async () => {
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    const values = { meeting_date: "2026-07-01", correction_reason: " Hisa zilikosewa " };
    await submitRecording(submission("meeting", values, { meetingLines: lines, corrected }), effects);
    expect(client.procedures.map((call) => call.args)).toEqual([
      expect.objectContaining({ p_replaces_meeting_id: "mt-1", p_correction_reason: "Hisa zilikosewa", p_meeting_date: "2026-07-01" }),
    ]);
    expect(events.at(-1)).toBe("notify: Mkutano MKT-77 umebatilishwa na marekebisho yake yamewekwa kwa pamoja.");
  });

  it.each([
    ["without a reason", { status: "posted" }, { correction_reason: "  " }, "refusal at correction_reason: Andika sababu ya kurekebisha mkutano huu."],
    ["already reversed", { status: "reversed" }, { correction_reason: "x" }, "refusal: Rekodi hii tayari imebatilishwa."],
  ])("refuses a correction %s and posts nothing", async (_label, change, values, event) => {
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("meeting", values, { meetingLines: lines, corrected: { ...corrected, ...change } }), effects);
    expect(client.procedures).toEqual([]);
    expect(events).toEqual(["saving", "saved", event]);
  });
});

describe("member import saving", () => {
  const reading: MemberFileReading = {
    ok: true,
    fileName: "wanachama.xlsx",
    sheetText: "Wanachama · vichwa kwenye mstari 4",
    unreadableDates: [],
    rowsPastLimit: 0,
    rows: [
      { memberNo: "up-01", name: "Asha Mussa", phone: "", joinedOn: "2024-01-01", address: "", notes: "", status: "active" },
      { memberNo: "UP-09", name: "Said Omari", phone: "0715", joinedOn: "2024-01-01", address: "", notes: "", status: "active" },
    ],
  };
  const existing = (request: { table: string; action: string }) =>
    request.table === "members" && request.action === "query"
      ? { data: [{ member_no: "UP-01" }], error: null }
      : { data: null, error: null };

  it("checks the numbers the group has, then stores the new members and the audit entry in one transaction", async () => {
    const client = fakeClient(existing);
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("import", {}, { importReading: reading }), effects);
    expect(client.requests).toEqual([
      expect.objectContaining({ table: "members", action: "query", filters: [{ column: "organization_id", operator: "eq", value: "org-1" }] }),
    ]);
    const [members, audit] = onlyTransaction(client);
    expect(members).toMatchObject({ table: "members", action: "insert", payload: [{ member_no: "UP-09", full_name: "Said Omari" }] });
    expect(audit.payload).toMatchObject({ action: "import.created", entity_type: "members", entity_id: (members.payload as { id: string }[])[0].id });
    expect(events.at(-1)).toBe("notify: Wanachama 1 wameingizwa kutoka wanachama.xlsx; 1 walirukwa kwa sababu tayari wapo.");
  });

  it("stores no member when the audit entry is refused and says so in the dialog", async () => {
    const client = fakeClient((request) => (request.table === "audit_logs" ? failing("audit_logs", "insert", "audit refused")(request) : existing(request)));
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("import", {}, { importReading: reading }), effects);
    expect(onlyTransaction(client).map((request) => request.table)).toEqual(["members", "audit_logs"]);
    expect(events).toEqual(["saving", "saved", "refusal: Imeshindikana kuhifadhi: audit refused"]);
  });

  it.each([
    ["nothing was read", null, existing, "import error: Chagua faili na uhakiki majina kwanza."],
    ["the check fails", reading, failing("members", "query", "hitilafu"), "import error: Imeshindikana kuhakiki namba zilizopo: hitilafu"],
  ])("keeps the dialog open when %s", async (_label, importReading, respond, event) => {
    const client = fakeClient(respond);
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("import", {}, { importReading }), effects);
    expect(events).toEqual(["saving", "saved", event]);
  });
});

describe("share-out check", () => {
  it("runs the share-out of the model as one transaction and reports its success", async () => {
    const client = fakeClient();
    const { effects, events } = effectsFor(client);
    await submitRecording(submission("shareout", {}), effects);
    expect(onlyTransaction(client).map((request) => request.table)).toEqual(["share_out_cycles", "share_out_lines", "audit_logs"]);
    expect(client.requests).toEqual([]);
    expect(events).toEqual([
      "saving",
      "refresh",
      "saved",
      "close",
      "notify: Hakikisho la mgao limekamilika na mgao wa kila mwanachama umehesabiwa.",
    ]);
  });
});
