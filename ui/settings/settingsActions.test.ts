import { describe, expect, it } from "vitest";
import { categoryAddPlan } from "./categoryRows";
import { cycleSavePlan } from "./cycleRows";
import { fineTypeAddPlan } from "./fineTypeRows";
import { groupSavePlan } from "./groupRows";
import { jamiiSavePlan } from "./jamiiRows";
import { runAdd, runSave, runToggle, type ActionContext } from "./settingsActions";
import { createTestClient, type TestClientOptions } from "./testClient";
import { togglePlan } from "./toggleRows";

const target = { organizationId: "org-1", cycleId: "cycle-1" };
const groupFields = { name: "Umoja", currency_code: "", financial_year: "", opening_cash: "0" };
const fineFields = { name: "Kelele", default_amount: "2000" };

function setUp(canEdit: boolean, options: TestClientOptions = {}) {
  const { client, sent } = createTestClient(options);
  const notices: string[] = [];
  const savingSteps: boolean[] = [];
  let refreshes = 0;
  const context: ActionContext = {
    canEdit,
    client,
    notify: (text) => notices.push(text),
    refresh: () => {
      refreshes += 1;
    },
    setSaving: (saving) => savingSteps.push(saving),
  };
  return { context, sent, notices, savingSteps, refreshes: () => refreshes };
}

describe("chairperson gate", () => {
  it("a non-chairperson writes nothing, sees nothing and never sets saving", async () => {
    const run = setUp(false);
    const results = await Promise.all([
      runSave(run.context, groupSavePlan("org-1", groupFields)),
      runAdd(run.context, categoryAddPlan("org-1", { kind: "income", name: "Michango" })),
      runAdd(run.context, fineTypeAddPlan("org-1", fineFields, [])),
      runToggle(run.context, togglePlan("org-1", { table: "fine_types", id: "f", isActive: true })),
    ]);
    expect(results).toEqual([false, false, false, false]);
    expect(run.sent).toEqual([]);
    expect(run.notices).toEqual([]);
    expect(run.savingSteps).toEqual([]);
    expect(run.refreshes()).toBe(0);
  });
});

describe("saving a form", () => {
  it("sends the update, then its audit row, then reports and refreshes", async () => {
    const run = setUp(true);
    expect(await runSave(run.context, cycleSavePlan(target, { name: "M", starts_on: "2027-01-01", ends_on: "2027-06-30", status: "active" }))).toBe(true);
    expect(run.sent.map((request) => [request.table, request.action])).toEqual([
      ["cycles", "update"],
      ["audit_logs", "insert"],
    ]);
    expect(run.sent[0].filters).toEqual([
      ["id", "cycle-1"],
      ["organization_id", "org-1"],
    ]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.notices).toEqual(["Taarifa za mzunguko zimehifadhiwa."]);
    expect(run.refreshes()).toBe(1);
  });

  it("the social-fund rules write no audit row", async () => {
    const run = setUp(true);
    await runSave(run.context, jamiiSavePlan(target, { jamii_contribution: "500", max_jamii_payments: "1", jamii_end_treatment: "carry_forward" }));
    expect(run.sent.map((request) => request.table)).toEqual(["cycles"]);
    expect(run.notices).toEqual(["Mipangilio ya mfuko wa Jamii imehifadhiwa."]);
  });

  it("a refused update is reported with the host's text and nothing else happens", async () => {
    const run = setUp(true, { failures: { organizations: "disk I/O error" } });
    expect(await runSave(run.context, groupSavePlan("org-1", groupFields))).toBe(false);
    expect(run.sent.map((request) => request.table)).toEqual(["organizations"]);
    expect(run.notices).toEqual(["Imeshindikana kuhifadhi: disk I/O error"]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.refreshes()).toBe(0);
  });

  it("a failing audit row after a good save is not reported", async () => {
    const run = setUp(true, { failures: { audit_logs: "no space" } });
    expect(await runSave(run.context, groupSavePlan("org-1", groupFields))).toBe(true);
    expect(run.notices).toEqual(["Taarifa za kikundi zimehifadhiwa."]);
    expect(run.refreshes()).toBe(1);
  });
});

describe("adding a row", () => {
  it("a category names its creator; without a signed-in user it is sent without one", async () => {
    const known = setUp(true);
    expect(await runAdd(known.context, categoryAddPlan("org-1", { kind: "income", name: "Michango" }))).toBe(true);
    expect(known.sent[0].payload.created_by).toBe("user-1");
    expect(known.notices).toEqual(["Kundi la muamala limeongezwa."]);

    const unknown = setUp(true, { userId: null });
    expect(await runAdd(unknown.context, categoryAddPlan("org-1", { kind: "income", name: "Michango" }))).toBe(true);
    expect(unknown.sent).toHaveLength(1);
    expect(unknown.sent[0].payload).not.toHaveProperty("created_by");
  });

  it("a fine type is inserted and then logged", async () => {
    const run = setUp(true);
    expect(await runAdd(run.context, fineTypeAddPlan("org-1", fineFields, []))).toBe(true);
    expect(run.sent.map((request) => [request.table, request.payload.created_by ?? request.payload.actor_id])).toEqual([
      ["fine_types", "user-1"],
      ["audit_logs", "user-1"],
    ]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.notices).toEqual(["Aina mpya ya faini imeongezwa."]);
    expect(run.refreshes()).toBe(1);
  });

  it.each([
    ["no signed-in user", { userId: null }, [], "Kikao chako kimeisha. Ingia tena kuendelea."],
    ["a name already taken", {}, [{ name: "kelele" }], "Aina ya faini yenye jina hili tayari ipo."],
  ])("a fine type with %s is refused before any write", async (_case, options, existing, notice) => {
    const run = setUp(true, options);
    expect(await runAdd(run.context, fineTypeAddPlan("org-1", fineFields, existing))).toBe(false);
    expect(run.sent).toEqual([]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.notices).toEqual([notice]);
    expect(run.refreshes()).toBe(0);
  });

  it("a refused insert is reported and not logged", async () => {
    const run = setUp(true, { failures: { fine_types: "Rekodi haijahifadhiwa: busy" } });
    expect(await runAdd(run.context, fineTypeAddPlan("org-1", fineFields, []))).toBe(false);
    expect(run.sent.map((request) => request.table)).toEqual(["fine_types"]);
    expect(run.notices).toEqual(["Aina ya faini haijahifadhiwa: Rekodi haijahifadhiwa: busy"]);
  });
});

describe("switching a row", () => {
  it("sends one update and reports the new state", async () => {
    const run = setUp(true);
    expect(await runToggle(run.context, togglePlan("org-1", { table: "jamii_payout_reasons", id: "r-1", isActive: true }))).toBe(true);
    expect(run.sent).toEqual([
      {
        table: "jamii_payout_reasons",
        action: "update",
        payload: { is_active: false },
        filters: [
          ["id", "r-1"],
          ["organization_id", "org-1"],
        ],
      },
    ]);
    expect(run.notices).toEqual(["Rekodi imesimamishwa."]);
    expect(run.savingSteps).toEqual([]);
    expect(run.refreshes()).toBe(1);
  });

  it("reports a failure without refreshing", async () => {
    const run = setUp(true, { failures: { fine_types: "locked" } });
    expect(await runToggle(run.context, togglePlan("org-1", { table: "fine_types", id: "f", isActive: false }))).toBe(false);
    expect(run.notices).toEqual(["Hali ya aina ya faini haijabadilishwa: locked"]);
    expect(run.refreshes()).toBe(0);
  });
});
