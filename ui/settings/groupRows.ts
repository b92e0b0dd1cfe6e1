// Rows written when the group's details are saved.
import { numberField, textOrNull, trimmedText, type FormFields } from "./formFields";
import type { SavePlan } from "./settingsActions";
import { ACTION_TEXTS } from "./settingsTexts";
import { insertRows, updateRows, type MutationRequest } from "../model/writePlan";

export const GROUP_TYPE_CHOICES = [
  { value: "continuous", label: "Kinachoendelea" },
  { value: "cycle_based", label: "Cha mzunguko" },
] as const;

/** The seeded "vicoba" type is not a choice; the form then starts on the first one. */
export function groupTypeChoice(groupType: string): string {
  return GROUP_TYPE_CHOICES.some((choice) => choice.value === groupType) ? groupType : "continuous";
}

function currencyCode(fields: FormFields): string {
  return (trimmedText(fields, "currency_code") || "TZS").toUpperCase();
}

function groupUpdate(organizationId: string, fields: FormFields): MutationRequest {
  return updateRows(
    "organizations",
    {
      name: trimmedText(fields, "name"),
      registration_number: textOrNull(fields, "registration_number"),
      phone: textOrNull(fields, "phone"),
      email: textOrNull(fields, "email"),
      address: textOrNull(fields, "address"),
      group_type: fields.group_type || "continuous",
      currency_code: currencyCode(fields),
      financial_year: numberField(fields, "financial_year"),
      opening_cash: numberField(fields, "opening_cash"),
      trained_by: textOrNull(fields, "trained_by"),
      trainer_name: textOrNull(fields, "trainer_name"),
      first_training_on: textOrNull(fields, "first_training_on"),
    },
    { id: organizationId },
  );
}

function groupAudit(organizationId: string): MutationRequest {
  return insertRows("audit_logs", {
    organization_id: organizationId,
    action: "organization.updated",
    entity_type: "organization",
    entity_id: organizationId,
  });
}

export function groupSavePlan(organizationId: string, fields: FormFields): SavePlan {
  return {
    writes: [groupUpdate(organizationId, fields), groupAudit(organizationId)],
    texts: ACTION_TEXTS.group,
  };
}
