// A fine payment is an income row that names its fine twice: by id (`fine_id`), which the ledger
// matches first, and by the category "Malipo ya faini: {reference}", which rows stored before the
// id existed are matched by, so its text must stay exactly so.
import { FINE_PAYMENT_CATEGORY_PREFIX, owedFines as payableFines } from "../../model/fines";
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
import { eventDateRefusal } from "./rowChecks";

export const FINE_PAYMENT_CHOICE_REFUSAL = "Chagua mwanachama na faini yake inayodaiwa.";

export function finePaymentAmountRefusal(balance: number): string {
  return `Malipo hayawezi kuzidi salio la ${formatMoney(balance)}.`;
}

export function finePaymentSavedText(amount: number, fineReference: string): string {
  return `Malipo ya ${formatMoney(amount)} kwa faini ${fineReference} yamehifadhiwa.`;
}

/** The fines still owed are the ones a payment may go to. */
export { payableFines };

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
  if (!fine) return { refusal: FINE_PAYMENT_CHOICE_REFUSAL, field: "fine_id" };
  const amount = numberValue(values, "amount");
  if (!paysWithin(amount, fine.balance)) return { refusal: finePaymentAmountRefusal(fine.balance), field: "amount" };
  const dateRefused = eventDateRefusal(values, "payment_date", view, context, { memberId });
  if (dateRefused) return dateRefused;
  return {
    table: "income_transactions",
    successText: finePaymentSavedText(amount, fine.reference),
    rows: {
      ...cycleRecord(context, "MLF"),
      fine_id: fine.id,
      cash_account_id: cashAccountId(values),
      category: `${FINE_PAYMENT_CATEGORY_PREFIX}${fine.reference}`,
      description: finePaymentDescription(fine, trimmedText(values, "payment_reference"), trimmedText(values, "notes")),
      amount,
      transaction_date: eventDate(values, "payment_date", context),
      status: "posted",
    },
  };
}
