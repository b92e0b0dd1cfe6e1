import { describe, expect, it } from "vitest";
import type { LedgerView } from "../../model/types";
import type { FormValues, RecordingContext, RecordingPlan } from "../recordingPlan";
import { baseRecords, context, viewWith } from "../testing/recordingFixtures";
import { buildCashPlan } from "./cashRows";
import { buildFinePaymentPlan } from "./finePaymentRows";
import { buildFinePlan } from "./fineRows";
import { buildJamiiContributionPlan } from "./jamiiContributionRows";
import { buildJamiiPayoutPlan } from "./jamiiPayoutRows";
import { buildJamiiRepaymentPlan } from "./jamiiRepaymentRows";
import { buildRepaymentPlan } from "./repaymentRows";
import { buildSharesPlan } from "./sharesRows";
import { buildMemberPlan } from "./memberRows";
import { beforeDisbursementText, beforeJoiningText, futureDateText } from "../../model/cycleDates";

type Builder = (values: FormValues, view: LedgerView, context: RecordingContext) => RecordingPlan;

// The fixture's cycle, given an end: 2026-01-01 to 2026-12-31.
const [cycle] = baseRecords.cycles as Record<string, unknown>[];
// Juma's loan paid out on the cycle's first day, so that it may be repaid on any day of the cycle.
const view = viewWith({
  cycles: [{ ...cycle, ends_on: "2026-12-31" }],
  loans: (baseRecords.loans as Record<string, unknown>[]).map((loan) => (loan.id === "loan-1" ? { ...loan, disbursed_on: "2026-01-01" } : loan)),
  transaction_categories: [{ id: "c1", kind: "income", name: "Riba ya benki" }],
});
const RANGE_TEXT = "Tarehe iwe ndani ya mzunguko: kuanzia 01 Jan 2026 hadi 31 Des 2026.";

// Each single-entry form with values it stores, and the name of its date field.
const forms: [string, Builder, FormValues, string][] = [
  ["shares", buildSharesPlan, { member_id: "m1", kind: "savings", amount: "5000" }, "transaction_date"],
  ["repayment", buildRepaymentPlan, { member_id: "m2", loan_id: "loan-1", amount: "5000" }, "payment_date"],
  ["fine payment", buildFinePaymentPlan, { member_id: "m1", fine_id: "f1", amount: "500" }, "payment_date"],
  ["income", buildCashPlan, { transaction_type: "income", category: "Riba ya benki", amount: "700" }, "transaction_date"],
  ["Jamii contribution", buildJamiiContributionPlan, { member_id: "m1", amount: "1000" }, "transaction_date"],
  ["Jamii payout", buildJamiiPayoutPlan, { member_id: "m1", reason_id: "r1", amount: "1000" }, "transaction_date"],
  ["Jamii repayment", buildJamiiRepaymentPlan, { payout_id: "jp1", amount: "1000" }, "transaction_date"],
];

describe("dates of an entry", () => {
  // Recorded after the cycle's end, so that its last day is not a future one.
  const later = { ...context, today: "2027-02-01" };
  it.each(forms)("%s: stored on the cycle's first and last day, refused a day outside", (_form, build, values, dateField) => {
    for (const date of ["2026-01-01", "2026-12-31"]) {
      expect(build({ ...values, [dateField]: date }, view, later)).toHaveProperty("rows");
    }
    for (const date of ["2025-12-31", "2027-01-01"]) {
      expect(build({ ...values, [dateField]: date }, view, later)).toEqual({ refusal: RANGE_TEXT, field: dateField });
    }
  });

  it.each(forms)("%s: refused a day after today", (_form, build, values, dateField) => {
    expect(build({ ...values, [dateField]: "2026-08-03" }, view, context)).toEqual({
      refusal: futureDateText(context.today),
      field: dateField,
    });
  });

  it("checks today when the date arrives empty", () => {
    expect(buildJamiiContributionPlan({ member_id: "m1", amount: "1000", transaction_date: "" }, view, later)).toEqual({
      refusal: RANGE_TEXT,
      field: "transaction_date",
    });
  });

  // Asha joined on 1 March; Juma's loan was paid out on 1 July and Neema's Jamii loan on 1 June.
  const dated = viewWith({
    cycles: [{ ...cycle, ends_on: "2026-12-31" }],
    members: (baseRecords.members as Record<string, unknown>[]).map((member) =>
      member.id === "m1" ? { ...member, joined_on: "2026-03-01" } : member,
    ),
    jamii_payouts: (baseRecords.jamii_payouts as Record<string, unknown>[]).map((payout) =>
      payout.id === "jp1" ? { ...payout, payout_date: "2026-06-01" } : payout,
    ),
  });
  it.each<[string, Builder, FormValues, string, string]>([
    ["savings before she joined", buildSharesPlan, { member_id: "m1", kind: "savings", amount: "5000", transaction_date: "2026-02-28" }, "transaction_date", beforeJoiningText("2026-03-01")],
    ["a contribution before she joined", buildJamiiContributionPlan, { member_id: "m1", amount: "1000", transaction_date: "2026-02-01" }, "transaction_date", beforeJoiningText("2026-03-01")],
    ["a payout to her before she joined", buildJamiiPayoutPlan, { member_id: "m1", reason_id: "r1", amount: "1000", transaction_date: "2026-02-01" }, "transaction_date", beforeJoiningText("2026-03-01")],
    ["a repayment before the loan was paid out", buildRepaymentPlan, { member_id: "m2", loan_id: "loan-1", amount: "5000", payment_date: "2026-06-30" }, "payment_date", beforeDisbursementText("2026-07-01")],
    ["a Jamii repayment before the Jamii loan", buildJamiiRepaymentPlan, { payout_id: "jp1", amount: "1000", transaction_date: "2026-05-31" }, "transaction_date", beforeDisbursementText("2026-06-01")],
  ])("refuses %s", (_case, build, values, field, refusal) => {
    expect(build(values, dated, context)).toEqual({ refusal, field });
  });

  it.each<[string, Builder, FormValues]>([
    ["savings the day she joined", buildSharesPlan, { member_id: "m1", kind: "savings", amount: "5000", transaction_date: "2026-03-01" }],
    ["a repayment the day the loan was paid out", buildRepaymentPlan, { member_id: "m2", loan_id: "loan-1", amount: "5000", payment_date: "2026-07-01" }],
  ])("stores %s", (_case, build, values) => {
    expect(build(values, dated, context)).toHaveProperty("rows");
  });

  it("refuses a fine recorded after the cycle ended, with no date field to point at", () => {
    expect(buildFinePlan({ member_id: "m1", fine_type_id: "ft-late", amount: "2000" }, view, later)).toEqual({ refusal: RANGE_TEXT });
  });

  it("refuses a member joining after today", () => {
    expect(buildMemberPlan({ full_name: "Rehema Ally", joined_on: "2026-08-03" }, view, context)).toEqual({
      refusal: futureDateText(context.today),
      field: "joined_on",
    });
  });
});

describe("amounts the field did not check", () => {
  // A form that skips the browser's checks submits an empty amount for nothing typed or a refused entry.
  it.each<[string, Builder, FormValues, string]>([
    ["an income with no amount", buildCashPlan, { transaction_type: "income", category: "Riba ya benki", amount: "" }, "Weka kiasi."],
    ["an income of 0", buildCashPlan, { transaction_type: "income", category: "Riba ya benki", amount: "0" }, "Kiasi kiwe angalau 1."],
    ["a contribution with no amount", buildJamiiContributionPlan, { member_id: "m1", amount: "" }, "Weka kiasi."],
    ["a fine with no amount", buildFinePlan, { member_id: "m1", fine_type_id: "ft-late", amount: "" }, "Weka kiasi."],
    ["savings with no amount", buildSharesPlan, { member_id: "m1", kind: "savings", amount: "" }, "Weka kiasi."],
    // The fixture's fund holds 50,000 in and 28,000 out.
    ["a payout above the fund", buildJamiiPayoutPlan, { member_id: "m1", reason_id: "r1", amount: "22001" }, "Mfuko wa Jamii una TZS 22,000 tu; TZS 22,001 haziwezi kutoka humo."],
  ])("refuses %s", (_case, build, values, refusal) => {
    expect(build(values, view, context)).toEqual({ refusal, field: "amount" });
  });

  it.each<[string, Builder, FormValues, { refusal: string; field: string }]>([
    ["a category of the other kind", buildCashPlan, { transaction_type: "expense", category: "Riba ya benki", amount: "700" }, { refusal: "Chagua kundi la muamala.", field: "category" }],
    ["a payout reason switched off", buildJamiiPayoutPlan, { member_id: "m1", reason_id: "r2", amount: "700" }, { refusal: "Chagua sababu ya msaada.", field: "reason_id" }],
  ])("refuses %s", (_case, build, values, refusal) => {
    expect(build(values, view, context)).toEqual(refusal);
  });
});
