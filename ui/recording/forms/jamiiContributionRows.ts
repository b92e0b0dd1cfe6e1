// A social-fund contribution recorded outside a meeting (so without a meeting id).
import type { LedgerView } from "../../model/types";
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
import { amountRefusal, eventDateRefusal } from "./rowChecks";

export const JAMII_CONTRIBUTION_SAVED_TEXT = "Mchango wa Jamii umehifadhiwa kwenye mfuko wake tofauti.";

export function buildJamiiContributionPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const refused = amountRefusal(values, { min: 1 }) ?? eventDateRefusal(values, "transaction_date", view, context, {
    memberId: trimmedText(values, "member_id"),
  });
  if (refused) return refused;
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
