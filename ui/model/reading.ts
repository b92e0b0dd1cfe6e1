// Stored payloads are schemaless JSON written by many hands, so no field is trusted to have a type.
// Every read of a payload goes through one of these three rules.

export type Payload = Readonly<Record<string, unknown>>;

const NO_FIELDS: Payload = Object.freeze({});

// A whole decimal number: optional sign, digits with an optional fraction (or a bare fraction), optional exponent.
const DECIMAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

/** A JSON number as is, a decimal string, booleans as 1/0; anything else (and any non-finite result) is 0. */
export function readNumber(value: unknown): number {
  if (typeof value === "number") return Number.isFinite(value) ? value : 0;
  if (typeof value === "boolean") return value ? 1 : 0;
  if (typeof value !== "string") return 0;
  const text = value.trim();
  if (!DECIMAL.test(text)) return 0;
  const parsed = Number(text);
  return Number.isFinite(parsed) ? parsed : 0;
}

/** A JSON string as is; anything else is the empty text. */
export function readText(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** A JSON boolean as is; anything else is the default. */
export function readFlag(value: unknown, fallback = true): boolean {
  return typeof value === "boolean" ? value : fallback;
}

/** A payload that is not a JSON object reads as an object without fields. */
export function readPayload(value: unknown): Payload {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Payload) : NO_FIELDS;
}

/** Reversed rows stay in lists but are left out of every figure; stored payloads and model rows alike. */
export function isReversed(row: { readonly status?: unknown }): boolean {
  return row.status === "reversed";
}

/**
 * `amount` of the rows that are not reversed, summed per `keyOf(row)`; rows keyed null are left out.
 * Given the sums of the rows before `from`, only the rows from there on are read.
 */
export function sumAmountsBy(
  rows: readonly Payload[],
  keyOf: (row: Payload) => string | null,
  earlier?: { sums: ReadonlyMap<string, number>; from: number },
): Map<string, number> {
  const sums = new Map(earlier?.sums);
  for (let position = earlier?.from ?? 0; position < rows.length; position += 1) {
    const row = rows[position];
    const key = isReversed(row) ? null : keyOf(row);
    if (key !== null) sums.set(key, (sums.get(key) ?? 0) + readNumber(row.amount));
  }
  return sums;
}

/** Order of two texts by their UTF-16 code units, as dates and instants are compared. */
export function compareText(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

/** The text of `row[field]`, or the fallback when that text is empty. */
export function textOr(row: Payload, field: string, fallback: string): string {
  return readText(row[field]) || fallback;
}
