import { describe, expect, it } from "vitest";
import { context, viewWith } from "../testing/recordingFixtures";
import {
  buildFinePaymentPlan,
  FINE_PAYMENT_CHOICE_REFUSAL,
  finePaymentDescription,
  membersWithPayableFines,
  payableFines,
} from "./finePaymentRows";
import { buildFinePlan, FINE_TYPE_REFUSAL, fineTypeDefaultAmount } from "./fineRows";

const view = viewWith();

describe("fine row", () => {
  it("names the fine type and starts unpaid", () => {
    const plan = buildFinePlan(
      { member_id: "m2", fine_type_id: "ft-late", amount: "2000", due_on: "", reason: "  Alichelewa mkutano " },
      view,
      context,
    );
    expect(plan).toEqual({
      table: "fines",
      successText: "Faini imehifadhiwa.",
      rows: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        member_id: "m2",
        reference: "FNI-1234567842",
        fine_type: "Kuchelewa",
        fine_type_id: "ft-late",
        reason: "Alichelewa mkutano",
        amount: 2000,
        due_on: null,
        payment_status: "unpaid",
        created_by: "user-1",
      },
    });
  });

  it.each(["ft-old", "missing", ""])("refuses fine type %j", (typeId) => {
    expect(buildFinePlan({ member_id: "m2", fine_type_id: typeId, amount: "500" }, view, context)).toEqual({
      refusal: FINE_TYPE_REFUSAL,
      field: "fine_type_id",
    });
  });

  it("proposes the type's default amount, nothing for a default of 0", () => {
    const byId = (id: string) => view.fineTypes.find((fineType) => fineType.id === id);
    expect(fineTypeDefaultAmount(byId("ft-late"))).toBe(2000);
    expect(fineTypeDefaultAmount(byId("ft-noise"))).toBeNull();
  });
});

describe("fine payment row", () => {
  const values = { member_id: "m1", fine_id: "f1", amount: "3000", payment_date: "2026-08-01", cash_account_id: "cash-1", payment_reference: "", notes: "" };

  it("offers only fines with a balance that are neither paid nor waived", () => {
    expect(payableFines(view).map((fine) => [fine.reference, fine.balance])).toEqual([["FNI-1000000011", 7000]]);
    expect(membersWithPayableFines(view).map((member) => member.id)).toEqual(["m1"]);
  });

  it("writes an income row in the current cycle, even for a fine of an earlier one, naming the fine by id and by reference", () => {
    expect(buildFinePaymentPlan(values, view, context)).toEqual({
      table: "income_transactions",
      successText: "Malipo ya TZS 3,000 kwa faini FNI-1000000011 yamehifadhiwa.",
      rows: {
        organization_id: "org-1",
        cycle_id: context.cycleId,
        fine_id: "f1",
        cash_account_id: "cash-1",
        reference: "MLF-1234567842",
        category: "Malipo ya faini: FNI-1000000011",
        description: "Kuchelewa · Asha Mussa",
        amount: 3000,
        transaction_date: "2026-08-01",
        status: "posted",
        created_by: "user-1",
      },
    });
  });

  it.each([
    ["", "", "Kuchelewa · Asha Mussa"],
    ["MP-55", "", "Kuchelewa · Asha Mussa · Kumbukumbu MP-55"],
    ["", "Kwa awamu", "Kuchelewa · Asha Mussa · Kwa awamu"],
    ["MP-55", "Kwa awamu", "Kuchelewa · Asha Mussa · Kumbukumbu MP-55 · Kwa awamu"],
  ])("describes a payment with reference %j and notes %j", (reference, notes, description) => {
    expect(finePaymentDescription(payableFines(view)[0], reference, notes)).toBe(description);
  });

  it.each([
    ["a fine of another member", { member_id: "m2" }, FINE_PAYMENT_CHOICE_REFUSAL, "fine_id"],
    ["a waived fine", { member_id: "m2", fine_id: "f2" }, FINE_PAYMENT_CHOICE_REFUSAL, "fine_id"],
    ["more than the balance", { amount: "7001" }, "Malipo hayawezi kuzidi salio la TZS 7,000.", "amount"],
    ["an empty amount", { amount: "" }, "Malipo hayawezi kuzidi salio la TZS 7,000.", "amount"],
  ])("refuses %s", (_label, change, refusal, field) => {
    expect(buildFinePaymentPlan({ ...values, ...change }, view, context)).toEqual({ refusal, field });
  });
});
