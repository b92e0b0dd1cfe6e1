import { describe, expect, it } from "vitest";
import { sendPlan, type BuiltPlan } from "./ledgerClient";
import type { WritePlan } from "./writePlan";

const plan: WritePlan = [{ table: "expenses", action: "insert", payload: { id: "e1" }, filters: [], select: false, single: false }];

function client(error: { message: string } | null) {
  const sent: WritePlan[] = [];
  return { sent, transact: async (writes: WritePlan) => (sent.push(writes), { error }) };
}

describe("sending a built action", () => {
  it.each<{ name: string; built: BuiltPlan<"amount">; error: { message: string } | null; result: object; sent: number }>([
    { name: "stored", built: { plan, successText: "Imehifadhiwa." }, error: null, result: { ok: true, message: "Imehifadhiwa." }, sent: 1 },
    { name: "failed in the host", built: { plan, successText: "Imehifadhiwa." }, error: { message: "database is locked" }, result: { ok: false, message: "Haijahifadhiwa: database is locked" }, sent: 1 },
    { name: "failed without a message", built: { plan, successText: "Imehifadhiwa." }, error: { message: "" }, result: { ok: false, message: "Haijahifadhiwa: Jaribu tena." }, sent: 1 },
    { name: "refused beside a field", built: { refusal: "Kiasi si sahihi.", field: "amount" }, error: null, result: { ok: false, message: "Kiasi si sahihi.", field: "amount" }, sent: 0 },
    { name: "refused with nothing left to do", built: { refusal: "Tayari imefanyika.", closes: true }, error: null, result: { ok: false, message: "Tayari imefanyika.", closes: true }, sent: 0 },
  ])("$name", async ({ built, error, result, sent }) => {
    const host = client(error);
    expect(await sendPlan(built, host, "Haijahifadhiwa")).toStrictEqual(result);
    expect(host.sent).toHaveLength(sent);
  });
});
