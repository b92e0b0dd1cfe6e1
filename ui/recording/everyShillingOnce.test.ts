// Random runs of a group's books through the program's own plan builders, across closings: the
// funds never go below zero, the box always holds what came in less what went out, every share-out
// pays exactly the loan fund, and over all cycles the surplus shared is the money earned, each
// shilling counted once.
import { describe, expect, it } from "vitest";
import { computeShareOut } from "../model/shareOut";
import { randomSource, type Random } from "../model/testing/randomSource";
import type { StoredRows } from "../model/testing/storedRecords";
import type { LedgerView } from "../model/types";
import { buildCashPlan } from "./forms/cashRows";
import { buildFinePaymentPlan } from "./forms/finePaymentRows";
import { buildFinePlan } from "./forms/fineRows";
import { buildJamiiContributionPlan } from "./forms/jamiiContributionRows";
import { buildJamiiPayoutPlan } from "./forms/jamiiPayoutRows";
import { buildLoanPlan } from "./forms/loanRows";
import { buildRepaymentPlan } from "./forms/repaymentRows";
import { buildSharesPlan } from "./forms/sharesRows";
import { buildTransferRecording } from "./forms/transferRows";
import { GroupBooks, newGroupRows } from "./testing/groupBooks";

type Row = Record<string, unknown>;
const live = (rows: Row[] | undefined): Row[] => (rows ?? []).filter((row) => row.status !== "reversed");
const total = (rows: Row[] | undefined, field = "amount") => live(rows).reduce((sum, row) => sum + Number(row[field] ?? 0), 0);
/** Rows a share-out wrote to settle debts by deduction: they count for the debt, not in the box. */
const byDeduction = (row: Row) => typeof row.share_out_cycle_id === "string" && row.share_out_cycle_id !== "";

/** The box worked out from the stored rows alone: money in less money out, every cycle (no opening cash). */
function boxFromRows(rows: StoredRows): number {
  const cashOnly = (table: string) => live(rows[table]).filter((row) => !byDeduction(row));
  const moneyIn =
    total(rows.share_transactions) +
    total(cashOnly("repayments")) +
    total(cashOnly("income_transactions")) +
    total(rows.jamii_contributions) +
    total(rows.jamii_repayments);
  const moneyOut = total(rows.loans, "principal") + total(rows.expenses) + total(rows.jamii_payouts) + total(rows.share_out_payouts);
  return moneyIn - moneyOut;
}

function expectFundsWhole(view: LedgerView, context: string) {
  expect(view.totals.loanFund, `${context}: loan fund`).toBeGreaterThanOrEqual(0);
  expect(view.totals.jamiiBalance, `${context}: Jamii fund`).toBeGreaterThanOrEqual(0);
  for (const account of view.cashAccounts) expect(account.balance, `${context}: ${account.name}`).toBeGreaterThanOrEqual(0);
}

/** One random action of a cycle's weeks, on the day given; answers with the refusal, if any. */
function randomAction(books: GroupBooks, random: Random, day: string): string | null {
  const view = books.view();
  const member = random.pick(view.memberOptions).id;
  const account = random.pick(["cash-1", "cash-1", "bank-1"]);
  const amount = (low: number, high: number) => String((low + random.below(high - low + 1)) * 1000);
  switch (random.below(11)) {
    case 0:
    case 1:
      return books.record("shares", buildSharesPlan, { member_id: member, kind: "shares", share_count: String(1 + random.below(5)), cash_account_id: account, transaction_date: day }, day);
    case 2: {
      // Up to the whole loan fund and beyond it at times: the disbursement must refuse what is not there.
      const principal = String(Math.max(1000, Math.round((view.totals.loanFund * (0.2 + random.next())) / 1000) * 1000));
      const applied = books.record("loan", buildLoanPlan, { member_id: member, amount: principal, interest_rate: random.pick(["0", "5", "10"]), months: "3" }, day);
      return applied ?? books.disburse(member, account, day);
    }
    case 3: {
      const loan = view.loanOptions.length > 0 ? random.pick(view.loanOptions) : null;
      if (!loan) return "no loan";
      const paid = random.chance(0.4) ? loan.balance : 1 + random.below(loan.balance);
      return books.record("repayment", buildRepaymentPlan, { member_id: loan.memberId, loan_id: loan.id, amount: String(paid), cash_account_id: account, payment_date: day }, day);
    }
    case 4:
      return books.record("fine", buildFinePlan, { member_id: member, fine_type_id: "ft-late", amount: amount(1, 5) }, day);
    case 5: {
      const fine = view.fines.find((candidate) => candidate.balance > 0 && candidate.status !== "waived");
      if (!fine) return "no fine";
      return books.record("fine_payment", buildFinePaymentPlan, { member_id: fine.memberId, fine_id: fine.id, amount: String(fine.balance), cash_account_id: account, payment_date: day }, day);
    }
    case 6:
      return books.record("cash", buildCashPlan, { transaction_type: "income", category: "Riba ya benki", amount: amount(1, 10), cash_account_id: account, transaction_date: day }, day);
    case 7:
      // Sometimes more than the loan fund holds: refused, never paid from the Jamii money.
      return books.record("cash", buildCashPlan, { transaction_type: "expense", category: "Vifaa", amount: amount(1, 8), cash_account_id: account, transaction_date: day }, day);
    case 8:
      return books.record("jamii_contribution", buildJamiiContributionPlan, { member_id: member, amount: amount(1, 3), cash_account_id: account, transaction_date: day }, day);
    case 9:
      return books.record("jamii_payout", buildJamiiPayoutPlan, { member_id: member, reason_id: "r1", payout_type: "grant", amount: amount(1, 6), cash_account_id: account, transaction_date: day }, day);
    default:
      return books.record("transfer", buildTransferRecording, { from_account_id: account, to_account_id: account === "cash-1" ? "bank-1" : "cash-1", amount: amount(1, 40), transfer_date: day }, day);
  }
}

/** The ISO day `offset` days after the cycle's start. */
function dayOf(view: LedgerView, offset: number): string {
  const [year, month, day] = view.cycle!.startsOn.split("-").map(Number);
  return new Date(Date.UTC(year, month - 1, day + offset)).toISOString().slice(0, 10);
}

interface RunSummary {
  refused: number;
  owedAtShareOut: number;
}

/** Three cycles of random weeks, each ended by a check, approval, payment and closing. */
function run(seed: number, summary: RunSummary): GroupBooks {
  const random = randomSource(seed);
  const books = new GroupBooks(newGroupRows(["Asha", "Juma", "Neema", "Zawadi"]));
  for (let cycle = 0; cycle < 3; cycle += 1) {
    const context = (step: string) => `seed ${seed}, cycle ${cycle + 1}, ${step}`;
    // Two members buy shares first, so every check has shareholders.
    for (const member of ["m1", "m2"]) {
      const day = dayOf(books.view(), 0);
      expect(books.record("shares", buildSharesPlan, { member_id: member, kind: "shares", share_count: "5", cash_account_id: "cash-1", transaction_date: day }, day)).toBeNull();
    }
    for (let step = 1; step <= 40; step += 1) {
      const before = books.view();
      const refusal = randomAction(books, random, dayOf(before, step * 3));
      if (refusal) {
        summary.refused += 1;
        continue;
      }
      const after = books.view();
      expectFundsWhole(after, context(`step ${step}`));
      expect(after.totals.cashPosition, context(`step ${step}: box`)).toBe(boxFromRows(books.rows));
    }
    expect(books.check(), context("check")).toBeNull();
    const atCheck = books.view();
    const figures = computeShareOut(atCheck, atCheck.cycle!.id);
    expect([figures.payouts, figures.shortfall], context("payouts equal the loan fund")).toEqual([atCheck.totals.loanFund, 0]);
    summary.owedAtShareOut += figures.stillOwed > 0 ? 1 : 0;
    expect(books.approve(), context("approve")).toBeNull();
    // The payouts leave whichever account holds them; the bank when the box alone does not.
    const payFrom = atCheck.cashAccounts.find((account) => account.balance >= figures.payouts)?.id ?? "";
    const paid = books.pay(payFrom, dayOf(atCheck, 130));
    if (paid) {
      // Split between two accounts, the payment cannot be made from one: move the money first.
      const [first, second] = atCheck.cashAccounts;
      const move = String(second.balance);
      expect(books.record("transfer", buildTransferRecording, { from_account_id: second.id, to_account_id: first.id, amount: move, transfer_date: dayOf(atCheck, 125) }, dayOf(atCheck, 125))).toBeNull();
      expect(books.pay(first.id, dayOf(atCheck, 130)), context("pay")).toBeNull();
    }
    const afterPaying = books.view();
    expect(afterPaying.totals.loanFund, context("loan fund after paying")).toBe(0);
    expect(afterPaying.totals.jamiiBalance, context("Jamii untouched by the share-out")).toBe(atCheck.totals.jamiiBalance);
    expectFundsWhole(afterPaying, context("paid"));
    expect(books.close({ jamiiTreatment: random.pick(["carry_forward", "share_equally", "share_by_contribution"]), jamiiAccountId: payFrom || "cash-1" }), context("close")).toBeNull();
    expectFundsWhole(books.view(), context("closed"));
    expect(books.view().totals.cashPosition, context("closed: box")).toBe(boxFromRows(books.rows));
  }
  return books;
}

describe("a group's money across three cycles of random actions", () => {
  it("never leaves a fund below zero, and shares out every shilling earned exactly once", () => {
    const summary: RunSummary = { refused: 0, owedAtShareOut: 0 };
    for (let seed = 1; seed <= 6; seed += 1) {
      const rows = run(seed, summary).rows;
      // Earned: interest received, fines paid and other income, less expenses, each row once, the
      // rows written by share-outs (debts recovered by deduction) included. A loan principal still
      // out is money the shareholders have not had back: it was borne by shares as a loss.
      const earned = total(rows.repayments, "interest_amount") + total(rows.income_transactions) - total(rows.expenses);
      const principalOut = total(rows.loans, "principal") - total(rows.repayments, "principal_amount");
      const shared = live(rows.share_out_cycles).reduce((sum, row) => sum + Number(row.distributable_surplus), 0);
      expect(shared, `seed ${seed}: surplus shared`).toBe(earned - principalOut);
      expect(live(rows.share_out_cycles).map((row) => row.status), `seed ${seed}`).toEqual(["paid", "paid", "paid"]);
    }
    // The runs must meet refusals and members owing more than their gross, or they prove little.
    expect(summary.refused).toBeGreaterThan(20);
    expect(summary.owedAtShareOut).toBeGreaterThan(0);
  }, 120_000);
});
