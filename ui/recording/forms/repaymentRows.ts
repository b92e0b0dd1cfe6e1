// A loan repayment, split interest first, then principal, the rest overpayment.
import { formatMoney } from "../../model/format";
import { awaitsDisbursement, repaymentAmounts } from "../../model/loans";
import type { LedgerView, LoanOption } from "../../model/types";
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  optionalText,
  paysWithin,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";
import { eventDateRefusal } from "./rowChecks";

export const REPAYMENT_SAVED_TEXT = "Marejesho yamewekwa na salio limesasishwa.";
export const REPAYMENT_LOAN_REFUSAL = "Chagua mwanachama na mkopo wake sahihi.";
export const UNDISBURSED_APPLICATION_HINT =
  "Mwanachama huyu ana ombi la mkopo ambalo halijatolewa. Nenda Mikopo, fungua ombi lake, kisha bonyeza “Idhinisha na toa mkopo”.";
export const NO_RUNNING_LOAN_HINT = "Mwanachama huyu hana mkopo uliotolewa na unaoendelea.";

export function repaymentAmountRefusal(balance: number): string {
  return `Kiasi cha marejesho hakiwezi kuzidi salio la ${formatMoney(balance)}.`;
}

export function memberLoanOptions(view: LedgerView, memberId: string): LoanOption[] {
  return view.loanOptions.filter((loan) => loan.memberId === memberId);
}

/** Why a chosen member has no loan to repay: an application waits for disbursement, or none runs. */
export function noLoanHint(view: LedgerView, memberId: string): string {
  const waiting = view.loanApplications.some(
    (application) => application.memberId === memberId && awaitsDisbursement(application, view.loans),
  );
  return waiting ? UNDISBURSED_APPLICATION_HINT : NO_RUNNING_LOAN_HINT;
}

export function buildRepaymentPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const memberId = trimmedText(values, "member_id");
  const loanId = trimmedText(values, "loan_id");
  const loan = view.loanOptions.find((option) => option.id === loanId && option.memberId === memberId);
  if (!loan) return { refusal: REPAYMENT_LOAN_REFUSAL, field: "loan_id" };
  const amount = numberValue(values, "amount");
  if (!paysWithin(amount, loan.balance)) return { refusal: repaymentAmountRefusal(loan.balance), field: "amount" };
  const dateRefused = eventDateRefusal(values, "payment_date", view, context, {
    memberId,
    disbursedOn: view.loans.find((candidate) => candidate.id === loan.id)?.disbursedOn,
  });
  if (dateRefused) return dateRefused;
  return {
    table: "repayments",
    successText: REPAYMENT_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "MRJ"),
      loan_id: loan.id,
      member_id: loan.memberId,
      cash_account_id: cashAccountId(values),
      payment_date: eventDate(values, "payment_date", context),
      ...repaymentAmounts(amount, loan.interestOutstanding, loan.principalOutstanding),
      status: "posted",
      posted_at: context.now,
      provider_reference: optionalText(values, "provider_reference"),
    },
  };
}
