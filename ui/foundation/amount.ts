// Reading, showing and checking whole-shilling amounts typed into a money field.
import { formatCount } from "../model/format";

/** No amount is null; anything else becomes a whole, non-negative number. */
export function readAmount(value: unknown): number | null {
  if (value === null || value === undefined) return null;
  if (typeof value === "number") return Number.isFinite(value) ? Math.max(0, Math.round(value)) : null;
  const digits = String(value).replace(/[^0-9]/g, "");
  return digits === "" ? null : Number(digits);
}

export function formatAmount(amount: number | null): string {
  return amount === null ? "" : formatCount(amount);
}

export interface AmountLimits {
  min: number;
  max?: number;
  required?: boolean;
}

/** The browser validity message of the field; an empty text means valid. */
export function amountValidityMessage(amount: number | null, { min, max, required }: AmountLimits): string {
  if (amount === null) return required ? "Weka kiasi." : "";
  if (amount < min) return `Kiasi kiwe angalau ${formatAmount(min)}.`;
  if (max !== undefined && amount > max) return `Kiasi kisizidi ${formatAmount(max)}.`;
  return "";
}
