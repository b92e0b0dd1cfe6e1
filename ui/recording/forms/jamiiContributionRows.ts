// A social-fund contribution recorded outside a meeting (so without a meeting id).
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  postedNow,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";

export const JAMII_CONTRIBUTION_SAVED_TEXT = "Mchango wa Jamii umehifadhiwa kwenye mfuko wake tofauti.";

export function buildJamiiContributionPlan(values: FormValues, context: RecordingContext): RecordingPlan {
  return {
    table: "jamii_contributions",
    successText: JAMII_CONTRIBUTION_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "JAM"),
      ...postedNow(context),
      member_id: trimmedText(values, "member_id"),
      cash_account_id: cashAccountId(values),
      contribution_date: eventDate(values, "transaction_date", context),
      amount: numberValue(values, "amount"),
    },
  };
}
