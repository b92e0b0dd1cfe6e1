// Approving a loan application and paying the loan out, in one action stored in one transaction:
// the loan at flat interest with its due dates, the application marked approved, the committee's
// decision and an audit event. Either all of it is stored or none.
import { defaultAccountId } from "./cashAccounts";
import { entryDateRefusal } from "./cycleDates";
import { formatDate, formatMoney, todayIso } from "./format";
import { failureText, SESSION_ENDED_TEXT, type LedgerClient } from "./ledgerClient";
import { awaitsDisbursement, isPaidOut } from "./loans";
import { withdrawalRefusal } from "./funds";
import { flatInterest } from "./money";
import { referenceMaker, type ReferenceMaker } from "./references";
import { shareOutMembers, type ShareOutInputs } from "./shareOut";
import type { LedgerView, LoanApplicationRow } from "./types";
import { insertRows, newRowId, updateRows, type WritePlan } from "./writePlan";

export const DISBURSE_ROLE_REFUSED = "Mwenyekiti, mweka hazina au kamati ya mikopo pekee anaweza kutoa mkopo.";
export const ALREADY_DISBURSED = "Ombi hili tayari limetolewa kama mkopo.";
export const DISBURSE_DATE_REFUSED = "Weka tarehe sahihi ambayo mkopo unatolewa.";
export const DISBURSE_ACCOUNT_REFUSED = "Chagua akaunti ambayo fedha za mkopo zinatoka.";
const DISBURSE_FAILED = "Mkopo haujatolewa";
const DECISION_COMMENT = "Ombi limeidhinishwa na mkopo umetolewa kupitia dashibodi.";

const DISBURSING_ROLES: ReadonlySet<string> = new Set(["chairperson", "treasurer", "loan_committee"]);

type DisbursementView = Pick<LedgerView, "user" | "organization" | "loans" | "cashAccounts" | "totals" | "cycle" | "members">;

export interface LoanTerms {
  principal: number;
  interestRate: number;
  interestAmount: number;
  totalDue: number;
  termMonths: number;
  disbursedOn: string;
  firstDueOn: string;
  dueOn: string;
}

export interface DisbursementOutcome {
  /** The dialog's answer: close it (yes) or keep it open (no). */
  close: boolean;
  /** Shown as a notice, or in the open dialog next to `field`. */
  message: string;
  /** Rows were written: the caller raises the refresh signal. */
  changed: boolean;
  field?: DisbursementField;
}

/** What the chairperson confirms before the money leaves. */
export interface DisbursementChoice {
  /** The day the money is paid out; the due dates count from it. */
  disbursedOn: string;
  /** The cash account it leaves from; null only when the group keeps no active account. */
  cashAccountId: string | null;
}

export type DisbursementField = "disbursed_on" | "cash_account_id";

/** Paid out today from the account forms start on (the cash box); the chairperson may choose another. */
export function defaultDisbursementChoice(view: Pick<LedgerView, "cashAccounts">, now: Date): DisbursementChoice {
  return { disbursedOn: todayIso(now), cashAccountId: defaultAccountId(view.cashAccounts) || null };
}

/**
 * Adds calendar months keeping the day of the month; a day the target month lacks runs on into the
 * next month (31 January + 1 month = 3 March in a common year, 2 March in a leap year).
 */
export function addMonths(isoDate: string, months: number): string {
  const [year, month, day] = isoDate.split("-").map(Number);
  return new Date(Date.UTC(year, month - 1 + months, day)).toISOString().slice(0, 10);
}

/** Flat interest on the whole loan, rounded to the shilling (halves upward), and the due dates counted from the day it is paid out. */
export function loanTerms(application: LoanApplicationRow, today: string): LoanTerms {
  const principal = application.amount;
  const interestAmount = flatInterest(principal, application.interestRate);
  return {
    principal,
    interestRate: application.interestRate,
    interestAmount,
    totalDue: principal + interestAmount,
    termMonths: application.months,
    disbursedOn: today,
    firstDueOn: addMonths(today, 1),
    dueOn: addMonths(today, application.months),
  };
}

/** Chairperson, treasurer or loan committee: who decides on loan applications. */
export function hasDisbursingRole(view: Pick<LedgerView, "user">): boolean {
  return DISBURSING_ROLES.has(view.user?.role ?? "");
}

/** Whether the application's detail dialog offers "Idhinisha na toa mkopo". */
export function canOfferDisbursement(application: LoanApplicationRow, view: Pick<LedgerView, "user" | "loans">): boolean {
  return hasDisbursingRole(view) && awaitsDisbursement(application, view.loans);
}

/** The loan's own id, its reference and the user who pays it out. */
interface NewLoan {
  id: string;
  reference: string;
  userId: string;
}

function loanPayload(application: LoanApplicationRow, view: DisbursementView, loan: NewLoan, choice: DisbursementChoice, now: Date) {
  const terms = loanTerms(application, choice.disbursedOn);
  return {
    id: loan.id,
    organization_id: view.organization.id,
    cycle_id: application.cycleId,
    application_id: application.id,
    member_id: application.memberId,
    cash_account_id: choice.cashAccountId,
    reference: loan.reference,
    principal: terms.principal,
    interest_rate: terms.interestRate,
    interest_method: "flat",
    interest_amount: terms.interestAmount,
    total_due: terms.totalDue,
    term_months: terms.termMonths,
    disbursed_on: terms.disbursedOn,
    first_due_on: terms.firstDueOn,
    due_on: terms.dueOn,
    status: "active",
    posted_at: now.toISOString(),
    created_by: loan.userId,
  };
}

/** Why the action writes nothing, and whether the dialog closes all the same. */
export interface DisbursementRefusal {
  refusal: string;
  close: boolean;
  field?: DisbursementField;
}

/**
 * Why the loan's money cannot leave: the principal is paid from the loan fund alone (never from the
 * Jamii money in the box) and from the chosen account, and neither may go below zero.
 */
export function disbursementFundRefusal(
  application: Pick<LoanApplicationRow, "amount">,
  view: Pick<LedgerView, "totals" | "cashAccounts">,
  cashAccountId: string | null,
): string | null {
  return withdrawalRefusal(view, { fund: "loan", accountId: cashAccountId, amount: application.amount });
}

/**
 * The confirmed date must be a real date, within the cycle, not after today and not before the
 * borrower joined; the account one of the group's active accounts.
 */
function choiceRefusal(
  application: LoanApplicationRow,
  view: DisbursementView,
  choice: DisbursementChoice,
  now: Date,
): DisbursementRefusal | null {
  if (choice.disbursedOn.length !== 10 || formatDate(choice.disbursedOn) === "—") {
    return { refusal: DISBURSE_DATE_REFUSED, close: false, field: "disbursed_on" };
  }
  const joinedOn = view.members.find((member) => member.id === application.memberId)?.joinedOn;
  const dateRefused = entryDateRefusal(choice.disbursedOn, { cycle: view.cycle, today: todayIso(now), joinedOn });
  if (dateRefused) return { refusal: dateRefused, close: false, field: "disbursed_on" };
  const known = view.cashAccounts.some((account) => account.id === choice.cashAccountId);
  if (known || (choice.cashAccountId === null && view.cashAccounts.length === 0)) return null;
  return { refusal: DISBURSE_ACCOUNT_REFUSED, close: false, field: "cash_account_id" };
}

type WarningView = ShareOutInputs & Pick<LedgerView, "totals" | "cycle">;

/**
 * What the chairperson is warned of before paying out (she may still go on): a principal above the
 * limit the cycle's policy sets as a multiple of the borrower's shares and savings in the cycle.
 * Money the loan fund does not hold is not a warning but a refusal (`disbursementFundRefusal`).
 */
export function disbursementWarnings(application: LoanApplicationRow, view: WarningView): string[] {
  const warnings: string[] = [];
  const principal = application.amount;
  const multiple = view.cycle?.loanSavingsMultiple ?? 0;
  if (multiple > 0) {
    const savings = shareOutMembers(view, application.cycleId).find((member) => member.memberId === application.memberId)?.capital ?? 0;
    const limit = multiple * savings;
    if (principal > limit) {
      warnings.push(
        `Mtaji unazidi kikomo cha sera: mara ${multiple} ya hisa na akiba za ${application.memberName} (${formatMoney(savings)}) ni ${formatMoney(limit)}.`,
      );
    }
  }
  return warnings;
}

/**
 * Every write of the disbursement as one plan: the loan under an id made here, the application
 * approved, the decision and the audit event that names the loan.
 */
export function buildDisbursementPlan(
  application: LoanApplicationRow,
  view: DisbursementView,
  now: Date,
  makeReference: ReferenceMaker,
  choice: DisbursementChoice = defaultDisbursementChoice(view, now),
): DisbursementRefusal | { plan: WritePlan; loanId: string } {
  if (!hasDisbursingRole(view)) return { refusal: DISBURSE_ROLE_REFUSED, close: false };
  if (isPaidOut(application, view.loans)) return { refusal: ALREADY_DISBURSED, close: true };
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT, close: false };
  const refused = choiceRefusal(application, view, choice, now);
  if (refused) return refused;
  const fundRefused = disbursementFundRefusal(application, view, choice.cashAccountId);
  if (fundRefused) return { refusal: fundRefused, close: false };

  const organizationId = view.organization.id;
  const loanId = newRowId();
  const plan = [
    insertRows("loans", loanPayload(application, view, { id: loanId, reference: makeReference("MKP"), userId }, choice, now)),
    updateRows("loan_applications", { status: "approved" }, { id: application.id, organization_id: organizationId }),
    insertRows("loan_decisions", {
      organization_id: organizationId,
      loan_application_id: application.id,
      decision: "approve",
      comments: DECISION_COMMENT,
      decided_by: userId,
    }),
    insertRows("audit_logs", {
      organization_id: organizationId,
      actor_id: userId,
      action: "loan.disbursed",
      entity_type: "loans",
      entity_id: loanId,
      reason: `Mkopo wa ${application.memberName} umetolewa.`,
    }),
  ];
  return { plan, loanId };
}

/** Pays the application out as a loan; a failure of any write stores nothing and is told with the host's text. */
export async function disburseLoan(
  application: LoanApplicationRow,
  view: LedgerView,
  client: LedgerClient,
  now: Date = new Date(),
  makeReference: ReferenceMaker = referenceMaker(view, now.getTime()),
  choice: DisbursementChoice = defaultDisbursementChoice(view, now),
): Promise<DisbursementOutcome> {
  const built = buildDisbursementPlan(application, view, now, makeReference, choice);
  if ("refusal" in built) {
    const refusal: DisbursementOutcome = { close: built.close, message: built.refusal, changed: false };
    return built.field ? { ...refusal, field: built.field } : refusal;
  }
  const { error } = await client.transact(built.plan);
  if (error) return { close: false, message: failureText(DISBURSE_FAILED, error), changed: false };
  return { close: true, message: `Mkopo wa ${application.memberName} umeidhinishwa na sasa unaweza kurejeshwa.`, changed: true };
}
