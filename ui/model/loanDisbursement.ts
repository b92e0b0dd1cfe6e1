// Approving a loan application and paying the loan out, in one action: the loan at flat interest with
// its due dates, the application marked approved, the committee's decision and an audit event.
import { makeReference, todayIso } from "./format";
import { returnedId, SESSION_ENDED_TEXT, type LedgerClient } from "./ledgerClient";
import type { LedgerView, LoanApplicationRow } from "./types";

export const DISBURSE_ROLE_REFUSED = "Mwenyekiti, mweka hazina au kamati ya mikopo pekee anaweza kutoa mkopo.";
export const ALREADY_DISBURSED = "Ombi hili tayari limetolewa kama mkopo.";
export const DISBURSE_FAILED = "Mkopo haujatolewa. Hakikisha ombi na mwanachama bado vipo, kisha ujaribu tena.";
const DECISION_COMMENT = "Ombi limeidhinishwa na mkopo umetolewa kupitia dashibodi.";

const DISBURSING_ROLES: ReadonlySet<string> = new Set(["chairperson", "treasurer", "loan_committee"]);
const DISBURSABLE_STATUSES: ReadonlySet<string> = new Set(["draft", "pending", "approved"]);

type DisbursementView = Pick<LedgerView, "user" | "organization" | "loans" | "cashAccounts">;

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
  /** The record dialog's answer: close it (yes) or keep it open (no). */
  close: boolean;
  /** Shown as a notice. */
  message: string;
  /** Rows were written: the caller raises the refresh signal. */
  changed: boolean;
}

/**
 * Adds calendar months keeping the day of the month; a day the target month lacks runs on into the
 * next month (31 January + 1 month = 3 March in a common year, 2 March in a leap year).
 */
export function addMonths(isoDate: string, months: number): string {
  const [year, month, day] = isoDate.split("-").map(Number);
  return new Date(Date.UTC(year, month - 1 + months, day)).toISOString().slice(0, 10);
}

/** Flat interest rounded to the shilling (halves upward) and the due dates counted from `today`. */
export function loanTerms(application: LoanApplicationRow, today: string): LoanTerms {
  const principal = application.amount;
  const interestAmount = Math.round((principal * application.interestRate) / 100);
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

function hasDisbursingRole(view: Pick<LedgerView, "user">): boolean {
  return DISBURSING_ROLES.has(view.user?.role ?? "");
}

function alreadyDisbursed(application: LoanApplicationRow, view: Pick<LedgerView, "loans">): boolean {
  return view.loans.some((loan) => loan.applicationId === application.id);
}

/** Whether the application's detail dialog offers "Idhinisha na toa mkopo". */
export function canOfferDisbursement(application: LoanApplicationRow, view: Pick<LedgerView, "user" | "loans">): boolean {
  return DISBURSABLE_STATUSES.has(application.status) && hasDisbursingRole(view) && !alreadyDisbursed(application, view);
}

function loanPayload(application: LoanApplicationRow, view: DisbursementView, userId: string, now: Date) {
  const terms = loanTerms(application, todayIso(now));
  return {
    organization_id: view.organization.id,
    cycle_id: application.cycleId,
    application_id: application.id,
    member_id: application.memberId,
    cash_account_id: view.cashAccounts[0]?.id ?? null,
    reference: makeReference("MKP", now.getTime()),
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
    created_by: userId,
  };
}

/** Pays the application out as a loan. Failures after the loan is written are not reported. */
export async function disburseLoan(
  application: LoanApplicationRow,
  view: DisbursementView,
  client: LedgerClient,
  now: Date = new Date(),
): Promise<DisbursementOutcome> {
  if (!hasDisbursingRole(view)) return { close: false, message: DISBURSE_ROLE_REFUSED, changed: false };
  if (alreadyDisbursed(application, view)) return { close: true, message: ALREADY_DISBURSED, changed: false };
  const userId = view.user?.id;
  if (!userId) return { close: false, message: SESSION_ENDED_TEXT, changed: false };

  const organizationId = view.organization.id;
  const inserted = await client.from("loans").insert(loanPayload(application, view, userId, now)).select().single();
  const loanId = returnedId(inserted.data);
  if (inserted.error || !loanId) return { close: false, message: DISBURSE_FAILED, changed: false };

  await client
    .from("loan_applications")
    .update({ status: "approved" })
    .eq("id", application.id)
    .eq("organization_id", organizationId);
  await client.from("loan_decisions").insert({
    organization_id: organizationId,
    loan_application_id: application.id,
    decision: "approve",
    comments: DECISION_COMMENT,
    decided_by: userId,
  });
  await client.from("audit_logs").insert({
    organization_id: organizationId,
    actor_id: userId,
    action: "loan.disbursed",
    entity_type: "loans",
    entity_id: loanId,
    reason: `Mkopo wa ${application.memberName} umetolewa.`,
  });
  return { close: true, message: `Mkopo wa ${application.memberName} umeidhinishwa na sasa unaweza kurejeshwa.`, changed: true };
}
