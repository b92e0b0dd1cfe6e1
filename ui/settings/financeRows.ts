// Rows written by the finance section: the cycle's money policy and the loan bands.
import { cycleAudit, cycleUpdateOf, type CycleTarget } from "./cycleRows";
import { numberField, type FormFields } from "./formFields";
import type { AddPlan, SavePlan } from "./settingsActions";
import { ACTION_TEXTS } from "./settingsTexts";
import { insertRows, type MutationRequest } from "../model/writePlan";
import { withCreator } from "./settingsWrite";

export const ACCOUNTING_BASIS_CHOICES = [
  { value: "cash", label: "Taslimu (fedha zinapoingia au kutoka)" },
  { value: "accrual", label: "Ulimbikizaji (mapato na gharama zinapostahili)" },
] as const;

function financeUpdate(target: CycleTarget, fields: FormFields): MutationRequest {
  return cycleUpdateOf(target, {
    share_price: numberField(fields, "share_price"),
    max_shares_per_meeting: numberField(fields, "max_shares_per_meeting"),
    default_interest_rate: numberField(fields, "interest_rate"),
    default_loan_months: numberField(fields, "loan_months"),
    grace_period_days: numberField(fields, "grace_period_days"),
    loan_savings_multiple: numberField(fields, "loan_savings_multiple"),
    accounting_basis: fields.accounting_basis ?? "",
  });
}

/** A new band is stored without an active flag; readers take a missing flag as active. */
function loanBandRow(target: CycleTarget, fields: FormFields, userId: string | null): MutationRequest {
  return insertRows(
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
  return { writes: [financeUpdate(target, fields), cycleAudit(target)], texts: ACTION_TEXTS.finance };
}

export function loanBandAddPlan(target: CycleTarget, fields: FormFields): AddPlan {
  return { kind: "plain", writes: (userId) => [loanBandRow(target, fields, userId)], texts: ACTION_TEXTS.loanBand };
}
