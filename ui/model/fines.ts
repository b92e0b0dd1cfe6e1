// Fines are never updated when paid: payments are income rows whose category names the fine's reference.
import { memberNameOf, type LedgerLookups } from "./lookups";
import { readNumber, readText, sumAmountsBy, type Payload } from "./reading";
import type { FineRow } from "./types";

export const FINE_PAYMENT_CATEGORY_PREFIX = "Malipo ya faini: ";

/** Paid sums per fine reference, from the income rows that are not reversed. */
export function finePaymentsByReference(incomeRows: readonly Payload[]): Map<string, number> {
  return sumAmountsBy(incomeRows, (income) => {
    const category = readText(income.category);
    return category.startsWith(FINE_PAYMENT_CATEGORY_PREFIX) ? category.slice(FINE_PAYMENT_CATEGORY_PREFIX.length).trim() : null;
  });
}

function fineStatus(storedStatus: string, paid: number, balance: number): string {
  if (storedStatus === "waived") return "waived";
  if (balance === 0) return "paid";
  if (paid > 0) return "partial";
  return storedStatus || "unpaid";
}

/**
 * Every fine with the same reference takes the whole paid sum of that reference, capped at its own
 * amount; a payment beyond the amount is not carried anywhere.
 */
export function fineRow(row: Payload, paidByReference: ReadonlyMap<string, number>, lookups: LedgerLookups): FineRow {
  const memberId = readText(row.member_id);
  const reference = readText(row.reference);
  const amount = Math.max(0, readNumber(row.amount) - readNumber(row.waived_amount));
  const paidAmount = Math.min(amount, paidByReference.get(reference) ?? 0);
  const balance = Math.max(0, amount - paidAmount);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference,
    memberId,
    memberName: memberNameOf(lookups, memberId),
    fineType: readText(row.fine_type),
    reason: readText(row.reason),
    amount,
    paidAmount,
    balance,
    dueOn: readText(row.due_on),
    status: fineStatus(readText(row.payment_status), paidAmount, balance),
  };
}
