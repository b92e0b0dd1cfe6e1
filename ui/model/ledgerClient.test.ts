import { describe, expect, it } from "vitest";
import { sendPlan, type BuiltAction } from "./ledgerClient";
import type { WritePlan } from "./writePlan";

const plan: WritePlan = [{ table: "expenses", action: "insert", payload: { id: "e1" }, filters: [], select: false, single: false }];

const procedure = { name: "reverse_meeting", args: { meeting_id: "mt-1", reason: "Mara mbili" } };

/** Records each plan and each procedure call it is sent, and answers every one with `error`. */
function client(error: { message: string } | null) {
  const sent: unknown[] = [];
  return {
    sent,
    transact: async (writes: WritePlan) => (sent.push(writes), { error }),
    rpc: async (name: string, args: unknown) => (sent.push({ name, args }), { error }),
  };
}

describe("sending a built action", () => {
  it.each<{ name: string; built: BuiltAction<"amount">; error: { message: string } | null; result: object; sent: unknown[] }>([
    { name: "stored", built: { plan, successText: "Imehifadhiwa." }, error: null, result: { ok: true, message: "Imehifadhiwa." }, sent: [plan] },
    { name: "failed in the host", built: { plan, successText: "Imehifadhiwa." }, error: { message: "database is locked" }, result: { ok: false, message: "Haijahifadhiwa: database is locked" }, sent: [plan] },
    { name: "failed without a message", built: { plan, successText: "Imehifadhiwa." }, error: { message: "" }, result: { ok: false, message: "Haijahifadhiwa: Jaribu tena." }, sent: [plan] },
    { name: "stored by a host procedure", built: { procedure, successText: "Imebatilishwa." }, error: null, result: { ok: true, message: "Imebatilishwa." }, sent: [procedure] },
    { name: "refused by a host procedure", built: { procedure, successText: "Imebatilishwa." }, error: { message: "Andika sababu." }, result: { ok: false, message: "Haijahifadhiwa: Andika sababu." }, sent: [procedure] },
    { name: "refused beside a field", built: { refusal: "Kiasi si sahihi.", field: "amount" }, error: null, result: { ok: false, message: "Kiasi si sahihi.", field: "amount" }, sent: [] },
    { name: "refused with nothing left to do", built: { refusal: "Tayari imefanyika.", closes: true }, error: null, result: { ok: false, message: "Tayari imefanyika.", closes: true }, sent: [] },
  ])("$name", async ({ built, error, result, sent }) => {
    const host = client(error);
    expect(await sendPlan(built, host, "Haijahifadhiwa")).toStrictEqual(result);
    expect(host.sent).toStrictEqual(sent);
  });
});
