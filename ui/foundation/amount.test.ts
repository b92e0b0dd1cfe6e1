import { describe, expect, it } from "vitest";
import { amountValidityMessage, formatAmount, readAmount } from "./amount";

describe("readAmount", () => {
  it.each<[unknown, number | null]>([
    [undefined, null],
    [null, null],
    ["", null],
    ["abc", null],
    ["1,250", 1250],
    ["-300", 300],
    ["12.5", 125],
    [" 4 000 TZS", 4000],
    [1234.5, 1235],
    [-20, 0],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    [0, 0],
  ])("reads %j as %j", (value, expected) => {
    expect(readAmount(value)).toBe(expected);
  });
});

describe("formatAmount", () => {
  it("groups with commas and shows nothing for no amount", () => {
    expect(formatAmount(1250000)).toBe("1,250,000");
    expect(formatAmount(0)).toBe("0");
    expect(formatAmount(null)).toBe("");
  });
});

describe("amountValidityMessage", () => {
  it.each<[number | null, { min: number; max?: number; required?: boolean }, string]>([
    [null, { min: 0, required: true }, "Weka kiasi."],
    [null, { min: 1000 }, ""],
    [500, { min: 1000 }, "Kiasi kiwe angalau 1,000."],
    [60000, { min: 0, max: 50000 }, "Kiasi kisizidi 50,000."],
    [50000, { min: 1000, max: 50000, required: true }, ""],
    [0, { min: 0, required: true }, ""],
  ])("amount %j with %j gives %j", (amount, limits, message) => {
    expect(amountValidityMessage(amount, limits)).toBe(message);
  });
});
