// Reading, showing and checking whole-shilling amounts typed into a money field.
import { formatCount } from "../model/format";

export const AMOUNT_NEGATIVE_TEXT = "Weka kiasi kwa tarakimu tu, bila alama ya kutoa.";
export const AMOUNT_FRACTION_TEXT = "Weka shilingi kamili, bila senti.";
export const AMOUNT_CHARACTERS_TEXT = "Weka kiasi kwa tarakimu tu.";
export const AMOUNT_TOO_LARGE_TEXT = "Kiasi hiki ni kikubwa mno.";

/**
 * What a value reads as: an amount, no amount (null), or a refusal to show beside the field.
 * A refused entry has no amount: it is never stored as some other number.
 */
export interface AmountReading {
  amount: number | null;
  /** Empty unless the entry is refused. */
  refusal: string;
}

const NO_AMOUNT: AmountReading = { amount: null, refusal: "" };
/** "TZS 5,000", "Tsh 5,000" and "5,000 TZS" are how people write money here. */
const LEADING_CURRENCY = /^(?:tzs|tshs?)\.?(?![a-z])/i;
const TRAILING_CURRENCY = /([\d\s,])(?:tzs|tshs?)\.?$/i;
/** Digits with the field's own grouping removed, and an optional decimal part. */
const PLAIN_NUMBER = /^(\d+)(?:\.(\d*))?$/;
const MINUS_SIGNS = /[-\u2212\u2013\u2014]/;

function refused(refusal: string): AmountReading {
  return { amount: null, refusal };
}

/** Typed text: digits with commas or spaces between them; anything else is refused, not dropped. */
export function readAmountText(text: string): AmountReading {
  const bare = text.trim().replace(LEADING_CURRENCY, "").replace(TRAILING_CURRENCY, "$1").replace(/[\s,]/g, "");
  if (bare === "") return NO_AMOUNT;
  const match = PLAIN_NUMBER.exec(bare);
  if (!match) return refused(MINUS_SIGNS.test(bare) ? AMOUNT_NEGATIVE_TEXT : AMOUNT_CHARACTERS_TEXT);
  const decimals = match[2] ?? "";
  // "27000.00" is still a whole amount; other decimals are cents the books do not keep, and
  // "5.000" is a grouping this field does not use, so it is refused rather than read as 5.
  if (/[1-9]/.test(decimals)) return refused(AMOUNT_FRACTION_TEXT);
  if (decimals.length > 2) return refused(AMOUNT_CHARACTERS_TEXT);
  const amount = Number(match[1]);
  return Number.isSafeInteger(amount) ? { amount, refusal: "" } : refused(AMOUNT_TOO_LARGE_TEXT);
}

/** A number set by the program is rounded and kept at 0 or more; a text is read as typed. */
export function readAmount(value: unknown): AmountReading {
  if (value === null || value === undefined) return NO_AMOUNT;
  if (typeof value === "number") {
    return Number.isFinite(value) ? { amount: Math.max(0, Math.round(value)), refusal: "" } : NO_AMOUNT;
  }
  return readAmountText(String(value));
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
