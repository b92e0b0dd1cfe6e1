// A cash count: the money counted against a figure of the books when saving, by default everything
// in the box (the loan fund and the social fund), or one cash account's balance.
import { countOutcomeText } from "../../model/cashbook";
import { formatMoney } from "../../model/format";
import type { LedgerView } from "../../model/types";
import {
  eventDate,
  groupRecord,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";
import { eventDateRefusal } from "./rowChecks";

export const RECONCILIATION_ACCOUNT_REFUSAL = "Chagua akaunti ya fedha.";
export const RECONCILIATION_COUNTED_REFUSAL = "Weka kiasi cha fedha zilizohesabiwa.";
/** The choice of the whole box: stored as a count without an account. */
export const WHOLE_BOX_CHOICE = "whole_box";

/** The figure of the books a count is compared with. */
export interface CountTarget {
  /** Null for the whole box. */
  cashAccountId: string | null;
  /** What the form says it compares with. */
  label: string;
  balance: number;
}

export function countTargets(view: Pick<LedgerView, "cashAccounts" | "totals">): CountTarget[] {
  return [
    { cashAccountId: null, label: "Jumla sandukuni (mikopo na Jamii)", balance: view.totals.cashPosition },
    ...view.cashAccounts.map((account) => ({ cashAccountId: account.id, label: `Akaunti: ${account.name}`, balance: account.balance })),
  ];
}

/** The target a choice of the form names, or null when it names no known account. */
export function countTarget(view: Pick<LedgerView, "cashAccounts" | "totals">, choice: string): CountTarget | null {
  const wanted = choice === WHOLE_BOX_CHOICE ? null : choice;
  return countTargets(view).find((target) => target.cashAccountId === wanted) ?? null;
}

export function reasonRefusal(variance: number): string {
  return `Andika sababu ya tofauti ya ${formatMoney(Math.abs(variance))} kabla ya kuhifadhi.`;
}

export function buildReconciliationPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const target = countTarget(view, trimmedText(values, "cash_account_id"));
  if (!target) return { refusal: RECONCILIATION_ACCOUNT_REFUSAL, field: "cash_account_id" };
  const counted = numberValue(values, "counted_balance");
  if (!Number.isSafeInteger(counted) || counted < 0) return { refusal: RECONCILIATION_COUNTED_REFUSAL, field: "counted_balance" };
  const variance = counted - target.balance;
  const reason = optionalText(values, "reason");
  if (variance !== 0 && !reason) return { refusal: reasonRefusal(variance), field: "reason" };
  const dateRefused = eventDateRefusal(values, "transaction_date", view, context);
  if (dateRefused) return dateRefused;
  return {
    table: "reconciliations",
    successText: `${countOutcomeText(variance)}.`,
    rows: {
      ...groupRecord(context, "HKF"),
      cash_account_id: target.cashAccountId,
      reconciled_on: eventDate(values, "transaction_date", context),
      system_balance: target.balance,
      counted_balance: counted,
      reason,
      status: "posted",
      approved_by: context.userId,
      approved_at: context.now,
    },
  };
}
