import { describe, expect, it } from "vitest";
import { failureText } from "../model/ledgerClient";
import { categoryAddPlan } from "./categoryRows";
import { cycleSavePlan } from "./cycleRows";
import { financeSavePlan, loanBandAddPlan } from "./financeRows";
import { fineTypeAddPlan } from "./fineTypeRows";
import { groupSavePlan, groupTypeChoice } from "./groupRows";
import { jamiiSavePlan, payoutReasonAddPlan } from "./jamiiRows";
import { togglePlan } from "./toggleRows";

const target = { organizationId: "org-1", cycleId: "cycle-1" };
const eq = (column: string, value: string) => ({ column, operator: "eq", value });
/** One request exactly as the host's table service receives it. */
const sent = (table: string, action: string, payload: object, filters: object[] = []) => ({ table, action, payload, filters, select: false, single: false });
const cycleFilters = [eq("id", "cycle-1"), eq("organization_id", "org-1")];

const groupFields = {
  name: "  Umoja Group ",
  registration_number: " REG-9 ",
  phone: "",
  email: " kikundi@example.org",
  address: "   ",
  group_type: "cycle_based",
  currency_code: "kes",
  financial_year: "2026",
  opening_cash: "150000",
  trained_by: " CARE Tanzania ",
  trainer_name: " ",
  first_training_on: "2025-11-10",
};

describe("group save", () => {
  it("updates the organization row with trimmed texts, nulls for empty ones and numbers, then logs it", () => {
    const plan = groupSavePlan("org-1", groupFields);
    expect(plan.writes).toEqual([
      sent(
        "organizations",
        "update",
        {
          name: "Umoja Group",
          registration_number: "REG-9",
          phone: null,
          email: "kikundi@example.org",
          address: null,
          group_type: "cycle_based",
          currency_code: "KES",
          financial_year: 2026,
          opening_cash: 150000,
          trained_by: "CARE Tanzania",
          trainer_name: null,
          first_training_on: "2025-11-10",
        },
        [eq("id", "org-1")],
      ),
      sent("audit_logs", "insert", {
        organization_id: "org-1",
        action: "organization.updated",
        entity_type: "organization",
        entity_id: "org-1",
      }),
    ]);
  });

  it.each([
    ["empty currency", { currency_code: "" }, { currency_code: "TZS" }],
    ["lower-case currency", { currency_code: "tzs" }, { currency_code: "TZS" }],
    ["empty financial year", { financial_year: "" }, { financial_year: 0 }],
    ["empty group type", { group_type: "" }, { group_type: "continuous" }],
    ["empty opening cash", { opening_cash: "" }, { opening_cash: 0 }],
  ])("%s", (_case, change, expected) => {
    const payload = groupSavePlan("org-1", { ...groupFields, ...change }).writes[0].payload;
    expect(payload).toMatchObject(expected);
  });

  it("starts the group type choice on 'continuous' for the seeded 'vicoba'", () => {
    expect(groupTypeChoice("vicoba")).toBe("continuous");
    expect(groupTypeChoice("cycle_based")).toBe("cycle_based");
  });

  it("without an organization row the update names an id that matches nothing", () => {
    expect(groupSavePlan("", groupFields).writes[0].filters).toEqual([eq("id", "")]);
  });
});

describe("cycle row updates", () => {
  it.each([
    [
      "cycle",
      cycleSavePlan(target, {
        name: " Mzunguko 2027 ",
        starts_on: "2027-01-01",
        ends_on: "2027-12-31",
        status: "closing",
        property_value_at_start: "50000",
        property_value_now: "",
        outside_debts: "0",
      }),
      {
        name: "Mzunguko 2027",
        starts_on: "2027-01-01",
        ends_on: "2027-12-31",
        status: "closing",
        // Left empty, a figure for the report stays not given; 0 is a figure.
        property_value_at_start: 50000,
        property_value_now: null,
        outside_debts: 0,
      },
      true,
    ],
    [
      "finance",
      financeSavePlan(target, {
        share_price: "2000",
        max_shares_per_meeting: "5",
        interest_rate: "12.5",
        loan_months: "3",
        grace_period_days: "",
        loan_savings_multiple: "3",
        accounting_basis: "accrual",
      }),
      {
        share_price: 2000,
        max_shares_per_meeting: 5,
        default_interest_rate: 12.5,
        default_loan_months: 3,
        grace_period_days: 0,
        loan_savings_multiple: 3,
        accounting_basis: "accrual",
      },
      true,
    ],
    [
      "jamii",
      jamiiSavePlan(target, { jamii_contribution: "1000", max_jamii_payments: "2", jamii_end_treatment: "share_equally" }),
      { jamii_contribution_per_meeting: 1000, max_jamii_payments_per_meeting: 2, jamii_end_treatment: "share_equally" },
      false,
    ],
  ])("%s updates the current cycle", (_case, plan, payload, audited) => {
    const cycleAudit = sent("audit_logs", "insert", { organization_id: "org-1", action: "cycle.updated", entity_type: "cycle", entity_id: "cycle-1" });
    const update = sent("cycles", "update", payload, cycleFilters);
    expect(plan.writes).toEqual(audited ? [update, cycleAudit] : [update]);
  });
});

describe("added rows", () => {
  it.each([
    [
      "loan band",
      loanBandAddPlan(target, { min_amount: "10000", max_amount: "500000", term_months: "6", interest_rate: "7.5" }),
      "loan_policy_bands",
      {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        min_amount: 10000,
        max_amount: 500000,
        term_months: 6,
        interest_rate: 7.5,
      },
    ],
    [
      "payout reason",
      payoutReasonAddPlan("org-1", { name: " Msiba ", description: "" }),
      "jamii_payout_reasons",
      { organization_id: "org-1", name: "Msiba", description: null },
    ],
    [
      "category",
      categoryAddPlan("org-1", { kind: "expense", name: "Usafiri", description: " Nauli za viongozi " }),
      "transaction_categories",
      { organization_id: "org-1", kind: "expense", name: "Usafiri", description: "Nauli za viongozi" },
    ],
  ])("%s is inserted without an active flag, naming its creator when known", (_case, plan, table, payload) => {
    if (plan.kind !== "plain") throw new Error("expected a plain addition");
    expect(plan.writes("user-1")).toEqual([sent(table, "insert", { ...payload, created_by: "user-1" })]);
    expect(plan.writes(null)[0].payload).toEqual(payload);
  });

  const existing = [{ name: "Kuchelewa mkutano" }, { name: "Kutohudhuria bila taarifa" }];

  it("a fine type is inserted active with its creator and a new id, and logged with that id and its name", () => {
    const plan = fineTypeAddPlan(
      "org-1",
      { name: " Kelele ", default_amount: "2000", automation_code: "", description: "" },
      existing,
    );
    if (plan.kind !== "logged") throw new Error("expected a logged addition");
    expect(plan.refusal).toBeNull();
    const [fineType, audit] = plan.writes("user-1");
    const id = (fineType.payload as { id: string }).id;
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(fineType).toEqual(
      sent("fine_types", "insert", {
        id,
        organization_id: "org-1",
        name: "Kelele",
        description: null,
        default_amount: 2000,
        automation_code: null,
        is_active: true,
        created_by: "user-1",
      }),
    );
    expect(audit).toEqual(
      sent("audit_logs", "insert", {
        organization_id: "org-1",
        actor_id: "user-1",
        action: "fine_type.created",
        entity_type: "fine_type",
        entity_id: id,
        reason: "Kelele",
      }),
    );
    expect((plan.writes("user-1")[0].payload as { id: string }).id).not.toBe(id);
  });

  it("keeps the chosen automation code", () => {
    const plan = fineTypeAddPlan("org-1", { name: "Mkopo", default_amount: "500", automation_code: "late_loan_payment" }, []);
    if (plan.kind !== "logged") throw new Error("expected a logged addition");
    expect(plan.writes("u")[0].payload).toMatchObject({ automation_code: "late_loan_payment" });
  });

  it.each([
    ["KUCHELEWA MKUTANO", true],
    ["  kuchelewa mkutano ", true],
    ["Kuchelewa mchango", false],
  ])("a fine type named %j is refused: %s", (name, refused) => {
    const plan = fineTypeAddPlan("org-1", { name, default_amount: "1000" }, existing);
    if (plan.kind !== "logged") throw new Error("expected a logged addition");
    expect(plan.refusal).toBe(refused ? "Aina ya faini yenye jina hili tayari ipo." : null);
  });
});

describe("switching rows on and off", () => {
  it.each([
    ["jamii_payout_reasons", true, false, "Rekodi imesimamishwa."],
    ["loan_policy_bands", false, true, "Rekodi imewashwa."],
    ["transaction_categories", true, false, "Rekodi imesimamishwa."],
    ["fine_types", true, false, "Aina ya faini imesimamishwa."],
    ["fine_types", false, true, "Aina ya faini imewashwa."],
  ] as const)("%s active=%s is written as %s", (table, isActive, written, success) => {
    const plan = togglePlan("org-1", { table, id: "row-1", isActive });
    expect(plan.writes).toEqual([sent(table, "update", { is_active: written }, [eq("id", "row-1"), eq("organization_id", "org-1")])]);
    expect(plan.texts.success).toBe(success);
  });

  it("names the fine type in its failure text", () => {
    expect(failureText(togglePlan("o", { table: "fine_types", id: "f", isActive: true }).texts.failedPrefix, { message: "x" })).toBe(
      "Hali ya aina ya faini haijabadilishwa: x",
    );
    expect(failureText(togglePlan("o", { table: "loan_policy_bands", id: "b", isActive: true }).texts.failedPrefix, { message: "x" })).toBe(
      "Hali haijabadilishwa: x",
    );
  });
});
