// Loans, their repayments and applications: balances are always derived from the repayment rows.
import { memberNameOf, referenceOf, type LedgerLookups } from "./lookups";
import { flatInterest } from "./money";
import { isReversed, readNumber, readText, type Payload } from "./reading";
import type { LedgerView, LoanApplicationRow, LoanOption, LoanRow, RepaymentRow } from "./types";

/** Stored loan statuses under which a loan with a balance is still owed. */
const OWED_STATUSES: ReadonlySet<string> = new Set(["active", "due_soon", "overdue", "restructured"]);
/** Application statuses that may still be paid out as a loan. */
const AWAITING_DISBURSEMENT: ReadonlySet<string> = new Set(["draft", "pending", "approved"]);

/**
 * Still owed: a balance left under a stored status that keeps the loan running. Reversed, cancelled,
 * written-off and closed loans are not, whatever their balance or due date; the derived display
 * status (which calls anything past due "overdue") plays no part.
 */
export function isLoanOwed(storedStatus: string, balance: number): boolean {
  return balance > 0 && OWED_STATUSES.has(storedStatus);
}

/** How a repayment is taken: interest first, then principal, the rest overpayment. */
export interface RepaymentSplit {
  interest: number;
  principal: number;
  overpayment: number;
}

/** The one split of a loan payment, used by the repayment form and by the share-out's deductions. */
export function splitRepayment(amount: number, interestOutstanding: number, principalOutstanding: number): RepaymentSplit {
  const interest = Math.min(amount, interestOutstanding);
  const principal = Math.min(amount - interest, principalOutstanding);
  return { interest, principal, overpayment: Math.max(0, amount - interest - principal) };
}

/** Whether an application's stored status still lets it be paid out as a loan. */
export function mayBeDisbursed(status: string): boolean {
  return AWAITING_DISBURSEMENT.has(status);
}

/** The amount fields a repayment row stores: the amount and its split. */
export function repaymentAmounts(amount: number, interestOutstanding: number, principalOutstanding: number) {
  const split = splitRepayment(amount, interestOutstanding, principalOutstanding);
  return { amount, principal_amount: split.principal, interest_amount: split.interest, overpayment_amount: split.overpayment };
}

/** Whether a loan already points to the application. */
export function isPaidOut(application: LoanApplicationRow, loans: readonly LoanRow[]): boolean {
  return loans.some((loan) => loan.applicationId === application.id);
}

/** An application that may still become a loan: its status allows it and no loan points to it yet. */
export function awaitsDisbursement(application: LoanApplicationRow, loans: readonly LoanRow[]): boolean {
  return mayBeDisbursed(application.status) && !isPaidOut(application, loans);
}

/** The applications that no loan points to yet, whatever their status. */
export function undisbursedApplications(view: Pick<LedgerView, "loans" | "loanApplications">): LoanApplicationRow[] {
  const paidOut = new Set(view.loans.map((loan) => loan.applicationId));
  return view.loanApplications.filter((application) => !paidOut.has(application.id));
}

interface RepaymentSums {
  amount: number;
  principal: number;
  interest: number;
}

const NO_REPAYMENTS: RepaymentSums = { amount: 0, principal: 0, interest: 0 };

export interface LoanFigures {
  row: Payload;
  memberId: string;
  cycleId: string;
  principal: number;
  interest: number;
  totalDue: number;
  repaid: RepaymentSums;
  balance: number;
  /** Owed under its stored status and not fully repaid. */
  outstanding: boolean;
}

/** Sums of the repayments that are not reversed, per loan id. */
export function repaymentSumsByLoan(repayments: readonly Payload[]): Map<string, RepaymentSums> {
  const sums = new Map<string, RepaymentSums>();
  for (const repayment of repayments) {
    if (isReversed(repayment)) continue;
    const loanId = readText(repayment.loan_id);
    let sum = sums.get(loanId);
    if (!sum) sums.set(loanId, (sum = { amount: 0, principal: 0, interest: 0 }));
    sum.amount += readNumber(repayment.amount);
    sum.principal += readNumber(repayment.principal_amount);
    sum.interest += readNumber(repayment.interest_amount);
  }
  return sums;
}

/** Interest not yet repaid: what the repayments' interest parts have not covered. */
function interestOutstanding(loan: LoanFigures): number {
  return Math.max(0, loan.interest - loan.repaid.interest);
}

/**
 * Interest and total due fall back to flat interest on the principal when they are stored as 0. A
 * reversed loan was never owed, so it has no balance.
 */
export function loanFigures(loan: Payload, repaymentSums: ReadonlyMap<string, RepaymentSums>): LoanFigures {
  const principal = readNumber(loan.principal);
  const interest = readNumber(loan.interest_amount) || flatInterest(principal, readNumber(loan.interest_rate));
  const totalDue = readNumber(loan.total_due) || principal + interest;
  const repaid = repaymentSums.get(readText(loan.id)) ?? NO_REPAYMENTS;
  const balance = isReversed(loan) ? 0 : Math.max(0, totalDue - repaid.amount);
  return {
    row: loan,
    memberId: readText(loan.member_id),
    cycleId: readText(loan.cycle_id),
    principal,
    interest,
    totalDue,
    repaid,
    balance,
    outstanding: isLoanOwed(readText(loan.status), balance),
  };
}

/** A reversed loan shows as reversed whatever its balance; otherwise paid, overdue or as stored. */
function loanDisplayStatus(loan: LoanFigures, today: string): string {
  if (isReversed(loan.row)) return "reversed";
  return loan.balance === 0 ? "paid" : overdueOr(loan.row, today, readText(loan.row.status));
}

/** A due date before today (as text; a missing one included) makes the loan overdue. */
function overdueOr(loan: Payload, today: string, status: string): string {
  return readText(loan.due_on) < today ? "overdue" : status;
}

export function loanRow(loan: LoanFigures, lookups: LedgerLookups, today: string): LoanRow {
  const { row } = loan;
  return {
    id: readText(row.id),
    cycleId: loan.cycleId,
    applicationId: readText(row.application_id),
    reference: readText(row.reference),
    memberId: loan.memberId,
    memberName: memberNameOf(lookups, loan.memberId),
    principal: loan.principal,
    interestRate: readNumber(row.interest_rate),
    interestAmount: loan.interest,
    totalDue: loan.totalDue,
    amountRepaid: loan.repaid.amount,
    balance: loan.balance,
    interestOutstanding: interestOutstanding(loan),
    disbursedOn: readText(row.disbursed_on),
    dueOn: readText(row.due_on),
    status: loanDisplayStatus(loan, today),
    storedStatus: readText(row.status),
  };
}

/** The choice offered by the repayment form for an outstanding loan. */
export function loanOption(loan: LoanFigures, lookups: LedgerLookups, today: string): LoanOption {
  const { row } = loan;
  return {
    id: readText(row.id),
    reference: readText(row.reference),
    memberId: loan.memberId,
    memberName: memberNameOf(lookups, loan.memberId),
    balance: loan.balance,
    principalOutstanding: Math.max(0, loan.principal - loan.repaid.principal),
    interestOutstanding: interestOutstanding(loan),
    totalDue: loan.totalDue,
    amountRepaid: loan.repaid.amount,
    dueOn: readText(row.due_on),
    status: overdueOr(row, today, readText(row.status)),
  };
}

export function repaymentRow(row: Payload, lookups: LedgerLookups): RepaymentRow {
  const memberId = readText(row.member_id);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    memberId,
    memberName: memberNameOf(lookups, memberId),
    loanId: readText(row.loan_id),
    loanReference: referenceOf(lookups.loanReferences, readText(row.loan_id)),
    amount: readNumber(row.amount),
    principalAmount: readNumber(row.principal_amount),
    interestAmount: readNumber(row.interest_amount),
    date: readText(row.payment_date),
    status: readText(row.status),
  };
}

export function loanApplicationRow(row: Payload, lookups: LedgerLookups): LoanApplicationRow {
  const memberId = readText(row.member_id);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    memberId,
    reference: readText(row.reference),
    memberName: memberNameOf(lookups, memberId),
    amount: readNumber(row.requested_principal),
    interestRate: readNumber(row.requested_interest_rate),
    months: readNumber(row.requested_months),
    purpose: readText(row.purpose),
    status: readText(row.status),
    submittedAt: readText(row.submitted_at),
  };
}
