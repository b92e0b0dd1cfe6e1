// A repayment of an interest-free social-fund loan.
import { formatMoney } from "../../model/format";
import { openJamiiLoans } from "../../model/jamii";
import type { JamiiPayoutRow, LedgerView } from "../../model/types";
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  optionalText,
  paysWithin,
  postedNow,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";
import { eventDateRefusal } from "./rowChecks";

export const JAMII_REPAYMENT_SAVED_TEXT = "Marejesho ya Jamii yamehifadhiwa na salio limesasishwa.";
export const JAMII_REPAYMENT_REFUSAL = "Chagua mkopo wa Jamii na kiasi kisichozidi salio lake.";

export { openJamiiLoans };

export function jamiiLoanLabel(payout: JamiiPayoutRow): string {
  return `${payout.reference} · ${payout.beneficiaryName} · Salio ${formatMoney(payout.balance)}`;
}

export function buildJamiiRepaymentPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const payoutId = trimmedText(values, "payout_id");
  const payout = openJamiiLoans(view).find((candidate) => candidate.id === payoutId);
  if (!payout) return { refusal: JAMII_REPAYMENT_REFUSAL, field: "payout_id" };
  const amount = numberValue(values, "amount");
  if (!paysWithin(amount, payout.balance)) return { refusal: JAMII_REPAYMENT_REFUSAL, field: "amount" };
  const dateRefused = eventDateRefusal(values, "transaction_date", view, context, {
    memberId: payout.memberId,
    disbursedOn: payout.date,
  });
  if (dateRefused) return dateRefused;
  return {
    table: "jamii_repayments",
    successText: JAMII_REPAYMENT_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "MRJ-J"),
      ...postedNow(context),
      payout_id: payout.id,
      member_id: payout.memberId || null,
      cash_account_id: cashAccountId(values),
      payment_date: eventDate(values, "transaction_date", context),
      amount,
      provider_reference: optionalText(values, "provider_reference"),
    },
  };
}
