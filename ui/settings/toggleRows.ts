// Switching a band, payout reason, category or fine type on or off.
import type { TogglePlan } from "./settingsActions";
import type { ActionTexts } from "./settingsTexts";
import { updateRows, type MutationRequest } from "../model/writePlan";

export type ToggleTable = "loan_policy_bands" | "jamii_payout_reasons" | "transaction_categories" | "fine_types";

export interface ToggleTarget {
  table: ToggleTable;
  id: string;
  isActive: boolean;
}

function toggleUpdate(organizationId: string, target: ToggleTarget): MutationRequest {
  return updateRows(target.table, { is_active: !target.isActive }, { id: target.id, organization_id: organizationId });
}

function toggleTexts(target: ToggleTarget): ActionTexts {
  if (target.table === "fine_types") {
    return {
      failedPrefix: "Hali ya aina ya faini haijabadilishwa",
      success: target.isActive ? "Aina ya faini imesimamishwa." : "Aina ya faini imewashwa.",
    };
  }
  return {
    failedPrefix: "Hali haijabadilishwa",
    success: target.isActive ? "Rekodi imesimamishwa." : "Rekodi imewashwa.",
  };
}

export function togglePlan(organizationId: string, target: ToggleTarget): TogglePlan {
  return { writes: [toggleUpdate(organizationId, target)], texts: toggleTexts(target) };
}
