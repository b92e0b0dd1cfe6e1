// The group's own settings as the model shows them: organization, cycles, cash accounts,
// loan bands, fine types, categories, cash-book templates and social-fund payout reasons.
import { readFlag, readNumber, readText, textOr, type Payload } from "./reading";
import type {
  CashbookTemplateRow,
  CategoryRow,
  CycleInfo,
  FineTypeRow,
  JamiiReasonRow,
  JsonValue,
  OrganizationInfo,
  PolicyBand,
} from "./types";

/** The first organization row; with none, the defaults named after the workspace. */
export function organizationInfo(row: Payload | undefined, workspaceName: string): OrganizationInfo {
  const org = row ?? {};
  return {
    id: readText(org.id),
    name: textOr(org, "name", workspaceName),
    slug: readText(org.slug),
    phone: readText(org.phone),
    email: readText(org.email),
    address: readText(org.address),
    registrationNumber: readText(org.registration_number),
    status: textOr(org, "status", "active"),
    groupType: textOr(org, "group_type", "vicoba"),
    currencyCode: textOr(org, "currency_code", "TZS"),
    financialYear: readNumber(org.financial_year),
    openingCash: readNumber(org.opening_cash),
    trainedBy: readText(org.trained_by),
    trainerName: readText(org.trainer_name),
    firstTrainingOn: readText(org.first_training_on),
  };
}

/** An amount the group may leave out: null when it did. */
function optionalAmount(value: unknown): number | null {
  return value === null || value === undefined || value === "" ? null : readNumber(value);
}

export function cycleInfo(cycle: Payload): CycleInfo {
  return {
    id: readText(cycle.id),
    name: readText(cycle.name),
    startsOn: readText(cycle.starts_on),
    endsOn: readText(cycle.ends_on),
    sharePrice: readNumber(cycle.share_price),
    maxSharesPerMeeting: readNumber(cycle.max_shares_per_meeting),
    interestRate: readNumber(cycle.default_interest_rate),
    loanMonths: readNumber(cycle.default_loan_months),
    gracePeriodDays: readNumber(cycle.grace_period_days),
    accountingBasis: textOr(cycle, "accounting_basis", "cash"),
    jamiiContributionPerMeeting: readNumber(cycle.jamii_contribution_per_meeting),
    maxJamiiPaymentsPerMeeting: readNumber(cycle.max_jamii_payments_per_meeting),
    jamiiEndTreatment: textOr(cycle, "jamii_end_treatment", "carry_forward"),
    loanSavingsMultiple: readNumber(cycle.loan_savings_multiple),
    policySnapshot: (cycle.policy_snapshot ?? {}) as JsonValue,
    status: textOr(cycle, "status", "active"),
    closedAt: readText(cycle.closed_at),
    previousCycleId: readText(cycle.previous_cycle_id),
    propertyValueAtStart: optionalAmount(cycle.property_value_at_start),
    propertyValueNow: optionalAmount(cycle.property_value_now),
    outsideDebts: optionalAmount(cycle.outside_debts),
  };
}

/** Cash accounts whose `is_active` is not false, in snapshot order. */
export function activeCashAccounts(accounts: readonly Payload[]): Payload[] {
  return accounts.filter((account) => readFlag(account.is_active));
}

export function policyBand(row: Payload): PolicyBand {
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    minAmount: readNumber(row.min_amount),
    maxAmount: readNumber(row.max_amount),
    termMonths: readNumber(row.term_months),
    interestRate: readNumber(row.interest_rate),
    isActive: readFlag(row.is_active),
  };
}

export function fineTypeRow(row: Payload): FineTypeRow {
  return {
    id: readText(row.id),
    name: readText(row.name),
    description: readText(row.description),
    defaultAmount: readNumber(row.default_amount),
    automationCode: readText(row.automation_code),
    isActive: readFlag(row.is_active),
  };
}

export function categoryRow(row: Payload): CategoryRow {
  return {
    id: readText(row.id),
    kind: row.kind === "expense" ? "expense" : "income",
    name: readText(row.name),
    description: readText(row.description),
    isActive: readFlag(row.is_active),
  };
}

export function cashbookTemplateRow(row: Payload): CashbookTemplateRow {
  return {
    id: readText(row.id),
    direction: row.direction === "out" ? "out" : "in",
    label: readText(row.label),
    isActive: readFlag(row.is_active),
  };
}

export function jamiiReasonRow(row: Payload): JamiiReasonRow {
  return {
    id: readText(row.id),
    name: readText(row.name),
    description: readText(row.description),
    isActive: readFlag(row.is_active),
  };
}
