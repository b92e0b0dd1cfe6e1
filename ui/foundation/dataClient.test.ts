// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, expectTypeOf, it, vi } from "vitest";
import type { LedgerClient } from "../model/ledgerClient";
import { insertRows, updateRows } from "../model/writePlan";
import { NOT_CONNECTED_MESSAGE } from "./bridge";
import { getDataClient, RPC_UNAVAILABLE_MESSAGE, SESSION_ENDED_MESSAGE, type DataClient, type TableQuery } from "./dataClient";

const user = { id: "u1", displayName: "Umoja", email: "a@b.tz", phone: "+255700", role: "chairperson" };
let host: ReturnType<typeof vi.fn>;

beforeEach(() => {
  host = vi.fn().mockResolvedValue({ data: [{ id: "r1" }] });
  window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
  window.__FERNO_DESKTOP_USER__ = null;
});
afterEach(() => {
  delete window.__FERNO_INVOKE__;
  delete window.__FERNO_DESKTOP_USER__;
});

/** The JSON text the host receives for one awaited query. */
async function sentJson(query: TableQuery): Promise<string> {
  await query;
  expect(host).toHaveBeenCalledTimes(1);
  const [command, args] = host.mock.calls[0];
  expect(command).toBe("desktop_mutate");
  return JSON.stringify(args);
}

describe("table queries", () => {
  const client = () => getDataClient();
  it.each<[string, () => TableQuery, object]>([
    [
      "select and eq only",
      () => client().from("members").select().eq("status", "active"),
      { table: "members", action: "query", payload: null, filters: [{ column: "status", operator: "eq", value: "active" }], select: true, single: false },
    ],
    [
      "insert, select, single",
      () => client().from("loans").insert({ amount: 5000 }).select().single(),
      { table: "loans", action: "insert", payload: { amount: 5000 }, filters: [], select: true, single: true },
    ],
    [
      "update with eq and in",
      () => client().from("fines").update({ payment_status: "paid" }).eq("id", "f1").in("member_id", ["m1", "m2"]),
      {
        table: "fines",
        action: "update",
        payload: { payment_status: "paid" },
        filters: [
          { column: "id", operator: "eq", value: "f1" },
          { column: "member_id", operator: "in", value: ["m1", "m2"] },
        ],
        select: false,
        single: false,
      },
    ],
    [
      "upsert with a conflict column",
      () => client().from("share_out_lines").upsert([{ id: "l1" }], { onConflict: "member_id,share_out_cycle_id" }),
      { table: "share_out_lines", action: "upsert", payload: [{ id: "l1" }], filters: [], select: false, single: false, onConflict: "member_id,share_out_cycle_id" },
    ],
    [
      "upsert without options, the last write call winning",
      () => client().from("cycles").insert({ a: 1 }).upsert({ id: "c1" }),
      { table: "cycles", action: "upsert", payload: { id: "c1" }, filters: [], select: false, single: false },
    ],
  ])("%s sends exactly the expected request", async (_name, build, request) => {
    expect(await sentJson(build())).toBe(JSON.stringify({ request }));
  });

  it("fits the client the model's write actions take", () => {
    expectTypeOf<DataClient>().toExtend<LedgerClient>();
  });

  it("answers the reply's data, and sends again on every await", async () => {
    // Typed as the model's client: its write actions run on this one.
    const client: LedgerClient = getDataClient();
    const query = client.from("members").select();
    expect(await query).toEqual({ data: [{ id: "r1" }], error: null });
    await query;
    expect(host).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["a host string", "Rekodi haijahifadhiwa: UNIQUE", "Rekodi haijahifadhiwa: UNIQUE"],
    ["an error object", new Error("Jedwali halijulikani."), "Jedwali halijulikani."],
  ])("turns a rejection with %s into the error object", async (_kind, rejection, message) => {
    host.mockRejectedValueOnce(rejection);
    expect(await getDataClient().from("members").insert({})).toEqual({ data: null, error: { message } });
  });

  it("reports the missing host without throwing", async () => {
    delete window.__FERNO_INVOKE__;
    expect(await getDataClient().from("members").select()).toEqual({ data: null, error: { message: NOT_CONNECTED_MESSAGE } });
  });
});

describe("transact", () => {
  const plan = [
    insertRows("fines", { id: "f1", amount: 2000 }),
    updateRows("loans", { status: "approved" }, { id: "l1" }),
  ];

  it("sends the whole plan as one batch and answers each request's reply in order", async () => {
    host.mockResolvedValueOnce({ data: [null, [{ id: "l1", status: "approved" }]] });
    expect(await getDataClient().transact(plan)).toEqual({ data: [null, [{ id: "l1", status: "approved" }]], error: null });
    expect(host).toHaveBeenCalledTimes(1);
    const [command, args] = host.mock.calls[0];
    expect(command).toBe("desktop_mutate_batch");
    expect(JSON.stringify(args)).toBe(
      JSON.stringify({
        requests: [
          { table: "fines", action: "insert", payload: { id: "f1", amount: 2000 }, filters: [], select: false, single: false },
          { table: "loans", action: "update", payload: { status: "approved" }, filters: [{ column: "id", operator: "eq", value: "l1" }], select: false, single: false },
        ],
      }),
    );
  });

  it.each([
    ["the failing request's text", "Rekodi haijahifadhiwa: audit refused", "Rekodi haijahifadhiwa: audit refused"],
    ["an error object", new Error("Kumbukumbu za ukaguzi haziwezi kubadilishwa."), "Kumbukumbu za ukaguzi haziwezi kubadilishwa."],
  ])("turns a refusal with %s into the error object", async (_kind, rejection, message) => {
    host.mockRejectedValueOnce(rejection);
    expect(await getDataClient().transact(plan)).toEqual({ data: null, error: { message } });
  });

  it("reports the missing host without throwing", async () => {
    delete window.__FERNO_INVOKE__;
    expect(await getDataClient().transact(plan)).toEqual({ data: null, error: { message: NOT_CONNECTED_MESSAGE } });
  });
});

describe("auth", () => {
  it("has no user before any snapshot", async () => {
    expect(await getDataClient().auth.getUser()).toEqual({ data: { user: null }, error: { message: SESSION_ENDED_MESSAGE } });
  });

  it("returns the signed-in user", async () => {
    window.__FERNO_DESKTOP_USER__ = user;
    expect(await getDataClient().auth.getUser()).toEqual({ data: { user }, error: null });
  });

  it("clears the user after a successful sign-out", async () => {
    window.__FERNO_DESKTOP_USER__ = user;
    host.mockResolvedValueOnce(null);
    expect(await getDataClient().auth.signOut()).toEqual({ error: null });
    expect(host).toHaveBeenCalledWith("desktop_logout", {});
    expect(window.__FERNO_DESKTOP_USER__).toBeNull();
  });

  it("keeps the user when the host refuses the sign-out", async () => {
    window.__FERNO_DESKTOP_USER__ = user;
    host.mockRejectedValueOnce("Kikao hakijafungwa.");
    expect(await getDataClient().auth.signOut()).toEqual({ error: { message: "Kikao hakijafungwa." } });
    expect(window.__FERNO_DESKTOP_USER__).toEqual(user);
  });
});

describe("rpc", () => {
  it("posts the meeting batch as the payload argument", async () => {
    const batch = { meeting: { meeting_date: "2026-08-02" }, lines: [] };
    expect(await getDataClient().rpc("post_meeting_batch", batch)).toEqual({ data: null, error: null });
    expect(host).toHaveBeenCalledWith("desktop_post_meeting_batch", { payload: batch });
  });

  it("asks the host to reverse a meeting with the arguments as they are", async () => {
    const args = { meeting_id: "mt-1", reason: "Mara mbili" };
    expect(await getDataClient().rpc("reverse_meeting", args)).toEqual({ data: null, error: null });
    expect(host).toHaveBeenCalledWith("desktop_reverse_meeting", args);
  });

  it("passes the host's refusal on", async () => {
    host.mockRejectedValueOnce("Kikao chako kimeisha. Ingia tena.");
    expect(await getDataClient().rpc("post_meeting_batch", {})).toEqual({
      data: null,
      error: { message: "Kikao chako kimeisha. Ingia tena." },
    });
  });

  it("never reaches the host for any other name", async () => {
    for (const name of ["delete_everything", "toString"]) {
      expect(await getDataClient().rpc(name, {})).toEqual({ data: null, error: { message: RPC_UNAVAILABLE_MESSAGE } });
    }
    expect(host).not.toHaveBeenCalled();
  });
});
