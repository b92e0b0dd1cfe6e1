// Money is whole shillings held as integers. Stored figures may still carry fractions (older rows,
// typed rates such as 16.15), so every figure that gets rounded is first read as the exact decimal
// it was written as; binary floating point would lose exact halves (1,500 at 5.1 % is 76.5, not
// 76.49999…).

/** value = units / 10^scale, exactly. */
interface Decimal {
  units: bigint;
  scale: number;
}

const ZERO: Decimal = { units: 0n, scale: 0 };
const DECIMAL_TEXT = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;

/**
 * The decimal a number or a decimal text stands for. A number is read through its shortest text
 * form, which is the decimal it was typed or stored as; anything unreadable is 0.
 */
function decimalOf(value: number | string): Decimal {
  if (typeof value === "number" && !Number.isFinite(value)) return ZERO;
  const match = DECIMAL_TEXT.exec(String(value).trim());
  if (!match || (match[2] === "" && !match[3])) return ZERO;
  const [, sign, whole, fraction = "", exponent = "0"] = match;
  const digits = BigInt(`${whole}${fraction}` || "0");
  let scale = fraction.length - Number(exponent);
  let units = sign === "-" ? -digits : digits;
  if (scale < 0) {
    units *= 10n ** BigInt(-scale);
    scale = 0;
  }
  return { units, scale };
}

/** units / divisor rounded to the nearest whole number, halves upward (toward +∞). */
function roundHalfUp(units: bigint, divisor: bigint): bigint {
  const doubled = 2n * units + divisor;
  const twice = 2n * divisor;
  const quotient = doubled / twice;
  // BigInt division truncates toward zero; below zero with a remainder that is one too high.
  return doubled < 0n && quotient * twice !== doubled ? quotient - 1n : quotient;
}

function floorDivide(units: bigint, divisor: bigint): bigint {
  const quotient = units / divisor;
  return units < 0n && quotient * divisor !== units ? quotient - 1n : quotient;
}

function scaleUp(value: Decimal, scale: number): bigint {
  return value.units * 10n ** BigInt(scale - value.scale);
}

/** Exact sum of decimals. */
function addDecimals(values: readonly number[]): Decimal {
  let sum = ZERO;
  for (const value of values) {
    const term = decimalOf(value);
    const scale = Math.max(sum.scale, term.scale);
    sum = { units: scaleUp(sum, scale) + scaleUp(term, scale), scale };
  }
  return sum;
}

export type Rounding = "nearest" | "down";

function toWhole(value: Decimal, rounding: Rounding): number {
  const divisor = 10n ** BigInt(value.scale);
  return Number(rounding === "down" ? floorDivide(value.units, divisor) : roundHalfUp(value.units, divisor));
}

/** The nearest whole shilling, halves upward, or the whole shillings below with "down". */
export function wholeShillings(amount: number, rounding: Rounding = "nearest"): number {
  if (Number.isSafeInteger(amount)) return amount;
  return toWhole(decimalOf(amount), rounding);
}

/**
 * The exact sum of the amounts in whole shillings. Whole amounts (the usual case) are added as
 * they are; a fraction anywhere makes the sum exact first and rounds it once.
 */
export function sumShillings(amounts: readonly number[], rounding: Rounding = "nearest"): number {
  let sum = 0;
  for (const amount of amounts) {
    if (!Number.isSafeInteger(amount) || !Number.isSafeInteger(sum + amount)) {
      return toWhole(addDecimals(amounts), rounding);
    }
    sum += amount;
  }
  return sum;
}

const HALF_SAFE = 2 ** 52;

/**
 * The usual case without big integers: a whole principal and a rate in hundredths whose product
 * stays well inside the exact integers of a double; null otherwise.
 */
function wholeInterest(principal: number, ratePercent: number): number | null {
  const hundredths = Math.round(ratePercent * 100);
  const product = principal * hundredths;
  if (!Number.isSafeInteger(principal) || hundredths / 100 !== ratePercent || Math.abs(product) > HALF_SAFE) return null;
  // product / 10000 rounded half upward; the quotient is set right by the exact remainder.
  let quotient = Math.floor(product / 10000);
  let remainder = product - quotient * 10000;
  if (remainder < 0) [quotient, remainder] = [quotient - 1, remainder + 10000];
  if (remainder >= 10000) [quotient, remainder] = [quotient + 1, remainder - 10000];
  return remainder >= 5000 ? quotient + 1 : quotient;
}

/**
 * Flat interest on a principal: principal × rate / 100, to the nearest shilling with halves upward,
 * computed exactly on the decimals as written (1,500 at 5.1 % gives 77).
 */
export function flatInterest(principal: number | string, ratePercent: number | string): number {
  const fast = typeof principal === "number" && typeof ratePercent === "number" ? wholeInterest(principal, ratePercent) : null;
  if (fast !== null) return fast;
  const amount = decimalOf(principal);
  const rate = decimalOf(ratePercent);
  return Number(roundHalfUp(amount.units * rate.units, 10n ** BigInt(amount.scale + rate.scale + 2)));
}

/**
 * Splits a whole total (0 or more) in proportion to the weights: each part gets its share rounded down, and the
 * shillings left by rounding go one each to the largest remainders; equal remainders go in the order
 * `tieOrder` gives (by position when none). Parts with no weight (0 or below) get nothing. The parts
 * add up to the total whenever some weight is above 0; otherwise all are 0.
 */
export function splitByLargestRemainder(
  total: number,
  weights: readonly number[],
  tieOrder: (a: number, b: number) => number = (a, b) => a - b,
): number[] {
  const exactWeights = weights.map((weight) => (weight > 0 ? decimalOf(weight) : ZERO));
  const scale = exactWeights.reduce((largest, weight) => Math.max(largest, weight.scale), 0);
  const units = exactWeights.map((weight) => scaleUp(weight, scale));
  const weightSum = units.reduce((sum, weight) => sum + weight, 0n);
  if (weightSum === 0n) return weights.map(() => 0);
  const whole = BigInt(wholeShillings(total, "down"));
  const parts = units.map((weight) => (whole * weight) / weightSum);
  const remainders = units.map((weight, index) => whole * weight - parts[index] * weightSum);
  let left = whole - parts.reduce((sum, part) => sum + part, 0n);
  const byRemainder = units
    .map((_, index) => index)
    .sort((a, b) => (remainders[a] === remainders[b] ? tieOrder(a, b) : remainders[a] > remainders[b] ? -1 : 1));
  for (const index of byRemainder) {
    if (left === 0n) break;
    parts[index] += 1n;
    left -= 1n;
  }
  return parts.map(Number);
}
