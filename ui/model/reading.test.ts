import { describe, expect, it } from "vitest";
import { readFlag, readNumber, readPayload, readText, sumAmountsBy } from "./reading";

describe("number reading", () => {
  it.each<[unknown, number]>([
    [1500, 1500],
    [-2.5, -2.5],
    ["1500", 1500],
    ["  -12.5e2 ", -1250],
    ["+.5", 0.5],
    ["7.", 7],
    ["", 0],
    ["   ", 0],
    ["12abc", 0],
    ["1,500", 0],
    ["0x10", 0],
    ["Infinity", 0],
    ["1e999", 0],
    [true, 1],
    [false, 0],
    [null, 0],
    [undefined, 0],
    [{ amount: 5 }, 0],
    [[5], 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
  ])("reads %j as %d", (value, expected) => {
    expect(readNumber(value)).toBe(expected);
  });
});

describe("text reading", () => {
  it.each<[unknown, string]>([
    ["Asha", "Asha"],
    ["", ""],
    [42, ""],
    [null, ""],
    [undefined, ""],
    [{ name: "x" }, ""],
    [true, ""],
  ])("reads %j as %j", (value, expected) => {
    expect(readText(value)).toBe(expected);
  });
});

describe("flag reading", () => {
  it.each<[unknown, boolean, boolean]>([
    [true, true, true],
    [false, true, false],
    [undefined, true, true],
    [null, true, true],
    ["false", true, true],
    [0, true, true],
    [undefined, false, false],
  ])("reads %j with default %s as %s", (value, fallback, expected) => {
    expect(readFlag(value, fallback)).toBe(expected);
  });
});

describe("payload reading", () => {
  it.each<[unknown]>([[null], [42], ["row"], [[1, 2]], [undefined]])("reads %j as an object without fields", (value) => {
    expect(readPayload(value)).toEqual({});
  });

  it("passes an object through", () => {
    const row = { id: "a" };
    expect(readPayload(row)).toBe(row);
  });
});

describe("sums per key", () => {
  it("adds the amounts of rows that are not reversed and skips rows without a key", () => {
    const rows = [
      { key: "a", amount: 1000 },
      { key: "b", amount: "250" },
      { key: "a", amount: 500, status: "posted" },
      { key: "a", amount: 9000, status: "reversed" },
      { key: "", amount: 70 },
      { amount: 30 },
    ];
    const sums = sumAmountsBy(rows, (row) => (row.key === undefined ? null : readText(row.key)));
    expect([...sums]).toEqual([
      ["a", 1500],
      ["b", 250],
      ["", 70],
    ]);
  });
});
