// A cash count: the account's balance in the books when saving, against the cash counted.
import type { LedgerView } from "../../model/types";
import {
  eventDate,
  groupRecord,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";

export const RECONCILIATION_SAVED_TEXT = "Hakikisho la fedha limehifadhiwa.";
export const RECONCILIATION_ACCOUNT_REFUSAL = "Chagua akaunti ya fedha.";

export function buildReconciliationPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const accountId = trimmedText(values, "cash_account_id");
  const account = view.cashAccounts.find((candidate) => candidate.id === accountId);
  if (!account) return { refusal: RECONCILIATION_ACCOUNT_REFUSAL };
  return {
    table: "reconciliations",
    successText: RECONCILIATION_SAVED_TEXT,
    rows: {
      ...groupRecord(context, "HKF"),
      cash_account_id: account.id,
      reconciled_on: eventDate(values, "transaction_date", context),
      system_balance: account.balance,
      counted_balance: numberValue(values, "counted_balance"),
      reason: optionalText(values, "reason"),
      status: "posted",
      approved_by: context.userId,
      approved_at: context.now,
    },
  };
}
