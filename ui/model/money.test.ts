import { describe, expect, it } from "vitest";
import { flatInterest, splitByLargestRemainder, sumShillings, wholeShillings } from "./money";

describe("flat interest", () => {
  it.each<[number | string, number | string, number]>([
    // Exact halves that binary floating point puts just below .5.
    [1500, 5.1, 77],
    [1000, 16.15, 162],
    [5500, 0.7, 39],
    [100000, 10, 10000],
    [200000, 10, 20000],
    [250000, 0, 0],
    [1, 50, 1],
    [3, 16.5, 0],
    [10001, 5, 500],
    [10010, 5, 501],
    [2000, 0.125, 3],
    ["1000", "16.15", 162],
    [" 1500 ", "5.1", 77],
    [1500, "5,1", 0],
    [1500, Number.NaN, 0],
    [0, 12.5, 0],
    // Beyond 2^53 in the product: still exact.
    [9_007_199_254_740_991, 12.34, 1_111_488_388_035_038],
    [5_000_000, 1e1, 500_000],
  ])("%s at %s %% is %d", (principal, rate, interest) => {
    expect(flatInterest(principal, rate)).toBe(interest);
  });
});

describe("whole shillings", () => {
  it.each<[number, "nearest" | "down", number]>([
    [2500.075, "nearest", 2500],
    [2500.5, "nearest", 2501],
    [12500.08, "nearest", 12500],
    [-1234.5, "nearest", -1234],
    [99.99, "down", 99],
    [-0.5, "down", -1],
    [42, "down", 42],
    [Number.POSITIVE_INFINITY, "nearest", 0],
  ])("%d rounded %s is %d", (amount, rounding, whole) => {
    expect(wholeShillings(amount, rounding)).toBe(whole);
  });

  it.each<[number[], "nearest" | "down", number]>([
    [[100, 250, -50], "nearest", 300],
    [[], "nearest", 0],
    // The floating-point sum is 0.9999999999999999.
    [[0.2, 0.7, 0.1], "down", 1],
    [[76.49, 0.01], "nearest", 77],
    [[10.4, 0.3], "down", 10],
  ])("sums %j rounded %s to %d", (amounts, rounding, sum) => {
    expect(sumShillings(amounts, rounding)).toBe(sum);
  });
});

describe("largest remainder split", () => {
  const byPosition = (a: number, b: number) => a - b;
  it.each<[number, number[], number[]]>([
    [100, [1, 1, 1], [34, 33, 33]],
    [7, [1, 1, 1, 1], [2, 2, 2, 1]],
    [10, [3, 0, 1], [8, 0, 2]],
    [1000, [1.5, 0.5], [750, 250]],
    [40000, [10, 30], [10000, 30000]],
    [101, [2, 1, 1], [51, 25, 25]],
    [0, [1, 2], [0, 0]],
    [5, [0, 0], [0, 0]],
    [5, [-3, 2], [0, 5]],
  ])("%d over %j gives %j", (total, weights, parts) => {
    const split = splitByLargestRemainder(total, weights, byPosition);
    expect(split).toEqual(parts);
    if (weights.some((weight) => weight > 0)) expect(split.reduce((sum, part) => sum + part, 0)).toBe(total);
  });

  it("hands equal remainders out in the order given", () => {
    expect(splitByLargestRemainder(100, [1, 1, 1], (a, b) => b - a)).toEqual([33, 33, 34]);
  });
});

describe("flat interest against the exact reckoning", () => {
  // Whole principals and two-decimal rates take a shortcut; it must agree with exact arithmetic.
  const exact = (principal: number, hundredths: number) => {
    const product = BigInt(principal) * BigInt(hundredths);
    return Number((2n * product + 10000n) / 20000n);
  };
  it.each([
    [0, 1],
    [1, 50],
    [19_999, 2_525],
    [123_456_789, 1_615],
    [450_359_962_737, 1_000],
    [9_999_999, 9_999],
  ])("%d at %d hundredths of a percent", (principal, hundredths) => {
    expect(flatInterest(principal, hundredths / 100)).toBe(exact(principal, hundredths));
  });
});
