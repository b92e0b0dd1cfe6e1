// A social-fund contribution recorded outside a meeting (so without a meeting id).
import {
  cashAccountId,
  eventDate,
  numberValue,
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
      organization_id: context.organizationId,
      cycle_id: context.cycleId,
      member_id: trimmedText(values, "member_id"),
      cash_account_id: cashAccountId(values),
      reference: context.reference("JAM"),
      contribution_date: eventDate(values, "transaction_date", context),
      amount: numberValue(values, "amount"),
      status: "posted",
      posted_at: context.now,
      posted_by: context.userId,
      created_by: context.userId,
    },
  };
}
