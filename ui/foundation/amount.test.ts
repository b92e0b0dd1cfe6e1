import { describe, expect, it } from "vitest";
import {
  AMOUNT_CHARACTERS_TEXT,
  AMOUNT_FRACTION_TEXT,
  AMOUNT_NEGATIVE_TEXT,
  AMOUNT_TOO_LARGE_TEXT,
  amountValidityMessage,
  formatAmount,
  readAmount,
} from "./amount";

describe("readAmount", () => {
  it.each<[unknown, number | null]>([
    [undefined, null],
    [null, null],
    ["", null],
    ["   ", null],
    ["1,250", 1250],
    ["1,250,0", 12500],
    [" 4 000 TZS", 4000],
    ["TZS 27,000", 27000],
    ["Tsh. 5 000", 5000],
    ["4\u00a0000", 4000],
    ["27000.00", 27000],
    ["27,000.", 27000],
    ["0", 0],
    [1234.5, 1235],
    [-20, 0],
    [Number.NaN, null],
    [Number.POSITIVE_INFINITY, null],
    [0, 0],
  ])("reads %j as %j", (value, expected) => {
    expect(readAmount(value)).toEqual({ amount: expected, refusal: "" });
  });

  it.each<[string, string]>([
    ["-27000", AMOUNT_NEGATIVE_TEXT],
    ["27000-", AMOUNT_NEGATIVE_TEXT],
    ["TZS -5,000", AMOUNT_NEGATIVE_TEXT],
    ["\u22125000", AMOUNT_NEGATIVE_TEXT],
    ["12.5", AMOUNT_FRACTION_TEXT],
    ["27,000.50", AMOUNT_FRACTION_TEXT],
    ["5.000", AMOUNT_CHARACTERS_TEXT],
    ["abc", AMOUNT_CHARACTERS_TEXT],
    ["5o00", AMOUNT_CHARACTERS_TEXT],
    ["+5000", AMOUNT_CHARACTERS_TEXT],
    ["5000 USD", AMOUNT_CHARACTERS_TEXT],
    ["TZSX 5000", AMOUNT_CHARACTERS_TEXT],
    ["1e5", AMOUNT_CHARACTERS_TEXT],
    ["99999999999999999999", AMOUNT_TOO_LARGE_TEXT],
  ])("refuses %j instead of reading another number from it", (text, refusal) => {
    expect(readAmount(text)).toEqual({ amount: null, refusal });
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
