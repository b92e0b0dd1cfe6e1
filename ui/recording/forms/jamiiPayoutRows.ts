// A social-fund payout: a grant or an interest-free loan, to a member or to someone named.
import { withdrawalRefusal } from "../../model/funds";
import type { JamiiReasonRow, LedgerView } from "../../model/types";
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";
import { amountRefusal, eventDateRefusal } from "./rowChecks";

export const JAMII_PAYOUT_SAVED_TEXT = "Msaada wa Jamii umehifadhiwa bila kuathiri faida ya kikundi.";
export const JAMII_BENEFICIARY_REFUSAL = "Chagua mwanachama au andika jina la mnufaika.";
export const JAMII_REASON_REFUSAL = "Chagua sababu ya msaada.";

export function activePayoutReasons(view: LedgerView): JamiiReasonRow[] {
  return view.jamiiReasons.filter((reason) => reason.isActive);
}

export function buildJamiiPayoutPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const memberId = optionalText(values, "member_id");
  const beneficiaryName = optionalText(values, "beneficiary_name");
  if (!memberId && !beneficiaryName) return { refusal: JAMII_BENEFICIARY_REFUSAL, field: "beneficiary_name" };
  if (!activePayoutReasons(view).some((reason) => reason.id === trimmedText(values, "reason_id"))) {
    return { refusal: JAMII_REASON_REFUSAL, field: "reason_id" };
  }
  const refused =
    amountRefusal(values, { min: 1 }) ?? eventDateRefusal(values, "transaction_date", view, context, { memberId });
  if (refused) return refused;
  // Paid from the Jamii fund alone and from the account named, neither of which may go below zero.
  const short = withdrawalRefusal(view, { fund: "jamii", accountId: cashAccountId(values), amount: numberValue(values, "amount") });
  if (short) return { refusal: short, field: "amount" };
  return {
    table: "jamii_payouts",
    successText: JAMII_PAYOUT_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "MSJ"),
      beneficiary_member_id: memberId,
      beneficiary_name: beneficiaryName,
      reason_id: trimmedText(values, "reason_id"),
      cash_account_id: cashAccountId(values),
      payout_type: trimmedText(values, "payout_type") === "interest_free_loan" ? "interest_free_loan" : "grant",
      amount: numberValue(values, "amount"),
      payout_date: eventDate(values, "transaction_date", context),
      due_on: optionalText(values, "due_on"),
      approved_by: context.userId,
      notes: optionalText(values, "notes"),
      status: "posted",
    },
  };
}
