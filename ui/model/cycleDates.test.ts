import { describe, expect, it } from "vitest";
import { cycleDateRefusal, dateOutsideCycle, dateOutsideCycleText } from "./cycleDates";

const year = { startsOn: "2026-01-01", endsOn: "2026-12-31" };

describe("dates within the cycle", () => {
  it.each<[string, { startsOn: string; endsOn: string } | null, string, boolean]>([
    ["the first day", year, "2026-01-01", false],
    ["the last day", year, "2026-12-31", false],
    ["the day before the start", year, "2025-12-31", true],
    ["the day after the end", year, "2027-01-01", true],
    ["an empty date (today is used)", year, "", false],
    ["a cycle without an end", { startsOn: "2026-01-01", endsOn: "" }, "2030-06-01", false],
    ["a cycle without an end, before its start", { startsOn: "2026-01-01", endsOn: "" }, "2025-06-01", true],
    ["a cycle without a start", { startsOn: "", endsOn: "2026-12-31" }, "2001-01-01", false],
    ["no cycle", null, "1999-01-01", false],
  ])("%s", (_case, cycle, date, outside) => {
    expect(dateOutsideCycle(cycle, date)).toBe(outside);
    expect(cycleDateRefusal(cycle, date) !== "").toBe(outside);
  });

  it("names the dates a cycle allows", () => {
    expect(dateOutsideCycleText(year)).toBe("Tarehe iwe ndani ya mzunguko: kuanzia 01 Jan 2026 hadi 31 Des 2026.");
    expect(dateOutsideCycleText({ startsOn: "2026-01-01", endsOn: "" })).toBe(
      "Tarehe isiwe kabla ya mzunguko kuanza (01 Jan 2026).",
    );
    expect(cycleDateRefusal(year, "2025-12-31")).toBe(dateOutsideCycleText(year));
  });
});
