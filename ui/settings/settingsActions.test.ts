import { describe, expect, it } from "vitest";
import { failing, fakeClient, onlyTransaction, type FakeClientOptions, type Responder } from "../model/testing/fakeClient";
import { categoryAddPlan } from "./categoryRows";
import { cycleSavePlan } from "./cycleRows";
import { fineTypeAddPlan } from "./fineTypeRows";
import { groupSavePlan } from "./groupRows";
import { jamiiSavePlan } from "./jamiiRows";
import { runAdd, runSave, runToggle, type ActionContext } from "./settingsActions";
import { togglePlan } from "./toggleRows";

const target = { organizationId: "org-1", cycleId: "cycle-1" };
const groupFields = { name: "Umoja", currency_code: "", financial_year: "", opening_cash: "0" };
const fineFields = { name: "Kelele", default_amount: "2000" };

function setUp(canEdit: boolean, respond?: Responder, options: FakeClientOptions = {}) {
  const client = fakeClient(respond, options);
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
  const tables = () => onlyTransaction(client).map((request) => [request.table, request.action]);
  return { context, client, tables, notices, savingSteps, refreshes: () => refreshes };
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
    expect(run.client.transactions).toEqual([]);
    expect(run.client.requests).toEqual([]);
    expect(run.notices).toEqual([]);
    expect(run.savingSteps).toEqual([]);
    expect(run.refreshes()).toBe(0);
  });
});

describe("saving a form", () => {
  it("sends the update and its audit row in one transaction, then reports and refreshes", async () => {
    const run = setUp(true);
    expect(await runSave(run.context, cycleSavePlan(target, { name: "M", starts_on: "2027-01-01", ends_on: "2027-06-30", status: "active" }))).toBe(true);
    expect(run.tables()).toEqual([
      ["cycles", "update"],
      ["audit_logs", "insert"],
    ]);
    expect(run.client.requests).toEqual([]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.notices).toEqual(["Taarifa za mzunguko zimehifadhiwa."]);
    expect(run.refreshes()).toBe(1);
  });

  it("the social-fund rules write no audit row", async () => {
    const run = setUp(true);
    await runSave(run.context, jamiiSavePlan(target, { jamii_contribution: "500", max_jamii_payments: "1", jamii_end_treatment: "carry_forward" }));
    expect(run.tables()).toEqual([["cycles", "update"]]);
    expect(run.notices).toEqual(["Mipangilio ya mfuko wa Jamii imehifadhiwa."]);
  });

  it.each([
    ["the update", failing("organizations", "update", "disk I/O error"), "Imeshindikana kuhifadhi: disk I/O error"],
    ["its audit row", failing("audit_logs", "insert", "audit refused"), "Imeshindikana kuhifadhi: audit refused"],
  ])("a refusal of %s fails the save with the host's text and nothing else happens", async (_part, respond, notice) => {
    const run = setUp(true, respond);
    expect(await runSave(run.context, groupSavePlan("org-1", groupFields))).toBe(false);
    expect(run.tables()).toEqual([
      ["organizations", "update"],
      ["audit_logs", "insert"],
    ]);
    expect(run.notices).toEqual([notice]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.refreshes()).toBe(0);
  });
});

describe("adding a row", () => {
  it("a category names its creator; without a signed-in user it is sent without one", async () => {
    const known = setUp(true);
    expect(await runAdd(known.context, categoryAddPlan("org-1", { kind: "income", name: "Michango" }))).toBe(true);
    expect(onlyTransaction(known.client)[0].payload).toMatchObject({ created_by: "user-1" });
    expect(known.notices).toEqual(["Kundi la muamala limeongezwa."]);

    const unknown = setUp(true, undefined, { user: null });
    expect(await runAdd(unknown.context, categoryAddPlan("org-1", { kind: "income", name: "Michango" }))).toBe(true);
    expect(unknown.tables()).toEqual([["transaction_categories", "insert"]]);
    expect(onlyTransaction(unknown.client)[0].payload).not.toHaveProperty("created_by");
  });

  it("a fine type and its audit row naming it are stored in one transaction", async () => {
    const run = setUp(true);
    expect(await runAdd(run.context, fineTypeAddPlan("org-1", fineFields, []))).toBe(true);
    const [fineType, audit] = onlyTransaction(run.client);
    expect(fineType.payload).toMatchObject({ name: "Kelele", created_by: "user-1" });
    expect(audit).toMatchObject({ table: "audit_logs", payload: { actor_id: "user-1", entity_id: (fineType.payload as { id: string }).id } });
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.notices).toEqual(["Aina mpya ya faini imeongezwa."]);
    expect(run.refreshes()).toBe(1);
  });

  it.each([
    ["no signed-in user", { user: null }, [], "Kikao chako kimeisha. Ingia tena kuendelea."],
    ["a name already taken", {}, [{ name: "kelele" }], "Aina ya faini yenye jina hili tayari ipo."],
  ])("a fine type with %s is refused before any write", async (_case, options, existing, notice) => {
    const run = setUp(true, undefined, options);
    expect(await runAdd(run.context, fineTypeAddPlan("org-1", fineFields, existing))).toBe(false);
    expect(run.client.transactions).toEqual([]);
    expect(run.savingSteps).toEqual([true, false]);
    expect(run.notices).toEqual([notice]);
    expect(run.refreshes()).toBe(0);
  });

  it.each([
    ["the fine type", failing("fine_types", "insert", "Rekodi haijahifadhiwa: busy"), "Aina ya faini haijahifadhiwa: Rekodi haijahifadhiwa: busy"],
    ["its audit row", failing("audit_logs", "insert", "audit refused"), "Aina ya faini haijahifadhiwa: audit refused"],
  ])("a refusal of %s fails the addition", async (_part, respond, notice) => {
    const run = setUp(true, respond);
    expect(await runAdd(run.context, fineTypeAddPlan("org-1", fineFields, []))).toBe(false);
    expect(run.tables()).toEqual([
      ["fine_types", "insert"],
      ["audit_logs", "insert"],
    ]);
    expect(run.notices).toEqual([notice]);
    expect(run.refreshes()).toBe(0);
  });
});

describe("switching a row", () => {
  it("sends one update and reports the new state", async () => {
    const run = setUp(true);
    expect(await runToggle(run.context, togglePlan("org-1", { table: "jamii_payout_reasons", id: "r-1", isActive: true }))).toBe(true);
    expect(onlyTransaction(run.client)).toEqual([
      {
        table: "jamii_payout_reasons",
        action: "update",
        payload: { is_active: false },
        filters: [
          { column: "id", operator: "eq", value: "r-1" },
          { column: "organization_id", operator: "eq", value: "org-1" },
        ],
        select: false,
        single: false,
      },
    ]);
    expect(run.notices).toEqual(["Rekodi imesimamishwa."]);
    expect(run.savingSteps).toEqual([]);
    expect(run.refreshes()).toBe(1);
  });

  it("reports a failure without refreshing", async () => {
    const run = setUp(true, failing("fine_types", "update", "locked"));
    expect(await runToggle(run.context, togglePlan("org-1", { table: "fine_types", id: "f", isActive: false }))).toBe(false);
    expect(run.notices).toEqual(["Hali ya aina ya faini haijabadilishwa: locked"]);
    expect(run.refreshes()).toBe(0);
  });
});
