// Other income or an expense of the group.
import { withdrawalRefusal } from "../../model/funds";
import type { CategoryRow, LedgerView } from "../../model/types";
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
  type Row,
} from "../recordingPlan";
import { amountRefusal, eventDateRefusal } from "./rowChecks";

export type CashKind = "income" | "expense";

export const INCOME_SAVED_TEXT = "Mapato yamewekwa na kitabu cha fedha kimesasishwa.";
export const EXPENSE_SAVED_TEXT = "Matumizi yamewekwa na kitabu cha fedha kimesasishwa.";
export const CASH_CATEGORY_REFUSAL = "Chagua kundi la muamala.";

export function categoriesOfKind(view: LedgerView, kind: CashKind): CategoryRow[] {
  return view.transactionCategories.filter((category) => category.isActive && category.kind === kind);
}

export function buildCashPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const kind: CashKind = trimmedText(values, "transaction_type") === "expense" ? "expense" : "income";
  if (!categoriesOfKind(view, kind).some((category) => category.name === trimmedText(values, "category"))) {
    return { refusal: CASH_CATEGORY_REFUSAL, field: "category" };
  }
  const refused = amountRefusal(values, { min: 1 }) ?? eventDateRefusal(values, "transaction_date", view, context);
  if (refused) return refused;
  if (kind === "expense") {
    // An expense is paid from the loan fund alone, never from the Jamii money in the box.
    const short = withdrawalRefusal(view, { fund: "loan", accountId: cashAccountId(values), amount: numberValue(values, "amount") });
    if (short) return { refusal: short, field: "amount" };
  }
  const row: Row = {
    ...cycleRecord(context, kind === "expense" ? "MTM" : "MAP"),
    cash_account_id: cashAccountId(values),
    category: trimmedText(values, "category"),
    description: optionalText(values, "description"),
    amount: numberValue(values, "amount"),
    transaction_date: eventDate(values, "transaction_date", context),
    status: "posted",
  };
  if (kind === "expense") {
    return { table: "expenses", successText: EXPENSE_SAVED_TEXT, rows: { ...row, vendor: optionalText(values, "vendor") } };
  }
  return { table: "income_transactions", successText: INCOME_SAVED_TEXT, rows: row };
}
