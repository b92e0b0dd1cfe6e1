import { describe, expect, it } from "vitest";
import {
  auditActionLabel,
  auditEntityLabel,
  cycleStatusLabel,
  formatCount,
  formatDate,
  formatInstantDate,
  formatMoney,
  formatMoneyOrDash,
  formatPercent,
  makeReference,
  organizationStatusLabel,
  personInitials,
  roleLabel,
  settingsRoleLabel,
  statusLabel,
  statusTone,
  todayIso,
} from "./format";

describe("formatMoney", () => {
  it.each<[number, string]>([
    [1500, "TZS 1,500"],
    [0, "TZS 0"],
    [1234.5, "TZS 1,235"],
    [-1234.5, "TZS -1,234"],
    [-0.4, "TZS 0"],
    [1234567.49, "TZS 1,234,567"],
    [-2500000, "TZS -2,500,000"],
  ])("%d → %s", (amount, text) => {
    expect(formatMoney(amount)).toBe(text);
  });
});

describe("formatMoneyOrDash", () => {
  it.each<[number, string]>([
    [0, "—"],
    [-10, "—"],
    [1500.25, "TZS 1,500.25"],
    [1234567, "TZS 1,234,567"],
    [0.1234, "TZS 0.123"],
  ])("%d → %s", (amount, text) => {
    expect(formatMoneyOrDash(amount)).toBe(text);
  });
});

describe("formatCount and formatPercent", () => {
  it.each<[number, string]>([
    [0, "0"],
    [12345, "12,345"],
    [1999.6, "2,000"],
  ])("count %d → %s", (value, text) => {
    expect(formatCount(value)).toBe(text);
  });

  it("shows a rate as stored", () => {
    expect(formatPercent(12.5)).toBe("12.5%");
  });
});

describe("formatDate", () => {
  it.each<[string | null | undefined, string]>([
    ["2026-08-02", "02 Ago 2026"],
    ["2026-01-15", "15 Jan 2026"],
    ["2026-03-09", "09 Mac 2026"],
    ["2026-05-31", "31 Mei 2026"],
    ["2026-10-01", "01 Okt 2026"],
    ["2024-12-25", "25 Des 2024"],
    ["2024-02-29", "29 Feb 2024"],
    ["2026-08-02T23:59:59.000Z", "02 Ago 2026"],
    ["2026-08-02T00:30:00+03:00", "02 Ago 2026"],
    ["", "—"],
    [null, "—"],
    [undefined, "—"],
    ["jana", "—"],
    ["2026-13-01", "—"],
    ["2026-02-30", "—"],
    ["2026-8-2", "—"],
  ])("%j → %s", (value, text) => {
    expect(formatDate(value)).toBe(text);
  });
});

describe("formatInstantDate", () => {
  it("gives the local calendar date of an instant", () => {
    const instant = new Date(2026, 7, 2, 23, 30);
    expect(formatInstantDate(instant.toISOString())).toBe("02 Ago 2026");
  });

  it.each(["", "sio tarehe", null])("gives — for %j", (value) => {
    expect(formatInstantDate(value)).toBe("—");
  });
});

describe("todayIso", () => {
  it("is the UTC date", () => {
    expect(todayIso(new Date("2026-08-02T23:30:00-03:00"))).toBe("2026-08-03");
  });
});

describe("makeReference", () => {
  it("joins the prefix, the last eight clock digits and two random digits", () => {
    expect(makeReference("MKP", 1_785_312_345_678, () => 0)).toBe("MKP-1234567810");
    expect(makeReference("HSA", 1_700_000_123_456, () => 0.999999)).toBe("HSA-0012345699");
  });

  it("keeps the prefix of a social-fund repayment and ten digits", () => {
    expect(makeReference("MRJ-J")).toMatch(/^MRJ-J-\d{10}$/);
  });
});

describe("personInitials", () => {
  it.each<[string | null, string]>([
    ["Asha Mussa", "AM"],
    ["  amina   juma  hassan ", "AJ"],
    ["zuberi", "Z"],
    ["", "FE"],
    ["   ", "FE"],
    [null, "FE"],
  ])("%j → %s", (name, initials) => {
    expect(personInitials(name)).toBe(initials);
  });
});

describe("label tables", () => {
  it.each<[string, string, string]>([
    ["active", "Hai", "success"],
    ["partial", "Imelipwa sehemu", "warning"],
    ["written_off", "Imefutwa kwenye vitabu", "neutral"],
    ["repaid", "Imerejeshwa", "neutral"],
    ["posted", "Imewekwa", "success"],
    ["closed", "closed", "neutral"],
    ["constructor", "constructor", "neutral"],
  ])("status %s → %s, %s", (status, label, tone) => {
    expect(statusLabel(status)).toBe(label);
    expect(statusTone(status)).toBe(tone);
  });

  it.each<[(key: string) => string, string, string]>([
    [cycleStatusLabel, "closing", "Inafungwa"],
    [cycleStatusLabel, "archived", "archived"],
    [organizationStatusLabel, "suspended", "Imesimamishwa"],
    [organizationStatusLabel, "dormant", "dormant"],
    [roleLabel, "admin", "Msimamizi wa kikundi"],
    [roleLabel, "social_committee", "Kamati ya starehe"],
    [roleLabel, "guest", "guest"],
    [settingsRoleLabel, "platform_support", "Msaada wa mfumo"],
    [settingsRoleLabel, "admin", "admin"],
    [auditActionLabel, "share_out.verified", "Hakikisho la mgao limeendeshwa"],
    [auditActionLabel, "member.deleted", "Shughuli ya kikundi imehifadhiwa"],
    [auditEntityLabel, "share_out_cycle", "Mgao wa mzunguko"],
    [auditEntityLabel, "share_out_cycles", "Mgao wa mzunguko"],
    [auditEntityLabel, "toString", "Rekodi ya kikundi"],
  ])("%o(%s) → %s", (label, key, text) => {
    expect(label(key)).toBe(text);
  });
});
