// The row of one member added by hand, and the details of one member edited.
import { MEMBER_NAME_REQUIRED_TEXT, memberNumberTakenText, type MemberDetails } from "../../model/corrections";
import { memberNumberTaken, memberSex, memberStatus } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { eventDateRefusal } from "./rowChecks";
import { eventDate, optionalText, trimmedText, type FormValues, type RecordingContext, type RecordingPlan } from "../recordingPlan";

export const MEMBER_SAVED_TEXT = "Mwanachama ameongezwa kwenye kikundi.";

/** The number typed for a member is refused when another member already has it. */
export function memberNumberRefusal(view: Pick<LedgerView, "members">, number: string, exceptId?: string): string {
  return memberNumberTaken(view, number, exceptId) ? memberNumberTakenText(number.trim()) : "";
}

export function buildMemberPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  if (!trimmedText(values, "full_name")) return { refusal: MEMBER_NAME_REQUIRED_TEXT, field: "full_name" };
  const numberRefused = memberNumberRefusal(view, trimmedText(values, "member_no"));
  if (numberRefused) return { refusal: numberRefused, field: "member_no" };
  const joinedRefused = eventDateRefusal(values, "joined_on", { cycle: null, members: [] }, context);
  if (joinedRefused) return joinedRefused;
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
      ...optionalSex(values),
      created_by: context.userId,
    },
  };
}

/** The sex when one is chosen; a member added without one keeps the field out, as older rows do. */
function optionalSex(values: FormValues): { sex?: string } {
  const sex = memberSex(trimmedText(values, "sex"));
  return sex ? { sex } : {};
}

/** The edit form's fields as the member's details; a status the form does not know reads as active. */
export function editedMemberDetails(values: FormValues): MemberDetails {
  return {
    name: trimmedText(values, "full_name"),
    number: trimmedText(values, "member_no"),
    phone: trimmedText(values, "phone"),
    address: trimmedText(values, "address"),
    notes: trimmedText(values, "notes"),
    status: memberStatus(trimmedText(values, "status")),
    sex: memberSex(trimmedText(values, "sex")),
  };
}
