// Writes report rows as a CSV text that spreadsheet programs open directly.

export type CsvCell = string | number;

const BYTE_ORDER_MARK = "\uFEFF";
const FORMULA_START = /^[=@\t\r]/;
const SIGN_START = /^[+-]/;
// A sign followed only by digits, blanks, dots and commas: a number or a telephone number.
const SIGNED_NUMBER = /^[+-][\d .,]*$/;

/** Rewrites JavaScript's exponent form ("1.5e-7") as plain decimal digits ("0.00000015"). */
function expandExponent(text: string): string {
  const [mantissa, exponentText] = text.split("e");
  const sign = mantissa.startsWith("-") ? "-" : "";
  const [whole, fraction = ""] = mantissa.replace("-", "").split(".");
  const digits = whole + fraction;
  const point = whole.length + Number(exponentText);
  if (point <= 0) return `${sign}0.${"0".repeat(-point)}${digits}`;
  if (point >= digits.length) return sign + digits + "0".repeat(point - digits.length);
  return `${sign}${digits.slice(0, point)}.${digits.slice(point)}`;
}

/** Shortest plain decimal form without grouping or exponent: 1500, 1500.5, 0.0000001. */
export function csvNumber(value: number): string {
  if (!Number.isFinite(value)) return "0";
  const shortest = String(value === 0 ? 0 : value);
  return shortest.includes("e") ? expandExponent(shortest) : shortest;
}

/**
 * A text a spreadsheet would read as a formula gets a leading apostrophe, so that a name such as
 * "=HYPERLINK(…)" stays text. Signed numbers and phone numbers ("+255 712 345 678") are left alone.
 */
export function csvSafeText(text: string): string {
  if (FORMULA_START.test(text)) return `'${text}`;
  if (SIGN_START.test(text) && !SIGNED_NUMBER.test(text)) return `'${text}`;
  return text;
}

function quoteCell(cell: CsvCell): string {
  const text = typeof cell === "number" ? csvNumber(cell) : csvSafeText(cell);
  return `"${text.replaceAll('"', '""')}"`;
}

/** Byte-order mark, every cell quoted, a line feed between rows and none after the last. */
export function toCsv(rows: CsvCell[][]): string {
  return BYTE_ORDER_MARK + rows.map((row) => row.map(quoteCell).join(",")).join("\n");
}
