// Rows written by the transaction categories section.
import { textOrNull, trimmedText, type FormFields } from "./formFields";
import type { AddPlan } from "./settingsActions";
import { ACTION_TEXTS } from "./settingsTexts";
import { insertRows, type MutationRequest } from "../model/writePlan";
import { withCreator } from "./settingsWrite";

export const CATEGORY_KIND_CHOICES = [
  { value: "income", label: "Mapato" },
  { value: "expense", label: "Matumizi" },
] as const;

export function categoryKindLabel(kind: string): string {
  return kind === "income" ? "Mapato" : "Matumizi";
}

function categoryRow(organizationId: string, fields: FormFields, userId: string | null): MutationRequest {
  return insertRows(
    "transaction_categories",
    withCreator(
      {
        organization_id: organizationId,
        kind: fields.kind === "expense" ? "expense" : "income",
        name: trimmedText(fields, "name"),
        description: textOrNull(fields, "description"),
      },
      userId,
    ),
  );
}

export function categoryAddPlan(organizationId: string, fields: FormFields): AddPlan {
  return { kind: "plain", writes: (userId) => [categoryRow(organizationId, fields, userId)], texts: ACTION_TEXTS.category };
}
