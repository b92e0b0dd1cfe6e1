// A fine payment is an income row whose category names the fine; the ledger finds a fine's
// payments by that category, so its text must be exactly "Malipo ya faini: {reference}".
import { FINE_PAYMENT_CATEGORY_PREFIX } from "../../model/fines";
import { formatMoney } from "../../model/format";
import type { FineRow, LedgerView, MemberOption } from "../../model/types";
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  paysWithin,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";

export const FINE_PAYMENT_CHOICE_REFUSAL = "Chagua mwanachama na faini yake inayodaiwa.";

export function finePaymentAmountRefusal(balance: number): string {
  return `Malipo hayawezi kuzidi salio la ${formatMoney(balance)}.`;
}

export function finePaymentSavedText(amount: number, fineReference: string): string {
  return `Malipo ya ${formatMoney(amount)} kwa faini ${fineReference} yamehifadhiwa.`;
}

export function payableFines(view: LedgerView): FineRow[] {
  return view.fines.filter((fine) => fine.balance > 0 && fine.status !== "paid" && fine.status !== "waived");
}

export function membersWithPayableFines(view: LedgerView): MemberOption[] {
  const owing = new Set(payableFines(view).map((fine) => fine.memberId));
  return view.memberOptions.filter((member) => owing.has(member.id));
}

/** Fine type and member, then the payment's own reference and the notes; empty parts left out. */
export function finePaymentDescription(fine: FineRow, paymentReference: string, notes: string): string {
  const referencePart = paymentReference ? `Kumbukumbu ${paymentReference}` : "";
  return [fine.fineType, fine.memberName, referencePart, notes].filter(Boolean).join(" · ");
}

export function buildFinePaymentPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const fineId = trimmedText(values, "fine_id");
  const memberId = trimmedText(values, "member_id");
  const fine = payableFines(view).find((candidate) => candidate.id === fineId && candidate.memberId === memberId);
  if (!fine) return { refusal: FINE_PAYMENT_CHOICE_REFUSAL };
  const amount = numberValue(values, "amount");
  if (!paysWithin(amount, fine.balance)) return { refusal: finePaymentAmountRefusal(fine.balance) };
  return {
    table: "income_transactions",
    successText: finePaymentSavedText(amount, fine.reference),
    rows: {
      ...cycleRecord(context, "MLF", fine.cycleId),
      cash_account_id: cashAccountId(values),
      category: `${FINE_PAYMENT_CATEGORY_PREFIX}${fine.reference}`,
      description: finePaymentDescription(fine, trimmedText(values, "payment_reference"), trimmedText(values, "notes")),
      amount,
      transaction_date: eventDate(values, "payment_date", context),
      status: "posted",
    },
  };
}
