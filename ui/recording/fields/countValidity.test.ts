import { describe, expect, it } from "vitest";
import { countIsValid } from "./countValidity";

describe("count validity", () => {
  it.each([
    ["3", true],
    ["1", true],
    ["5", true],
    ["0", false],
    ["6", false],
    ["2.5", false],
    ["", false],
  ])("a required count of 1 to 5 given %j is valid: %s", (text, valid) => {
    expect(countIsValid(text, { min: 1, max: 5, required: true })).toBe(valid);
  });

  it("accepts an empty optional field", () => {
    expect(countIsValid(" ", { min: 0, max: 5 })).toBe(true);
  });
});
