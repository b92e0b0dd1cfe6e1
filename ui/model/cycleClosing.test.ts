import { describe, expect, it } from "vitest";
import {
  addDays,
  buildClosingPlan,
  CLOSE_DATE_REFUSED,
  CLOSE_ROLE_REFUSED,
  closeCycle,
  closeDateBeforeEntriesText,
  closeDateBeforeStartText,
  closingFigures,
  defaultClosingChoice,
  fundBelowZeroText,
  JAMII_ACCOUNT_REFUSED,
  JAMII_SHARE_NOTE,
  JAMII_TREATMENT_NOW_REFUSED,
  nameTakenText,
  NEW_END_REFUSED,
  NEW_NAME_REQUIRED,
  PAY_OR_CONFIRM_TEXT,
  ruleRefusalText,
  yearEndFrom,
  type ClosingChoice,
} from "./cycleClosing";
import { FINE_PAYMENT_CATEGORY_PREFIX } from "./fines";
import { buildShareOutPlan, computeShareOut } from "./shareOut";
import { buildApprovalPlan, buildPaymentPlan, CLOSED_CYCLE_TEXT } from "./shareOutPayment";
import { asRole, cycleEndRows, nextReference, NOW, stored, viewOf } from "./testing/cycleEnd";
import { fakeClient, failing, onlyTransaction } from "./testing/fakeClient";
import { chairperson, CYCLE_ID, ORG_ID } from "./testing/snapshots";
import type { StoredRows } from "./testing/storedRecords";

type Row = Record<string, unknown>;

function withTreatment(rows: StoredRows, treatment: string): StoredRows {
  return { ...rows, cycles: rows.cycles.map((cycle) => ({ ...cycle, jamii_end_treatment: treatment })) };
}

/** Closing on 2026-08-02 without a share-out, Jamii shares (if any) from the bank account. */
function choiceFor(rows: StoredRows, changes: Partial<ClosingChoice> = {}): ClosingChoice {
  const view = viewOf(rows);
  return { ...defaultClosingChoice(view.cycle!, view, NOW), withoutShareOut: true, jamiiAccountId: "bank-1", ...changes };
}

function closed(rows: StoredRows, changes: Partial<ClosingChoice> = {}) {
  const built = buildClosingPlan(viewOf(rows), choiceFor(rows, changes), NOW, nextReference);
  if ("refusal" in built) throw new Error(built.refusal);
  return { rows: stored(rows, built), newCycleId: built.newCycleId };
}

const cycleRow = (rows: StoredRows, id: string) => rows.cycles.find((cycle) => cycle.id === id) as Row;

describe("dates of the next cycle", () => {
  it.each([
    ["2026-08-02", 1, "2026-08-03"],
    ["2026-12-31", 1, "2027-01-01"],
    ["2028-02-28", 1, "2028-02-29"],
  ])("%s + %d day is %s", (date, days, next) => {
    expect(addDays(date, days)).toBe(next);
  });

  it.each([
    ["2026-08-03", "2027-08-02"],
    ["2027-01-01", "2027-12-31"],
    ["2028-02-29", "2029-02-28"],
  ])("a cycle starting %s ends %s", (startsOn, endsOn) => {
    expect(yearEndFrom(startsOn)).toBe(endsOn);
  });

  it("are offered from a cycle's first day when it starts after today", () => {
    const view = viewOf(cycleEndRows());
    const later = { ...view.cycle!, startsOn: "2026-09-01" };
    expect(defaultClosingChoice(later, view, NOW)).toMatchObject({ closedOn: "2026-09-01", newEndsOn: "2027-09-01" });
  });

  it("are offered from the cycle's last day when it ended before today", () => {
    const view = viewOf(cycleEndRows());
    const ended = { ...view.cycle!, endsOn: "2026-07-31" };
    expect(defaultClosingChoice(ended, view, NOW)).toMatchObject({ closedOn: "2026-07-31", newEndsOn: "2027-07-31" });
  });

  it("are offered from today: the next cycle starts tomorrow for a year, under the closing cycle's rules", () => {
    const view = viewOf(cycleEndRows());
    expect(defaultClosingChoice(view.cycle!, view, NOW)).toEqual({
      closedOn: "2026-08-02",
      withoutShareOut: false,
      jamiiTreatment: "carry_forward",
      jamiiAccountId: "cash-1",
      newName: "Mzunguko 2026/2027",
      newEndsOn: "2027-08-02",
      rules: {
        sharePrice: 10000,
        maxSharesPerMeeting: 5,
        interestRate: 10,
        loanMonths: 6,
        gracePeriodDays: 7,
        loanSavingsMultiple: 3,
        jamiiContributionPerMeeting: 1000,
        maxJamiiPaymentsPerMeeting: 1,
        jamiiEndTreatment: "carry_forward",
      },
    });
  });
});

describe("the Jamii money at closing", () => {
  it.each<[string, [string, number][], number]>([
    ["carry_forward", [], 5000],
    // 5,000 over three members still in the group: the two shillings left go to the lower numbers.
    ["share_equally", [["m1", 1667], ["m2", 1667], ["m3", 1666]], 0],
    // 5,000 in proportion to 1,000 / 2,000 / 3,001: 833.19, 1,666.39, 2,500.42; the shilling left to the largest remainder.
    ["share_by_contribution", [["m1", 833], ["m2", 1666], ["m3", 2501]], 0],
  ])("%s pays %j and carries %d into the next cycle", (treatment, shares, carried) => {
    const rows = withTreatment(cycleEndRows(), treatment);
    const { rows: after, newCycleId } = closed(rows);
    const payouts = after.jamii_payouts.filter((payout) => payout.payout_type === "cycle_share");
    expect(payouts.map((payout) => [payout.beneficiary_member_id, payout.amount])).toEqual(shares);
    expect(payouts.reduce((sum, payout) => sum + Number(payout.amount), 0) + carried).toBe(5000);
    for (const payout of payouts) {
      expect(payout).toMatchObject({
        cycle_id: CYCLE_ID,
        reason_id: null,
        cash_account_id: "bank-1",
        payout_date: "2026-08-02",
        notes: JAMII_SHARE_NOTE,
        status: "posted",
      });
    }
    expect(cycleRow(after, newCycleId).opening_jamii_balance).toBe(carried);
  });

  it("shares nothing by contribution when nobody contributed in the cycle, and carries the money instead", () => {
    const rows = { ...withTreatment(cycleEndRows(), "share_by_contribution"), jamii_contributions: [] };
    const view = viewOf(rows);
    expect(closingFigures(view, { jamiiAccountId: "bank-1", jamiiTreatment: "share_by_contribution" }).jamii).toEqual({ shares: [], paid: 0, carried: view.totals.jamiiBalance });
  });
});

describe("the next cycle", () => {
  it("opens the day after the closing with the box and each account after the Jamii shares", () => {
    const { rows: after, newCycleId } = closed(withTreatment(cycleEndRows(), "share_equally"));
    expect(cycleRow(after, newCycleId)).toEqual({
      id: newCycleId,
      created_at: expect.any(String),
      organization_id: ORG_ID,
      name: "Mzunguko 2026/2027",
      starts_on: "2026-08-03",
      ends_on: "2027-08-02",
      share_price: 10000,
      max_shares_per_meeting: 5,
      default_interest_rate: 10,
      default_loan_months: 6,
      grace_period_days: 7,
      accounting_basis: "cash",
      jamii_contribution_per_meeting: 1000,
      max_jamii_payments_per_meeting: 1,
      jamii_end_treatment: "share_equally",
      loan_savings_multiple: 3,
      policy_snapshot: {},
      status: "active",
      previous_cycle_id: CYCLE_ID,
      // Taslimu: the opening cash 100,000 + its 280,000 of movements; Benki: 20,000 less the 5,000 of
      // Jamii shares. 380,000 + 15,000 = 395,000, the whole box.
      opening_cash: 395000,
      opening_account_balances: { "cash-1": 380000, "bank-1": 15000 },
      opening_jamii_balance: 0,
      // Every loan and fine is still owed; the one repayment was made on Neema's loan.
      carried_records: { loans: ["lA", "lB", "lC"], repayments: ["r1"], fines: ["f1", "f2", "f3"] },
    });
  });

  it("keeps the whole box when the Jamii money is carried", () => {
    const { rows: after, newCycleId } = closed(cycleEndRows());
    expect(cycleRow(after, newCycleId)).toMatchObject({
      opening_cash: 400000,
      opening_account_balances: { "cash-1": 100000 + 280000, "bank-1": 20000 },
      opening_jamii_balance: 5000,
    });
    // Every row of the cycle names an account, so the accounts' openings make up the whole box.
    const accounts = Object.values(cycleRow(after, newCycleId).opening_account_balances as Record<string, number>);
    expect(accounts.reduce((sum, amount) => sum + amount, 0)).toBe(cycleRow(after, newCycleId).opening_cash);
  });

  it("takes the edited name, end date and money rules", () => {
    const rows = cycleEndRows();
    const rules = { ...choiceFor(rows).rules, sharePrice: 5000, interestRate: 7.5, jamiiEndTreatment: "share_equally" };
    const { rows: after, newCycleId } = closed(rows, { newName: "  Mzunguko wa tatu ", newEndsOn: "2027-06-30", rules });
    expect(cycleRow(after, newCycleId)).toMatchObject({
      name: "Mzunguko wa tatu",
      ends_on: "2027-06-30",
      share_price: 5000,
      default_interest_rate: 7.5,
      jamii_end_treatment: "share_equally",
    });
  });

  it("closes the old cycle on its real end date and becomes the current cycle at once", () => {
    const { rows: after, newCycleId } = closed(cycleEndRows(), { closedOn: "2026-07-31" });
    expect(cycleRow(after, CYCLE_ID)).toMatchObject({
      status: "closed",
      ends_on: "2026-07-31",
      closed_at: NOW.toISOString(),
      closed_by: chairperson.id,
    });
    const view = viewOf(after);
    expect(view.cycle?.id).toBe(newCycleId);
    expect(view.cycle?.startsOn).toBe("2026-08-01");
  });

  it("copies the old cycle's active loan bands and moves the applications still waiting", () => {
    const rows: StoredRows = {
      ...cycleEndRows(),
      loan_applications: [
        { id: "a1", cycle_id: CYCLE_ID, member_id: "m1", status: "pending" },
        { id: "a2", cycle_id: CYCLE_ID, member_id: "m1", status: "approved" },
        { id: "a3", cycle_id: CYCLE_ID, member_id: "m2", status: "rejected" },
      ],
      loans: [...cycleEndRows().loans, { id: "l9", cycle_id: CYCLE_ID, application_id: "a2", member_id: "m1", principal: 0, status: "active" }],
    };
    const { rows: after, newCycleId } = closed(rows);
    const copied = after.loan_policy_bands.filter((band) => band.cycle_id === newCycleId);
    expect(copied.map((band) => [band.min_amount, band.max_amount, band.term_months, band.interest_rate, band.is_active])).toEqual([
      [0, 100000, 3, 8, true],
    ]);
    expect(after.loan_applications.map((application) => [application.id, application.cycle_id])).toEqual([
      ["a1", newCycleId],
      ["a2", CYCLE_ID],
      ["a3", CYCLE_ID],
    ]);
  });

  it("carries the loans and fines still owed, and its share-out deducts them", () => {
    // Paid share-out: Neema's gross covered 47,500 of her loan; 57,500 and her 2,000 fine stay owed.
    let rows = cycleEndRows();
    rows = stored(rows, buildShareOutPlan(viewOf(rows), NOW, nextReference));
    rows = stored(rows, buildApprovalPlan(viewOf(rows), NOW));
    rows = stored(rows, buildPaymentPlan(viewOf(rows), { cashAccountId: "cash-1", paidOn: "2026-08-02" }, NOW, nextReference));
    expect(closingFigures(viewOf(rows), { jamiiAccountId: null, jamiiTreatment: "carry_forward" })).toMatchObject({
      owedLoans: { count: 1, balance: 57500 },
      owedFines: { count: 1, balance: 2000 },
    });
    const { rows: after, newCycleId } = closed(rows, { withoutShareOut: false });
    // What the share-out left in the box opens the next cycle.
    expect(cycleRow(after, newCycleId)).toMatchObject({
      opening_cash: 400000 - 295000,
      // The payouts left Taslimu: 380,000 − 295,000 = 85,000, with Benki's 20,000 the 105,000 of the box:
      // the 100,000 opening cash the loan fund kept and the 5,000 of Jamii money, untouched.
      opening_account_balances: { "cash-1": 380000 - 295000, "bank-1": 20000 },
      opening_jamii_balance: 5000,
    });
    const next = { ...after, share_transactions: [...after.share_transactions, { id: "s-next", cycle_id: newCycleId, member_id: "m3", kind: "shares", share_count: 10, amount: 100000, status: "posted" }] };
    const line = computeShareOut(viewOf(next), newCycleId).lines.find((candidate) => candidate.memberId === "m3");
    expect(line).toMatchObject({ loanDeduction: 57500, fineDeduction: 2000 });
  });

  it("writes the audit rows of the closed and the opened cycle in the same transaction", async () => {
    const rows = withTreatment(cycleEndRows(), "share_equally");
    const client = fakeClient();
    const outcome = await closeCycle(viewOf(rows), client, choiceFor(rows), NOW, nextReference);
    expect(outcome).toEqual({ ok: true, message: 'Mzunguko "Mzunguko 2026" umefungwa na "Mzunguko 2026/2027" umeanza.' });
    const plan = onlyTransaction(client);
    expect(plan.map((request) => `${request.action} ${request.table}`)).toEqual([
      "insert jamii_payouts",
      "update cycles",
      "insert cycles",
      "insert loan_policy_bands",
      "insert audit_logs",
      "insert audit_logs",
    ]);
    const newCycleId = (plan[2].payload as Row).id;
    expect(plan.slice(4).map((request) => request.payload)).toEqual([
      expect.objectContaining({ action: "cycle.closed", entity_type: "cycle", entity_id: CYCLE_ID, actor_id: chairperson.id }),
      expect.objectContaining({ action: "cycle.opened", entity_type: "cycle", entity_id: newCycleId, actor_id: chairperson.id }),
    ]);
  });

  it("stores nothing and says why when the host refuses", async () => {
    const rows = cycleEndRows();
    const outcome = await closeCycle(viewOf(rows), fakeClient(failing("cycles", "insert", "disk full")), choiceFor(rows), NOW, nextReference);
    expect(outcome).toEqual({ ok: false, message: "Mzunguko haujafungwa: disk full" });
  });
});

const onCash = { organization_id: ORG_ID, cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };

function finePayment(id: string, fineId: string | null, reference: string, amount: number, cycleId = CYCLE_ID): Row {
  const byId = fineId ? { fine_id: fineId } : {};
  return { ...onCash, cycle_id: cycleId, id, ...byId, category: `${FINE_PAYMENT_CATEGORY_PREFIX}${reference}`, amount, transaction_date: "2026-05-10" };
}

function jamiiLoan(id: string, memberId: string, amount: number): Row {
  return { ...onCash, id, beneficiary_member_id: memberId, payout_type: "interest_free_loan", amount, payout_date: "2026-05-15" };
}

/**
 * The cycle at its end with debts still owed and debts paid off: Juma's loan lD and Neema's fine f3
 * paid in full, Asha's fine f1 paid in part by its id and Juma's f2 by its reference only, Neema's
 * Jamii loan jl1 repaid in part and Asha's jl2 in full, one application waiting and one rejected.
 */
function carryingRows(): StoredRows {
  const rows = cycleEndRows();
  return {
    ...rows,
    loans: [
      ...rows.loans,
      { ...onCash, id: "lD", member_id: "m2", reference: "MKP-lD", principal: 10000, interest_amount: 1000, total_due: 11000, disbursed_on: "2026-02-01", due_on: "2026-06-01", status: "active" },
    ],
    repayments: [
      ...rows.repayments,
      { ...onCash, id: "r2", loan_id: "lD", member_id: "m2", amount: 11000, interest_amount: 1000, principal_amount: 10000, payment_date: "2026-05-01" },
    ],
    income_transactions: [
      ...rows.income_transactions,
      finePayment("i-f1", "f1", "FNI-f1", 2000),
      finePayment("i-f2", null, "FNI-f2", 1000),
      finePayment("i-f3", "f3", "FNI-f3", 2000),
    ],
    jamii_payouts: [...rows.jamii_payouts, jamiiLoan("jl1", "m3", 4000), jamiiLoan("jl2", "m1", 1000)],
    jamii_repayments: [
      { ...onCash, id: "jr1", payout_id: "jl1", member_id: "m3", amount: 1000, payment_date: "2026-05-20" },
      { ...onCash, id: "jr2", payout_id: "jl2", member_id: "m1", amount: 1000, payment_date: "2026-05-20" },
    ],
    loan_applications: [
      { id: "a1", cycle_id: CYCLE_ID, member_id: "m1", status: "pending" },
      { id: "a2", cycle_id: CYCLE_ID, member_id: "m2", status: "rejected" },
    ],
  };
}

describe("what the next cycle carries", () => {
  const carriedOf = (rows: StoredRows, cycleId: string) => cycleRow(rows, cycleId).carried_records;

  it("lists the debts still owed with every payment made on them, and nothing paid off or moved", () => {
    const { rows: after, newCycleId } = closed(carryingRows());
    expect(carriedOf(after, newCycleId)).toEqual({
      // lD and its repayment r2 are paid off; Jamii loan jl2 and fine f3 too, with jr2 and i-f3.
      loans: ["lA", "lB", "lC"],
      repayments: ["r1"],
      fines: ["f1", "f2"],
      // f1 is paid by its id, f2 by its reference alone.
      income_transactions: ["i-f1", "i-f2"],
      jamii_payouts: ["jl1"],
      jamii_repayments: ["jr1"],
      // a1 moves into the new cycle and a2 was turned down: neither is listed.
    });
    expect(after.loan_applications.find((application) => application.id === "a1")?.cycle_id).toBe(newCycleId);
  });

  it("lists again, at the next closing, the debts still owed with their payments of both cycles", () => {
    const first = closed(carryingRows());
    const second = first.newCycleId;
    const inSecond = { ...onCash, cycle_id: second };
    const rows: StoredRows = {
      ...first.rows,
      repayments: [
        ...first.rows.repayments,
        // Asha's lA paid off; Neema's lC, carried from the first cycle, repaid in part once more.
        { ...inSecond, id: "r3", loan_id: "lA", member_id: "m1", amount: 55000, interest_amount: 5000, principal_amount: 50000, payment_date: "2026-09-01" },
        { ...inSecond, id: "r4", loan_id: "lC", member_id: "m3", amount: 10000, interest_amount: 5000, principal_amount: 5000, payment_date: "2026-09-01" },
      ],
      // Juma's f2 paid off by its id.
      income_transactions: [...first.rows.income_transactions, { ...finePayment("i-f2b", "f2", "FNI-f2", 2000, second), transaction_date: "2026-09-01" }],
      jamii_repayments: [...first.rows.jamii_repayments, { ...inSecond, id: "jr3", payout_id: "jl1", member_id: "m3", amount: 1000, payment_date: "2026-09-01" }],
    };
    const { rows: after, newCycleId } = closed(rows, { closedOn: "2026-12-31", newName: "Mzunguko 2027", newEndsOn: "2027-12-31" });
    expect(carriedOf(after, newCycleId)).toEqual({
      loans: ["lB", "lC"],
      repayments: ["r1", "r4"],
      fines: ["f1"],
      income_transactions: ["i-f1"],
      jamii_payouts: ["jl1"],
      jamii_repayments: ["jr1", "jr3"],
    });
    // The list of the cycle closed is left as the first closing wrote it.
    expect(carriedOf(after, second)).toEqual(carriedOf(first.rows, second));
  });

  it("is empty when nothing is owed", () => {
    const rows = carryingRows();
    const settled: StoredRows = {
      ...rows,
      loans: rows.loans.map((loan) => ({ ...loan, status: "reversed" })),
      fines: rows.fines.map((fine) => ({ ...fine, payment_status: "waived" })),
      jamii_payouts: rows.jamii_payouts.filter((payout) => payout.payout_type !== "interest_free_loan"),
    };
    const { rows: after, newCycleId } = closed(settled);
    expect(carriedOf(after, newCycleId)).toEqual({});
  });
});

describe("closing is refused", () => {
  const rows = cycleEndRows();
  const rules = choiceFor(rows).rules;
  it.each<[string, Partial<ClosingChoice>, { refusal: string; field?: string }]>([
    ["while the share-out is not paid, without the confirmation", { withoutShareOut: false }, { refusal: PAY_OR_CONFIRM_TEXT, field: "without_share_out" }],
    ["on a date that is not real", { closedOn: "2026-13-01" }, { refusal: CLOSE_DATE_REFUSED, field: "closed_on" }],
    ["before the cycle started", { closedOn: "2025-12-31" }, { refusal: closeDateBeforeStartText("2026-01-01"), field: "closed_on" }],
    ["before the cycle's last entry", { closedOn: "2026-05-31" }, { refusal: closeDateBeforeEntriesText("2026-06-01"), field: "closed_on" }],
    [
      "after the cycle's end",
      { closedOn: "2027-01-05" },
      { refusal: "Tarehe iwe ndani ya mzunguko: kuanzia 01 Jan 2026 hadi 31 Des 2026.", field: "closed_on" },
    ],
    ["with a Jamii choice the program does not know", { jamiiTreatment: "lottery" }, { refusal: JAMII_TREATMENT_NOW_REFUSED, field: "jamii_treatment" }],
    ["without a name for the next cycle", { newName: "  " }, { refusal: NEW_NAME_REQUIRED, field: "new_name" }],
    ["with the name of a cycle the group had", { newName: "mzunguko 2026" }, { refusal: nameTakenText("mzunguko 2026"), field: "new_name" }],
    ["with the next cycle ending on its first day", { newEndsOn: "2026-08-03" }, { refusal: NEW_END_REFUSED, field: "new_ends_on" }],
    ["with a share price of 0", { rules: { ...rules, sharePrice: 0 } }, { refusal: ruleRefusalText("sharePrice"), field: "sharePrice" }],
    ["with loan months in fractions", { rules: { ...rules, loanMonths: 2.5 } }, { refusal: ruleRefusalText("loanMonths"), field: "loanMonths" }],
    ["with a negative rate", { rules: { ...rules, interestRate: -1 } }, { refusal: ruleRefusalText("interestRate"), field: "interestRate" }],
  ])("%s", (_name, changes, refusal) => {
    expect(buildClosingPlan(viewOf(rows), choiceFor(rows, changes), NOW, nextReference)).toEqual(refusal);
  });

  it("for Jamii shares without an account to pay them from", () => {
    const sharing = withTreatment(rows, "share_equally");
    expect(buildClosingPlan(viewOf(sharing), choiceFor(sharing, { jamiiAccountId: "gone" }), NOW, nextReference)).toEqual({
      refusal: JAMII_ACCOUNT_REFUSED,
      field: "jamii_account_id",
    });
  });

  it("for Jamii shares from an account that does not hold them", () => {
    // Benki holds 20,000 but the cash box all of the Jamii money; paying 5,000 from a 3,000 account is refused.
    const sharing = withTreatment({ ...rows, expenses: [...rows.expenses, { ...rows.expenses[0], id: "e-bank", cash_account_id: "bank-1", amount: 17000 }] }, "share_equally");
    expect(buildClosingPlan(viewOf(sharing), choiceFor(sharing, { jamiiTreatment: "share_equally" }), NOW, nextReference)).toEqual({
      refusal: "Benki ina TZS 3,000 tu; TZS 5,000 haziwezi kutoka humo.",
      field: "jamii_account_id",
    });
  });

  it("with a fund below zero, naming it", () => {
    const rows2 = cycleEndRows();
    const lentPastTheBox = { ...rows2.loans[0], id: "l-big", reference: "MKP-big", principal: 900000, interest_amount: 0, total_due: 900000 };
    const view = viewOf({ ...rows2, loans: [...rows2.loans, lentPastTheBox] });
    expect(buildClosingPlan(view, choiceFor(rows2), NOW, nextReference)).toEqual({ refusal: fundBelowZeroText("loan", view.totals.loanFund) });
  });

  it("uses the closing cycle's Jamii choice as set in the dialog, and stores it on the closed cycle", () => {
    const { rows: after } = closed(rows, { jamiiTreatment: "share_equally" });
    expect(cycleRow(after, CYCLE_ID).jamii_end_treatment).toBe("share_equally");
    expect(after.jamii_payouts.filter((payout) => payout.payout_type === "cycle_share").length).toBe(3);
  });

  it.each([["treasurer"], ["secretary"]])("for a %s", (role) => {
    expect(buildClosingPlan(viewOf(rows, asRole(role)), choiceFor(rows), NOW, nextReference)).toEqual({ refusal: CLOSE_ROLE_REFUSED });
  });

  it("for a cycle already closed, viewed as an earlier cycle", () => {
    const { rows: after } = closed(rows);
    const view = viewOf(after, chairperson, CYCLE_ID);
    expect(view).toMatchObject({ readOnly: true, cycle: { id: CYCLE_ID, status: "closed" } });
    expect(buildClosingPlan(view, choiceFor(rows), NOW, nextReference)).toEqual({ refusal: CLOSED_CYCLE_TEXT });
  });
});
