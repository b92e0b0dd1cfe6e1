// Rows written by the fine types section.
import { numberField, textOrNull, trimmedText, type FormFields } from "./formFields";
import type { AddPlan } from "./settingsActions";
import { ACTION_TEXTS, DUPLICATE_FINE_TYPE } from "./settingsTexts";
import { insertRows, newRowId, type WritePlan } from "../model/writePlan";

export const AUTOMATION_CHOICES = [
  { value: "", label: "Hakuna" },
  { value: "late_meeting", label: "Kuchelewa mkutano" },
  { value: "absent_meeting", label: "Kutohudhuria mkutano" },
  { value: "late_loan_payment", label: "Kuchelewa marejesho" },
] as const;

/** Names are compared ignoring letter case, switched-off types included. */
function hasFineTypeNamed(existing: ReadonlyArray<{ name: string }>, name: string): boolean {
  const wanted = name.trim().toLowerCase();
  return existing.some((fineType) => fineType.name.trim().toLowerCase() === wanted);
}

/** The new type and its audit row; the id is made first so the audit row names the type. */
function fineTypeWrites(organizationId: string, fields: FormFields, userId: string): WritePlan {
  const id = newRowId();
  const fineType = insertRows("fine_types", {
    id,
    organization_id: organizationId,
    name: trimmedText(fields, "name"),
    description: textOrNull(fields, "description"),
    default_amount: numberField(fields, "default_amount"),
    automation_code: fields.automation_code || null,
    is_active: true,
    created_by: userId,
  });
  const audit = insertRows("audit_logs", {
    organization_id: organizationId,
    actor_id: userId,
    action: "fine_type.created",
    entity_type: "fine_type",
    entity_id: id,
    reason: trimmedText(fields, "name"),
  });
  return [fineType, audit];
}

export function fineTypeAddPlan(
  organizationId: string,
  fields: FormFields,
  existing: ReadonlyArray<{ name: string }>,
): AddPlan {
  return {
    kind: "logged",
    writes: (userId) => fineTypeWrites(organizationId, fields, userId),
    refusal: hasFineTypeNamed(existing, trimmedText(fields, "name")) ? DUPLICATE_FINE_TYPE : null,
    texts: ACTION_TEXTS.fineType,
  };
}
