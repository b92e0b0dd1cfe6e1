// Closing a saving cycle and opening the next, in one transaction: the Jamii money treated as the
// cycle says (carried into the next cycle, or paid out to members), the cycle closed on its real
// end date, the next cycle started the day after with the money rules carried over (and edited if
// the group wants), the cash left as its opening balance, the loan bands and the applications still
// waiting carried along, and the audit rows. Loans and fines still owed stay owed: they remain on
// their own cycle and the next cycle lists them, takes their repayments and deducts them at its
// share-out; the next cycle keeps the ids of those rows (`carried_records`), so that its records can
// be read without the closed cycles'.
import { withoutRecords } from "./carriedRecords";
import { CLOSED_CYCLE } from "./cycleScope";
import { cycleDateRefusal } from "./cycleDates";
import { formatDate, formatMoney, todayIso } from "./format";
import { fundName, withdrawalRefusal, type Fund } from "./funds";
import { jamiiEndSplit, type JamiiEndSplit } from "./jamii";
import { SESSION_ENDED_TEXT, type LedgerClient } from "./ledgerClient";
import { awaitsDisbursement } from "./loans";
import { sumShillings } from "./money";
import { compareText } from "./reading";
import { referenceMaker, type ReferenceMaker } from "./references";
import { memberDebts } from "./shareOut";
import { CLOSED_CYCLE_TEXT, cycleTakesEntries, shareOutState, storeAction, type ShareOutActionOutcome } from "./shareOutPayment";
import type { CycleInfo, LedgerView } from "./types";
import { insertRows, newRowId, updateRows, updateRowsById, type MutationRequest, type WritePlan } from "./writePlan";

export const CLOSE_ROLE_REFUSED = "Mwenyekiti pekee anaweza kufunga mzunguko.";
export const NO_CYCLE_TEXT = "Hakuna mzunguko wa kufunga.";
export const PAY_OR_CONFIRM_TEXT = "Lipa mgao kwanza, au thibitisha kuwa kikundi hakifanyi mgao mzunguko huu.";
export const CLOSE_DATE_REFUSED = "Weka tarehe sahihi ya kufunga mzunguko.";
export const NEW_NAME_REQUIRED = "Andika jina la mzunguko mpya.";
export const NEW_END_REFUSED = "Tarehe ya mwisho ya mzunguko mpya iwe baada ya tarehe yake ya kuanza.";
export const JAMII_ACCOUNT_REFUSED = "Chagua akaunti ambayo fedha za Jamii zinalipwa kutoka.";
export const JAMII_TREATMENT_NOW_REFUSED = "Chagua jinsi salio la Jamii la mzunguko huu litakavyoshughulikiwa sasa.";
export const JAMII_TREATMENT_REFUSED = "Chagua jinsi salio la Jamii litakavyoshughulikiwa mwisho wa mzunguko mpya.";
export const JAMII_SHARE_NOTE = "Mgawanyo wa Jamii mwisho wa mzunguko";
const CLOSE_FAILED = "Mzunguko haujafungwa";

export function canCloseCycle(view: Pick<LedgerView, "user">): boolean {
  return view.user?.role === "chairperson";
}

export function closeDateBeforeStartText(startsOn: string): string {
  return `Tarehe ya kufunga isiwe kabla ya mzunguko kuanza (${formatDate(startsOn)}).`;
}

export function closeDateBeforeEntriesText(latest: string): string {
  return `Tarehe ya kufunga isiwe kabla ya ${formatDate(latest)}: mzunguko huu una rekodi za tarehe hiyo.`;
}

/** A fund below zero means money of the other fund, or money that is not there, was spent: nothing to carry. */
export function fundBelowZeroText(fund: Fund, balance: number): string {
  return `${fundName(fund)} una ${formatMoney(balance)}, chini ya sifuri; rekebisha rekodi kabla ya kufunga mzunguko.`;
}

export function nameTakenText(name: string): string {
  return `Jina "${name}" tayari ni la mzunguko mwingine.`;
}

/** The money rules a cycle runs by; the next cycle starts from the closing cycle's. */
export interface CycleRules {
  sharePrice: number;
  maxSharesPerMeeting: number;
  interestRate: number;
  loanMonths: number;
  gracePeriodDays: number;
  loanSavingsMultiple: number;
  jamiiContributionPerMeeting: number;
  maxJamiiPaymentsPerMeeting: number;
  jamiiEndTreatment: string;
}

export type RuleName = Exclude<keyof CycleRules, "jamiiEndTreatment">;

/** Each rule's caption and the smallest value it takes; whole numbers unless it says otherwise. */
export const RULE_LIMITS: Readonly<Record<RuleName, { label: string; min: number; fraction?: boolean }>> = {
  sharePrice: { label: "Bei ya hisa (TZS)", min: 1 },
  maxSharesPerMeeting: { label: "Hisa nyingi kwa mkutano", min: 1 },
  interestRate: { label: "Riba ya mkopo (%)", min: 0, fraction: true },
  loanMonths: { label: "Muda wa mkopo (miezi)", min: 1 },
  gracePeriodDays: { label: "Siku za neema", min: 0 },
  loanSavingsMultiple: { label: "Kikomo cha mkopo (mara ya hisa na akiba)", min: 0, fraction: true },
  jamiiContributionPerMeeting: { label: "Mchango wa Jamii kwa mkutano (TZS)", min: 0 },
  maxJamiiPaymentsPerMeeting: { label: "Malipo ya Jamii kwa mkutano", min: 0 },
};

export const JAMII_TREATMENTS: readonly string[] = ["carry_forward", "share_equally", "share_by_contribution"];

export function ruleRefusalText(rule: RuleName): string {
  const { label, min, fraction } = RULE_LIMITS[rule];
  return `${label}: weka ${fraction ? "namba" : "namba nzima"} ya ${min} au zaidi.`;
}

/** What the chairperson confirms in the closing dialog. */
export interface ClosingChoice {
  /** The cycle's real last day; the next cycle starts the day after. */
  closedOn: string;
  /** Confirms that the group does no share-out this cycle; needed while the share-out is not paid. */
  withoutShareOut: boolean;
  /** What the closing cycle does with its Jamii money now; starts on the cycle's own setting. */
  jamiiTreatment: string;
  /** The account the Jamii shares are paid from, when the Jamii money is shared out. */
  jamiiAccountId: string | null;
  newName: string;
  newEndsOn: string;
  rules: CycleRules;
}

export type ClosingField = "closed_on" | "without_share_out" | "jamii_treatment" | "jamii_account_id" | "new_name" | "new_ends_on" | keyof CycleRules;

/** The ISO date `days` days after the given one. */
export function addDays(isoDate: string, days: number): string {
  const [year, month, day] = isoDate.split("-").map(Number);
  return new Date(Date.UTC(year, month - 1, day + days)).toISOString().slice(0, 10);
}

/** A year of meetings: the day before the same date a year later (from 29 February, 28 February). */
export function yearEndFrom(startsOn: string): string {
  const [year, month, day] = startsOn.split("-").map(Number);
  return new Date(Date.UTC(year + 1, month - 1, day - 1)).toISOString().slice(0, 10);
}

function isRealDate(value: string): boolean {
  return value.length === 10 && formatDate(value) !== "—";
}

export function rulesOf(cycle: CycleInfo): CycleRules {
  return {
    sharePrice: cycle.sharePrice,
    maxSharesPerMeeting: cycle.maxSharesPerMeeting,
    interestRate: cycle.interestRate,
    loanMonths: cycle.loanMonths,
    gracePeriodDays: cycle.gracePeriodDays,
    loanSavingsMultiple: cycle.loanSavingsMultiple,
    jamiiContributionPerMeeting: cycle.jamiiContributionPerMeeting,
    maxJamiiPaymentsPerMeeting: cycle.maxJamiiPaymentsPerMeeting,
    jamiiEndTreatment: cycle.jamiiEndTreatment,
  };
}

/** "Mzunguko 2027", or "Mzunguko 2027/2028" when it runs into a second year. */
export function suggestedCycleName(startsOn: string, endsOn: string): string {
  const first = startsOn.slice(0, 4);
  const last = endsOn.slice(0, 4);
  return first === last ? `Mzunguko ${first}` : `Mzunguko ${first}/${last}`;
}

/**
 * Closing on the cycle's last day, or today when that is earlier (a cycle that starts later closes
 * on its first day), the next cycle for a year from the day after, under the closing cycle's rules.
 */
export function defaultClosingChoice(cycle: CycleInfo, view: Pick<LedgerView, "cashAccounts">, now: Date = new Date()): ClosingChoice {
  const today = todayIso(now);
  const lastDay = cycle.endsOn !== "" && cycle.endsOn < today ? cycle.endsOn : today;
  const closedOn = cycle.startsOn > lastDay ? cycle.startsOn : lastDay;
  const startsOn = addDays(closedOn, 1);
  const endsOn = yearEndFrom(startsOn);
  return {
    closedOn,
    withoutShareOut: false,
    jamiiTreatment: cycle.jamiiEndTreatment,
    jamiiAccountId: view.cashAccounts[0]?.id ?? null,
    newName: suggestedCycleName(startsOn, endsOn),
    newEndsOn: endsOn,
    rules: rulesOf(cycle),
  };
}

/** What closing does with the money, as the dialog shows it before anything is written. */
export interface ClosingFigures {
  /** The Jamii money of the cycle and what happens to it. */
  jamiiBalance: number;
  jamii: JamiiEndSplit;
  /** The whole box the next cycle starts with: what is left after the Jamii shares. */
  openingCash: number;
  /** Each active account's balance after the Jamii shares. */
  openingAccounts: Record<string, number>;
  /** Loans and fines still owed: they stay owed and the next cycle carries them. */
  owedLoans: { count: number; balance: number };
  owedFines: { count: number; balance: number };
  /** Applications not yet paid out: they move to the next cycle. */
  waitingApplicationIds: string[];
}

export function closingFigures(view: LedgerView, choice: Pick<ClosingChoice, "jamiiAccountId" | "jamiiTreatment">): ClosingFigures {
  const cycleId = view.cycle?.id ?? "";
  const jamiiBalance = view.totals.jamiiBalance;
  const jamii = jamiiEndSplit(view, cycleId, choice.jamiiTreatment, jamiiBalance);
  const openingAccounts: Record<string, number> = {};
  for (const account of view.cashAccounts) {
    openingAccounts[account.id] = account.balance - (account.id === choice.jamiiAccountId ? jamii.paid : 0);
  }
  const debts = Array.from(memberDebts(view, cycleId).values());
  const loans = debts.flatMap((member) => member.loans);
  const fines = debts.flatMap((member) => member.fines);
  return {
    jamiiBalance,
    jamii,
    openingCash: view.totals.cashPosition - jamii.paid,
    openingAccounts,
    owedLoans: { count: loans.length, balance: sumShillings(loans.map((loan) => loan.balance)) },
    owedFines: { count: fines.length, balance: sumShillings(fines.map((fine) => fine.balance)) },
    waitingApplicationIds: view.loanApplications
      .filter((application) => application.cycleId === cycleId && awaitsDisbursement(application, view.loans))
      .map((application) => application.id),
  };
}

/** The latest date of the cycle's cash-book entries; empty when it has none. */
function latestEntryDate(view: LedgerView, cycleId: string): string {
  let latest = "";
  for (const entry of view.cashbookEntries) {
    if (entry.cycleId === cycleId && compareText(entry.date, latest) > 0) latest = entry.date;
  }
  return latest;
}

type Refusal = { refusal: string; field?: ClosingField };

function ruleRefusal(rules: CycleRules): Refusal | null {
  for (const rule of Object.keys(RULE_LIMITS) as RuleName[]) {
    const value = rules[rule];
    const { min, fraction } = RULE_LIMITS[rule];
    if (!Number.isFinite(value) || value < min || (!fraction && !Number.isInteger(value))) {
      return { refusal: ruleRefusalText(rule), field: rule };
    }
  }
  if (!JAMII_TREATMENTS.includes(rules.jamiiEndTreatment)) return { refusal: JAMII_TREATMENT_REFUSED, field: "jamiiEndTreatment" };
  return null;
}

/** The funds the next cycle opens with must be what the box holds: neither fund below zero. */
function fundsRefusal(view: LedgerView): Refusal | null {
  if (view.totals.loanFund < 0) return { refusal: fundBelowZeroText("loan", view.totals.loanFund) };
  if (view.totals.jamiiBalance < 0) return { refusal: fundBelowZeroText("jamii", view.totals.jamiiBalance) };
  return null;
}

function closeDateRefusal(view: LedgerView, cycle: CycleInfo, closedOn: string): Refusal | null {
  if (!isRealDate(closedOn)) return { refusal: CLOSE_DATE_REFUSED, field: "closed_on" };
  if (cycle.startsOn && closedOn < cycle.startsOn) return { refusal: closeDateBeforeStartText(cycle.startsOn), field: "closed_on" };
  const outsideCycle = cycleDateRefusal(cycle, closedOn);
  if (outsideCycle) return { refusal: outsideCycle, field: "closed_on" };
  const latest = latestEntryDate(view, cycle.id);
  if (closedOn < latest) return { refusal: closeDateBeforeEntriesText(latest), field: "closed_on" };
  return null;
}

function choiceRefusal(view: LedgerView, cycle: CycleInfo, choice: ClosingChoice, figures: ClosingFigures): Refusal | null {
  const state = shareOutState(view, cycle.id);
  if (state.stage !== "paid" && !choice.withoutShareOut) return { refusal: PAY_OR_CONFIRM_TEXT, field: "without_share_out" };
  const dateRefused = closeDateRefusal(view, cycle, choice.closedOn);
  if (dateRefused) return dateRefused;
  const fundsRefused = fundsRefusal(view);
  if (fundsRefused) return fundsRefused;
  if (!JAMII_TREATMENTS.includes(choice.jamiiTreatment)) return { refusal: JAMII_TREATMENT_NOW_REFUSED, field: "jamii_treatment" };
  if (figures.jamii.paid > 0) {
    const known = view.cashAccounts.some((account) => account.id === choice.jamiiAccountId);
    if (!known && !(choice.jamiiAccountId === null && view.cashAccounts.length === 0)) {
      return { refusal: JAMII_ACCOUNT_REFUSED, field: "jamii_account_id" };
    }
    const short = withdrawalRefusal(view, { fund: "jamii", accountId: choice.jamiiAccountId, amount: figures.jamii.paid });
    if (short) return { refusal: short, field: "jamii_account_id" };
  }
  const name = choice.newName.trim();
  if (!name) return { refusal: NEW_NAME_REQUIRED, field: "new_name" };
  if (view.cycles.some((other) => other.name.trim().toLowerCase() === name.toLowerCase())) {
    return { refusal: nameTakenText(name), field: "new_name" };
  }
  if (!isRealDate(choice.newEndsOn) || choice.newEndsOn <= addDays(choice.closedOn, 1)) {
    return { refusal: NEW_END_REFUSED, field: "new_ends_on" };
  }
  return ruleRefusal(choice.rules);
}

interface ClosingContext {
  view: LedgerView;
  cycle: CycleInfo;
  choice: ClosingChoice;
  figures: ClosingFigures;
  userId: string;
  now: string;
  newCycleId: string;
  makeReference: ReferenceMaker;
}

function jamiiShareRows({ view, cycle, choice, figures, userId, makeReference }: ClosingContext) {
  return figures.jamii.shares.map((share) => ({
    organization_id: view.organization.id,
    cycle_id: cycle.id,
    reference: makeReference("MSJ"),
    beneficiary_member_id: share.memberId,
    beneficiary_name: null,
    reason_id: null,
    cash_account_id: choice.jamiiAccountId,
    payout_type: "cycle_share",
    amount: share.amount,
    payout_date: choice.closedOn,
    due_on: null,
    approved_by: userId,
    notes: JAMII_SHARE_NOTE,
    status: "posted",
    created_by: userId,
  }));
}

function newCycleRow({ view, cycle, choice, figures, newCycleId }: ClosingContext) {
  const { rules } = choice;
  return {
    id: newCycleId,
    organization_id: view.organization.id,
    name: choice.newName.trim(),
    starts_on: addDays(choice.closedOn, 1),
    ends_on: choice.newEndsOn,
    share_price: rules.sharePrice,
    max_shares_per_meeting: rules.maxSharesPerMeeting,
    default_interest_rate: rules.interestRate,
    default_loan_months: rules.loanMonths,
    grace_period_days: rules.gracePeriodDays,
    accounting_basis: cycle.accountingBasis,
    jamii_contribution_per_meeting: rules.jamiiContributionPerMeeting,
    max_jamii_payments_per_meeting: rules.maxJamiiPaymentsPerMeeting,
    jamii_end_treatment: rules.jamiiEndTreatment,
    loan_savings_multiple: rules.loanSavingsMultiple,
    policy_snapshot: {},
    status: "active",
    previous_cycle_id: cycle.id,
    opening_cash: figures.openingCash,
    opening_account_balances: figures.openingAccounts,
    opening_jamii_balance: figures.jamii.carried,
    // The waiting applications move into the new cycle, so they are no longer rows of a closed one.
    carried_records: withoutRecords(view.carriedRecords, "loan_applications", figures.waitingApplicationIds),
  };
}

/** The active loan bands of the closing cycle, copied to the next one. */
function bandRows({ view, cycle, userId, newCycleId }: ClosingContext) {
  return view.loanPolicyBands
    .filter((band) => band.cycleId === cycle.id && band.isActive)
    .map((band) => ({
      organization_id: view.organization.id,
      cycle_id: newCycleId,
      min_amount: band.minAmount,
      max_amount: band.maxAmount,
      term_months: band.termMonths,
      interest_rate: band.interestRate,
      is_active: true,
      created_by: userId,
    }));
}

function auditRow(context: ClosingContext, action: string, entityId: string, reason: string, newData: object): MutationRequest {
  return insertRows("audit_logs", {
    organization_id: context.view.organization.id,
    actor_id: context.userId,
    action,
    entity_type: "cycle",
    entity_id: entityId,
    reason,
    new_data: newData,
  });
}

export function closedText(oldName: string, newName: string): string {
  return `Mzunguko "${oldName}" umefungwa na "${newName}" umeanza.`;
}

/**
 * The closing as one plan, in this order: the Jamii shares (rows of the closing cycle), the cycle
 * closed, the next cycle, its loan bands, the waiting applications moved to it, and the two audit
 * rows. The host lets the closing cycle's rows through because the cycle was still open when the
 * transaction began.
 */
export function buildClosingPlan(
  view: LedgerView,
  choice: ClosingChoice,
  now: Date,
  makeReference: ReferenceMaker,
): Refusal | { plan: WritePlan; successText: string; newCycleId: string } {
  if (!canCloseCycle(view)) return { refusal: CLOSE_ROLE_REFUSED };
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT };
  const cycle = view.cycle;
  if (!cycle) return { refusal: NO_CYCLE_TEXT };
  if (!cycleTakesEntries(view)) return { refusal: CLOSED_CYCLE_TEXT };
  const figures = closingFigures(view, choice);
  const refused = choiceRefusal(view, cycle, choice, figures);
  if (refused) return refused;

  const context: ClosingContext = { view, cycle, choice, figures, userId, now: now.toISOString(), newCycleId: newRowId(), makeReference };
  const newName = choice.newName.trim();
  const successText = closedText(cycle.name, newName);
  const jamiiRows = jamiiShareRows(context);
  const bands = bandRows(context);
  const plan: MutationRequest[] = [];
  if (jamiiRows.length > 0) plan.push(insertRows("jamii_payouts", jamiiRows));
  plan.push(
    updateRows(
      "cycles",
      {
        status: CLOSED_CYCLE,
        ends_on: choice.closedOn,
        jamii_end_treatment: choice.jamiiTreatment,
        closed_at: context.now,
        closed_by: userId,
      },
      { id: cycle.id, organization_id: view.organization.id },
    ),
    insertRows("cycles", newCycleRow(context)),
  );
  if (bands.length > 0) plan.push(insertRows("loan_policy_bands", bands));
  if (figures.waitingApplicationIds.length > 0) {
    plan.push(updateRowsById("loan_applications", { cycle_id: context.newCycleId }, figures.waitingApplicationIds));
  }
  plan.push(
    auditRow(context, "cycle.closed", cycle.id, successText, {
      status: CLOSED_CYCLE,
      ends_on: choice.closedOn,
      share_out_paid: shareOutState(view, cycle.id).stage === "paid",
      jamii_end_treatment: choice.jamiiTreatment,
      jamii_balance: figures.jamiiBalance,
      jamii_paid_out: figures.jamii.paid,
      jamii_carried: figures.jamii.carried,
    }),
    auditRow(context, "cycle.opened", context.newCycleId, successText, {
      name: newName,
      starts_on: addDays(choice.closedOn, 1),
      ends_on: choice.newEndsOn,
      previous_cycle_id: cycle.id,
      opening_cash: figures.openingCash,
      opening_jamii_balance: figures.jamii.carried,
      loans_carried: figures.owedLoans.count,
      applications_moved: figures.waitingApplicationIds.length,
    }),
  );
  return { plan, successText, newCycleId: context.newCycleId };
}

export type ClosingOutcome = ShareOutActionOutcome<ClosingField>;

/** Closes the viewed cycle and opens the next; all of it is stored or none. */
export function closeCycle(
  view: LedgerView,
  client: LedgerClient,
  choice: ClosingChoice,
  now: Date = new Date(),
  makeReference: ReferenceMaker = referenceMaker(view, now.getTime()),
): Promise<ClosingOutcome> {
  return storeAction(buildClosingPlan(view, choice, now, makeReference), client, CLOSE_FAILED);
}

/** What the Jamii treatment will do, in one sentence for the dialog. */
export function jamiiTreatmentText(treatment: string, figures: Pick<ClosingFigures, "jamii" | "jamiiBalance">): string {
  if (treatment === "carry_forward") {
    return `${formatMoney(figures.jamii.carried)} za Jamii zitahamia mzunguko mpya kama salio la kuanzia.`;
  }
  const how = treatment === "share_equally" ? "sawa kwa kila mwanachama" : "kwa uwiano wa michango ya kila mmoja";
  const left = figures.jamii.carried !== 0 ? ` ${formatMoney(figures.jamii.carried)} zitabaki kwenye Jamii.` : "";
  if (figures.jamii.shares.length === 0) return `Hakuna fedha za Jamii za kugawa ${how}.${left}`;
  return `${formatMoney(figures.jamii.paid)} zitagawiwa ${how}: wanachama ${figures.jamii.shares.length}.${left}`;
}
