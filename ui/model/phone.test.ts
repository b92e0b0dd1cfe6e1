import { describe, expect, it } from "vitest";
import { PHONE_REFUSAL_TEXT, phoneRefusal } from "./phone";

describe("Tanzanian phone numbers", () => {
  it.each([
    ["a local mobile number", "0712345678", ""],
    ["grouped with spaces", "0712 345 678", ""],
    ["with +255", "+255 712 345 678", ""],
    ["with 255 and hyphens", "255-754-123-456", ""],
    ["a Dar es Salaam landline", "022 212 3456", ""],
    ["nothing typed", "  ", ""],
    ["letters", "07abc", PHONE_REFUSAL_TEXT],
    ["a digit short", "071234567", PHONE_REFUSAL_TEXT],
    ["a digit too many", "07123456789", PHONE_REFUSAL_TEXT],
    ["+255 followed by the local 0", "+2550712345678", PHONE_REFUSAL_TEXT],
    ["another country's code", "+254712345678", PHONE_REFUSAL_TEXT],
  ])("%s", (_case, typed, refusal) => {
    expect(phoneRefusal(typed)).toBe(refusal);
  });
});
