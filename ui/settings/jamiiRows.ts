// Rows written by the social-fund section: the cycle's Jamii rules and payout reasons.
import { cycleUpdateOf, type CycleTarget } from "./cycleRows";
import { numberField, textOrNull, trimmedText, type FormFields } from "./formFields";
import type { AddPlan, SavePlan } from "./settingsActions";
import { ACTION_TEXTS } from "./settingsTexts";
import { insertRows, type MutationRequest } from "../model/writePlan";
import { withCreator } from "./settingsWrite";

function jamiiUpdate(target: CycleTarget, fields: FormFields): MutationRequest {
  return cycleUpdateOf(target, {
    jamii_contribution_per_meeting: numberField(fields, "jamii_contribution"),
    max_jamii_payments_per_meeting: numberField(fields, "max_jamii_payments"),
    jamii_end_treatment: fields.jamii_end_treatment ?? "",
  });
}

function payoutReasonRow(organizationId: string, fields: FormFields, userId: string | null): MutationRequest {
  return insertRows(
    "jamii_payout_reasons",
    withCreator(
      {
        organization_id: organizationId,
        name: trimmedText(fields, "name"),
        description: textOrNull(fields, "description"),
      },
      userId,
    ),
  );
}

/** The social-fund rules are saved without an audit row. */
export function jamiiSavePlan(target: CycleTarget, fields: FormFields): SavePlan {
  return { writes: [jamiiUpdate(target, fields)], texts: ACTION_TEXTS.jamii };
}

export function payoutReasonAddPlan(organizationId: string, fields: FormFields): AddPlan {
  return {
    kind: "plain",
    writes: (userId) => [payoutReasonRow(organizationId, fields, userId)],
    texts: ACTION_TEXTS.payoutReason,
  };
}
