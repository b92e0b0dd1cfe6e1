// After the check, the share-out is approved and then paid. Approval fixes the figures of the last
// check; if anything has changed since (a new entry, a reversal), a new check must be run before
// it can be approved or paid. Paying writes, in one transaction, each member's payout as money
// out of one account, and settles her loans and fines with the amounts her line deducted: ordinary
// repayments and fine payments that carry the share-out and no account, since no cash moved.
import { CLOSED_CYCLE } from "./cycleScope";
import { FINE_PAYMENT_CATEGORY_PREFIX } from "./fines";
import { cycleDateRefusal } from "./cycleDates";
import { formatDate, formatMoney, todayIso } from "./format";
import { withdrawalRefusal } from "./funds";
import { sendPlan, SESSION_ENDED_TEXT, type BuiltPlan, type LedgerClient, type PlanResult } from "./ledgerClient";
import { repaymentAmounts } from "./loans";
import { sumShillings } from "./money";
import { referenceMaker, type ReferenceMaker } from "./references";
import { computeShareOut, isShareOutPaid, memberDebts, SHARE_OUT_ALREADY_PAID, type MemberDebts } from "./shareOut";
import type { LedgerView, ShareOutLineRow, ShareOutRow } from "./types";
import { insertRows, updateRows, type MutationRequest } from "./writePlan";

export const APPROVE_ROLE_REFUSED = "Mwenyekiti pekee anaweza kuidhinisha mgao.";
export const PAY_ROLE_REFUSED = "Mwenyekiti au mweka hazina pekee anaweza kulipa mgao.";
export const CHECK_FIRST_TEXT = "Endesha hakikisho la mgao kwanza.";
export const FIGURES_CHANGED_TEXT = "Takwimu zimebadilika tangu hakikisho la mwisho; endesha hakikisho tena.";
export const ALREADY_APPROVED_TEXT = "Mgao huu tayari umeidhinishwa.";
export const APPROVE_FIRST_TEXT = "Mgao uidhinishwe kwanza kabla ya kulipwa.";
export const ALREADY_PAID_TEXT = "Mgao huu tayari umelipwa.";
export const PAY_DATE_REFUSED = "Weka tarehe sahihi ya kulipa mgao.";
export const PAY_DATE_FUTURE = "Tarehe ya kulipa mgao isiwe baada ya leo.";
export const PAY_ACCOUNT_REFUSED = "Chagua akaunti ambayo malipo ya mgao yanatoka.";
export const APPROVED_TEXT = "Mgao umeidhinishwa; sasa unaweza kulipwa.";
const APPROVE_FAILED = "Mgao haujaidhinishwa";
const PAY_FAILED = "Mgao haujalipwa";

/** Written in the fine payment's description, so the cash page and statements say where it came from. */
const DEDUCTION_NOTE = "Imekatwa kwenye mgao";

/** The host's own refusal of a write into a closed cycle, said before anything is sent. */
export const CLOSED_CYCLE_TEXT = "Mzunguko huu umefungwa; rekodi mpya zinaingia mzunguko unaoendelea.";

const PAYING_ROLES: ReadonlySet<string> = new Set(["chairperson", "treasurer"]);

/** Whether the viewed cycle takes new rows: it is the current cycle and it is not closed. */
export function cycleTakesEntries(view: Pick<LedgerView, "cycle" | "readOnly">): boolean {
  return !view.readOnly && view.cycle?.status !== CLOSED_CYCLE;
}

/**
 * Why the share-out check cannot be run on the viewed cycle, or "" when it can: a closed cycle takes
 * no rows, and a paid share-out keeps the figures its members were paid by.
 */
export function shareOutCheckRefusal(view: Pick<LedgerView, "cycle" | "readOnly" | "shareOuts">): string {
  if (!cycleTakesEntries(view)) return CLOSED_CYCLE_TEXT;
  return view.cycle && isShareOutPaid(view, view.cycle.id) ? SHARE_OUT_ALREADY_PAID : "";
}

export function canApproveShareOut(view: Pick<LedgerView, "user">): boolean {
  return view.user?.role === "chairperson";
}

export function canPayShareOut(view: Pick<LedgerView, "user">): boolean {
  return PAYING_ROLES.has(view.user?.role ?? "");
}

/** Where a cycle's share-out stands: not checked yet, checked (draft), approved or paid. */
export type ShareOutStage = "none" | "draft" | "approved" | "paid";

export interface ShareOutState {
  shareOut: ShareOutRow | null;
  lines: ShareOutLineRow[];
  stage: ShareOutStage;
  /** A new check would give other figures than the stored ones: approving and paying wait for it. */
  changed: boolean;
}

function stageOf(shareOut: ShareOutRow | null): ShareOutStage {
  if (!shareOut) return "none";
  return shareOut.status === "approved" || shareOut.status === "paid" ? shareOut.status : "draft";
}

/** The figures stored by the last check differ from what a check would store now. */
function figuresChanged(view: LedgerView, shareOut: ShareOutRow, lines: readonly ShareOutLineRow[]): boolean {
  const figures = computeShareOut(view, shareOut.cycleId);
  if (
    figures.surplus !== shareOut.distributableSurplus ||
    figures.totalShares !== shareOut.eligibleShares ||
    figures.shortfall !== shareOut.shortfall
  ) {
    return true;
  }
  const stored = new Map(lines.map((line) => [line.memberId, line]));
  for (const line of figures.lines) {
    const before = stored.get(line.memberId);
    if (
      !before ||
      before.eligibleShares !== line.shareCount ||
      before.memberCapital !== line.memberCapital ||
      before.surplusShare !== line.surplusShare ||
      before.grossPayout !== line.grossPayout ||
      before.deductions !== line.deductions ||
      before.finalPayout !== line.finalPayout
    ) {
      return true;
    }
    stored.delete(line.memberId);
  }
  // A member the check left out keeps a zeroed line; any other line left over is out of date.
  return Array.from(stored.values()).some((line) => line.grossPayout !== 0 || line.deductions !== 0 || line.finalPayout !== 0);
}

function cycleShareOut(view: LedgerView, cycleId: string | undefined): ShareOutRow | null {
  return view.shareOuts.find((row) => row.cycleId === (cycleId ?? "")) ?? null;
}

/** Where the cycle's share-out stands, without checking its figures against the books. */
export function shareOutStage(view: LedgerView, cycleId: string | undefined = view.cycle?.id): ShareOutStage {
  return stageOf(cycleShareOut(view, cycleId));
}

/**
 * The share-out of the cycle (the first stored for it) with its lines. Once paid its figures are
 * history: later entries of the cycle no longer make them out of date.
 */
export function shareOutState(view: LedgerView, cycleId: string | undefined = view.cycle?.id): ShareOutState {
  const shareOut = cycleShareOut(view, cycleId);
  const lines = shareOut ? view.shareOutLines.filter((line) => line.shareOutCycleId === shareOut.id) : [];
  const stage = stageOf(shareOut);
  const changed = shareOut !== null && (stage === "draft" || stage === "approved") && figuresChanged(view, shareOut, lines);
  return { shareOut, lines, stage, changed };
}

/** The plan of an action, or why it is not stored. */
export type ShareOutAction<Field extends string = never> = BuiltPlan<Field>;

function auditRow(view: LedgerView, userId: string, action: string, shareOutId: string, reason: string, newData: object): MutationRequest {
  return insertRows("audit_logs", {
    organization_id: view.organization.id,
    actor_id: userId,
    action,
    entity_type: "share_out_cycle",
    entity_id: shareOutId,
    reason,
    new_data: newData,
  });
}

/** Payouts above the loan fund's cash can never be approved or paid: they would be Jamii money or money not there. */
export function shortfallText(shortfall: number): string {
  return `Upungufu wa ${formatMoney(shortfall)}: malipo ya mgao yanazidi fedha za mfuko wa mikopo, kwa hiyo mgao hauwezi kuidhinishwa wala kulipwa.`;
}

/** Why the share-out cannot go on to the given stage, or null when it can. */
function stageRefusal(state: ShareOutState, next: "approved" | "paid"): string | null {
  if (!state.shareOut) return CHECK_FIRST_TEXT;
  if (state.stage === "paid") return ALREADY_PAID_TEXT;
  if (next === "approved" && state.stage === "approved") return ALREADY_APPROVED_TEXT;
  if (next === "paid" && state.stage !== "approved") return APPROVE_FIRST_TEXT;
  if (state.changed) return FIGURES_CHANGED_TEXT;
  return state.shareOut.shortfall > 0 ? shortfallText(state.shareOut.shortfall) : null;
}

function lineTotals(lines: readonly ShareOutLineRow[]) {
  return {
    members: lines.filter((line) => line.finalPayout > 0).length,
    payouts: sumShillings(lines.map((line) => line.finalPayout)),
    deductions: sumShillings(lines.map((line) => line.deductions)),
  };
}

/** Approval by the chairperson: the share-out's figures as the last check stored them become final. */
export function buildApprovalPlan(view: LedgerView, now: Date): ShareOutAction {
  if (!canApproveShareOut(view)) return { refusal: APPROVE_ROLE_REFUSED };
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT };
  if (!cycleTakesEntries(view)) return { refusal: CLOSED_CYCLE_TEXT };
  const state = shareOutState(view);
  const refused = stageRefusal(state, "approved");
  if (refused || !state.shareOut) return { refusal: refused ?? CHECK_FIRST_TEXT };
  const shareOut = state.shareOut;
  const plan = [
    updateRows(
      "share_out_cycles",
      { status: "approved", approved_at: now.toISOString(), approved_by: userId },
      { id: shareOut.id, organization_id: view.organization.id },
    ),
    auditRow(view, userId, "share_out.approved", shareOut.id, APPROVED_TEXT, {
      status: "approved",
      distributable_surplus: shareOut.distributableSurplus,
      eligible_shares: shareOut.eligibleShares,
      total_payout: lineTotals(state.lines).payouts,
    }),
  ];
  return { plan, successText: APPROVED_TEXT };
}

/** What the treasurer confirms before paying: the account the money leaves and the day. */
export interface PaymentChoice {
  cashAccountId: string | null;
  paidOn: string;
}

export type PaymentField = "cash_account_id" | "paid_on";

/** Today, or the cycle's last day when it ended earlier, and the first active account (none when the group has none). */
export function defaultPaymentChoice(view: Pick<LedgerView, "cashAccounts" | "cycle">, now: Date = new Date()): PaymentChoice {
  const today = todayIso(now);
  const endsOn = view.cycle?.endsOn ?? "";
  return { cashAccountId: view.cashAccounts[0]?.id ?? null, paidOn: endsOn !== "" && endsOn < today ? endsOn : today };
}

/** The day must be a real day of the cycle, not after today; the account one of the group's active accounts. */
function choiceRefusal(view: LedgerView, choice: PaymentChoice, now: Date): { refusal: string; field: PaymentField } | null {
  if (choice.paidOn.length !== 10 || formatDate(choice.paidOn) === "—") return { refusal: PAY_DATE_REFUSED, field: "paid_on" };
  const outsideCycle = cycleDateRefusal(view.cycle, choice.paidOn);
  if (outsideCycle) return { refusal: outsideCycle, field: "paid_on" };
  if (choice.paidOn > todayIso(now)) return { refusal: PAY_DATE_FUTURE, field: "paid_on" };
  const known = view.cashAccounts.some((account) => account.id === choice.cashAccountId);
  if (known || (choice.cashAccountId === null && view.cashAccounts.length === 0)) return null;
  return { refusal: PAY_ACCOUNT_REFUSED, field: "cash_account_id" };
}

/** The money of a payment as the dialog shows it before anything is written. */
export interface PaymentSummary {
  members: number;
  payouts: number;
  /** What the loan fund holds once the payouts have left it. */
  loanFundAfter: number;
  deductions: number;
  loanDeductions: number;
  fineDeductions: number;
}

/** A deduction taken from one loan or one fine. */
export interface Settlement<Debt> {
  debt: Debt;
  amount: number;
}

export interface MemberSettlements {
  memberId: string;
  loans: Settlement<MemberDebts["loans"][number]>[];
  fines: Settlement<MemberDebts["fines"][number]>[];
}

/** Takes `amount` from the debts in order, each up to its balance. */
function settle<Debt extends { balance: number }>(debts: readonly Debt[], amount: number): Settlement<Debt>[] {
  const settled: Settlement<Debt>[] = [];
  let left = amount;
  for (const debt of debts) {
    if (left <= 0) break;
    const taken = Math.min(left, debt.balance);
    if (taken > 0) settled.push({ debt, amount: taken });
    left -= taken;
  }
  return settled;
}

/**
 * What each line's deductions settle, member by member: the loan part over her owed loans, oldest
 * first, then the fine part over her owed fines, each capped at the balance. The split of a line
 * into its loan and fine parts is the share-out's own (loans first, up to the gross).
 */
export function deductionSettlements(view: LedgerView, cycleId: string): MemberSettlements[] {
  const debts = memberDebts(view, cycleId);
  return computeShareOut(view, cycleId)
    .lines.filter((line) => line.deductions > 0)
    .map((line) => {
      const owed = debts.get(line.memberId) ?? { loans: [], fines: [] };
      return { memberId: line.memberId, loans: settle(owed.loans, line.loanDeduction), fines: settle(owed.fines, line.fineDeduction) };
    });
}

export function paymentSummary(view: LedgerView): PaymentSummary {
  const state = shareOutState(view);
  const settlements = deductionSettlements(view, state.shareOut?.cycleId ?? "");
  const totals = lineTotals(state.lines);
  return {
    members: totals.members,
    payouts: totals.payouts,
    loanFundAfter: view.totals.loanFund - totals.payouts,
    deductions: totals.deductions,
    loanDeductions: sumShillings(settlements.flatMap((member) => member.loans.map((settled) => settled.amount))),
    fineDeductions: sumShillings(settlements.flatMap((member) => member.fines.map((settled) => settled.amount))),
  };
}

interface PaymentContext {
  view: LedgerView;
  shareOut: ShareOutRow;
  choice: PaymentChoice;
  userId: string;
  now: string;
  makeReference: ReferenceMaker;
}

/** Every row the payment writes belongs to the share-out's cycle and names the share-out. */
function paymentRow(context: PaymentContext, prefix: string): Record<string, unknown> {
  return {
    organization_id: context.view.organization.id,
    cycle_id: context.shareOut.cycleId,
    share_out_cycle_id: context.shareOut.id,
    reference: context.makeReference(prefix),
    created_by: context.userId,
  };
}

function payoutRows(context: PaymentContext, lines: readonly ShareOutLineRow[]) {
  return lines
    .filter((line) => line.finalPayout > 0)
    .map((line) => ({
      ...paymentRow(context, "LMG"),
      share_out_line_id: line.id,
      member_id: line.memberId,
      cash_account_id: context.choice.cashAccountId,
      payout_date: context.choice.paidOn,
      amount: line.finalPayout,
      status: "posted",
    }));
}

function deductionRows(context: PaymentContext, settlements: readonly MemberSettlements[]) {
  const repayments: Record<string, unknown>[] = [];
  const finePayments: Record<string, unknown>[] = [];
  // Split as the repayment form splits a payment of the loan, from the same outstanding figures.
  const options = new Map(context.view.loanOptions.map((option) => [option.id, option]));
  for (const member of settlements) {
    for (const { debt: loan, amount } of member.loans) {
      const principalOutstanding = options.get(loan.id)?.principalOutstanding ?? loan.balance - loan.interestOutstanding;
      repayments.push({
        ...paymentRow(context, "MRJ"),
        loan_id: loan.id,
        member_id: member.memberId,
        cash_account_id: null,
        payment_date: context.choice.paidOn,
        ...repaymentAmounts(amount, loan.interestOutstanding, principalOutstanding),
        status: "posted",
        posted_at: context.now,
        provider_reference: null,
      });
    }
    for (const { debt: fine, amount } of member.fines) {
      finePayments.push({
        ...paymentRow(context, "MLF"),
        fine_id: fine.id,
        cash_account_id: null,
        category: `${FINE_PAYMENT_CATEGORY_PREFIX}${fine.reference}`,
        description: [fine.fineType, fine.memberName, DEDUCTION_NOTE].filter(Boolean).join(" · "),
        amount,
        transaction_date: context.choice.paidOn,
        status: "posted",
      });
    }
  }
  return { repayments, finePayments };
}

export function paidText(summary: Pick<PaymentSummary, "members" | "payouts">): string {
  return `Mgao umelipwa: ${formatMoney(summary.payouts)} kwa wanachama ${summary.members}.`;
}

/**
 * The payment as one plan: the payouts, the repayments and fine payments that settle what the
 * lines deducted, the share-out marked paid and the audit event.
 */
export function buildPaymentPlan(
  view: LedgerView,
  choice: PaymentChoice,
  now: Date,
  makeReference: ReferenceMaker,
): ShareOutAction<PaymentField> {
  if (!canPayShareOut(view)) return { refusal: PAY_ROLE_REFUSED };
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT };
  if (!cycleTakesEntries(view)) return { refusal: CLOSED_CYCLE_TEXT };
  const state = shareOutState(view);
  const refused = stageRefusal(state, "paid");
  if (refused || !state.shareOut) return { refusal: refused ?? CHECK_FIRST_TEXT };
  const choiceRefused = choiceRefusal(view, choice, now);
  if (choiceRefused) return choiceRefused;
  const payoutTotal = lineTotals(state.lines).payouts;
  // The payouts leave the loan fund alone, never the Jamii money, and the account chosen.
  const short = withdrawalRefusal(view, { fund: "loan", accountId: choice.cashAccountId, amount: payoutTotal });
  if (short) return { refusal: short, field: "cash_account_id" };

  const shareOut = state.shareOut;
  const context: PaymentContext = { view, shareOut, choice, userId, now: now.toISOString(), makeReference };
  const payouts = payoutRows(context, state.lines);
  const { repayments, finePayments } = deductionRows(context, deductionSettlements(view, shareOut.cycleId));
  const summary = paymentSummary(view);
  const successText = paidText(summary);
  const plan: MutationRequest[] = [];
  if (payouts.length > 0) plan.push(insertRows("share_out_payouts", payouts));
  if (repayments.length > 0) plan.push(insertRows("repayments", repayments));
  if (finePayments.length > 0) plan.push(insertRows("income_transactions", finePayments));
  plan.push(
    updateRows(
      "share_out_cycles",
      { status: "paid", paid_at: context.now, paid_by: userId, paid_on: choice.paidOn, cash_account_id: choice.cashAccountId },
      { id: shareOut.id, organization_id: view.organization.id },
    ),
    auditRow(view, userId, "share_out.paid", shareOut.id, successText, {
      status: "paid",
      paid_on: choice.paidOn,
      cash_account_id: choice.cashAccountId,
      members_paid: summary.members,
      total_payout: summary.payouts,
      loan_fund_after: summary.loanFundAfter,
      loan_deductions: summary.loanDeductions,
      fine_deductions: summary.fineDeductions,
    }),
  );
  return { plan, successText };
}

export function approveShareOut(view: LedgerView, client: LedgerClient, now: Date = new Date()): Promise<PlanResult<never>> {
  return sendPlan(buildApprovalPlan(view, now), client, APPROVE_FAILED);
}

export function payShareOut(
  view: LedgerView,
  client: LedgerClient,
  choice: PaymentChoice,
  now: Date = new Date(),
  makeReference: ReferenceMaker = referenceMaker(view, now.getTime()),
): Promise<PlanResult<PaymentField>> {
  return sendPlan(buildPaymentPlan(view, choice, now, makeReference), client, PAY_FAILED);
}
