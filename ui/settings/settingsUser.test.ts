import { describe, expect, it } from "vitest";
import type { DesktopUser } from "../model/types";
import { canEditSettings, userContactLine } from "./settingsUser";

function user(fields: Partial<DesktopUser>): DesktopUser {
  return { id: "u-1", displayName: "Umoja", email: "", phone: "", role: "chairperson", ...fields };
}

describe("chairperson gate", () => {
  it.each([
    ["chairperson", true],
    ["treasurer", false],
    ["member", false],
    ["Chairperson", false],
    [" chairperson", false],
    ["", false],
  ])("role %j may edit: %s", (role, allowed) => {
    expect(canEditSettings(user({ role }))).toBe(allowed);
  });

  it("nobody signed in may not edit", () => {
    expect(canEditSettings(null)).toBe(false);
    expect(canEditSettings(undefined)).toBe(false);
  });
});

describe("roles section line", () => {
  it.each([
    [{ email: "a@b.tz", phone: "0712" }, "a@b.tz · Mwenyekiti"],
    [{ phone: "0712" }, "0712 · Mwenyekiti"],
    [{}, "Mawasiliano hayajawekwa · Mwenyekiti"],
    [{ role: "welfare_committee" }, "Mawasiliano hayajawekwa · welfare_committee"],
  ])("contact of %j", (fields, line) => {
    expect(userContactLine(user(fields))).toBe(line);
  });
});
