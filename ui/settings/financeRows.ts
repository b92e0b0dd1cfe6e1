// Rows written by the finance section: the cycle's money policy and the loan bands.
import { cycleAudit, cycleUpdateOf, type CycleTarget } from "./cycleRows";
import { numberField, type FormFields } from "./formFields";
import type { AddPlan, SavePlan } from "./settingsActions";
import { ACTION_TEXTS } from "./settingsTexts";
import { insertRow, withCreator, type SettingsWrite } from "./settingsWrite";

export const ACCOUNTING_BASIS_CHOICES = [
  { value: "cash", label: "Cash basis" },
  { value: "accrual", label: "Accrual basis" },
] as const;

function financeUpdate(target: CycleTarget, fields: FormFields): SettingsWrite {
  return cycleUpdateOf(target, {
    share_price: numberField(fields, "share_price"),
    max_shares_per_meeting: numberField(fields, "max_shares_per_meeting"),
    default_interest_rate: numberField(fields, "interest_rate"),
    default_loan_months: numberField(fields, "loan_months"),
    grace_period_days: numberField(fields, "grace_period_days"),
    accounting_basis: fields.accounting_basis ?? "",
  });
}

/** A new band is stored without an active flag; readers take a missing flag as active. */
function loanBandRow(target: CycleTarget, fields: FormFields, userId: string | null): SettingsWrite {
  return insertRow(
    "loan_policy_bands",
    withCreator(
      {
        organization_id: target.organizationId,
        cycle_id: target.cycleId,
        min_amount: numberField(fields, "min_amount"),
        max_amount: numberField(fields, "max_amount"),
        term_months: numberField(fields, "term_months"),
        interest_rate: numberField(fields, "interest_rate"),
      },
      userId,
    ),
  );
}

export function financeSavePlan(target: CycleTarget, fields: FormFields): SavePlan {
  return { write: financeUpdate(target, fields), audit: cycleAudit(target), texts: ACTION_TEXTS.finance };
}

export function loanBandAddPlan(target: CycleTarget, fields: FormFields): AddPlan {
  return { kind: "plain", row: (userId) => loanBandRow(target, fields, userId), texts: ACTION_TEXTS.loanBand };
}
