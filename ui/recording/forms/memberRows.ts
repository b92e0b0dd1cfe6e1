// The row of one member added by hand.
import { eventDate, optionalText, trimmedText, type FormValues, type RecordingContext, type RecordingPlan } from "../recordingPlan";

export const MEMBER_SAVED_TEXT = "Mwanachama ameongezwa kwenye kikundi.";

export function buildMemberPlan(values: FormValues, context: RecordingContext): RecordingPlan {
  return {
    table: "members",
    successText: MEMBER_SAVED_TEXT,
    rows: {
      organization_id: context.organizationId,
      member_no: trimmedText(values, "member_no") || context.reference("MCH"),
      full_name: trimmedText(values, "full_name"),
      phone: optionalText(values, "phone"),
      address: optionalText(values, "address"),
      joined_on: eventDate(values, "joined_on", context),
      status: "active",
      notes: optionalText(values, "notes"),
      created_by: context.userId,
    },
  };
}
