// Rows written by the cycle form; the finance and social-fund forms update the same cycle row.
import { amountOrNull, trimmedText, type FormFields } from "./formFields";
import type { SavePlan } from "./settingsActions";
import { ACTION_TEXTS } from "./settingsTexts";
import { insertRows, updateRows, type MutationRequest } from "../model/writePlan";
import type { Row } from "./settingsWrite";

export interface CycleTarget {
  organizationId: string;
  cycleId: string;
}

export const CYCLE_STATUS_CHOICES = [
  { value: "draft", label: "Rasimu" },
  { value: "active", label: "Unaendelea" },
  { value: "closing", label: "Unafungwa" },
  { value: "closed", label: "Umefungwa" },
] as const;

export function cycleUpdateOf(target: CycleTarget, payload: Row): MutationRequest {
  return updateRows("cycles", payload, { id: target.cycleId, organization_id: target.organizationId });
}

function cycleUpdate(target: CycleTarget, fields: FormFields): MutationRequest {
  return cycleUpdateOf(target, {
    name: trimmedText(fields, "name"),
    starts_on: fields.starts_on ?? "",
    ends_on: fields.ends_on ?? "",
    status: fields.status ?? "",
    property_value_at_start: amountOrNull(fields, "property_value_at_start"),
    property_value_now: amountOrNull(fields, "property_value_now"),
    outside_debts: amountOrNull(fields, "outside_debts"),
  });
}

/** Written after a saved cycle or finance form (not after the social-fund form). */
export function cycleAudit(target: CycleTarget): MutationRequest {
  return insertRows("audit_logs", {
    organization_id: target.organizationId,
    action: "cycle.updated",
    entity_type: "cycle",
    entity_id: target.cycleId,
  });
}

export function cycleSavePlan(target: CycleTarget, fields: FormFields): SavePlan {
  return { writes: [cycleUpdate(target, fields), cycleAudit(target)], texts: ACTION_TEXTS.cycle };
}
