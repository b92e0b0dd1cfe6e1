import { describe, expect, it } from "vitest";
import {
  beforeDisbursementText,
  beforeJoiningText,
  CYCLE_END_BEFORE_START_TEXT,
  cycleDateRefusal,
  cycleSpanRefusal,
  cyclesOverlapText,
  dateOutsideCycle,
  dateOutsideCycleText,
  entryDateRefusal,
  futureDateText,
  type EntryDateBounds,
} from "./cycleDates";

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

describe("the date of an entry", () => {
  const cycle = { startsOn: "2026-09-01", endsOn: "2027-08-31" };
  const today = "2026-10-10";
  it.each<[string, string, Partial<EntryDateBounds>, string]>([
    ["today, within the cycle", today, {}, ""],
    ["tomorrow", "2026-10-11", {}, futureDateText(today)],
    ["before the cycle, before she joined", "2026-08-01", { joinedOn: "2026-09-15" }, dateOutsideCycleText(cycle)],
    ["in the cycle, before she joined", "2026-09-10", { joinedOn: "2026-09-15" }, beforeJoiningText("2026-09-15")],
    ["the day she joined", "2026-09-15", { joinedOn: "2026-09-15" }, ""],
    ["a repayment before its loan was paid out", "2026-10-01", { disbursedOn: "2026-10-05" }, beforeDisbursementText("2026-10-05")],
    ["a repayment the day its loan was paid out", "2026-10-05", { disbursedOn: "2026-10-05" }, ""],
    ["a member without a joining date", "2026-09-02", { joinedOn: "" }, ""],
    ["no cycle, in the past", "2001-01-01", { cycle: null }, ""],
    ["an empty date (today is used)", "", {}, ""],
  ])("%s", (_case, date, bounds, refusal) => {
    expect(entryDateRefusal(date, { cycle, today, ...bounds })).toBe(refusal);
  });

  it("names the days", () => {
    expect(futureDateText("2026-10-10")).toBe("Tarehe isiwe baada ya leo (10 Okt 2026).");
    expect(beforeJoiningText("2026-09-15")).toBe("Tarehe isiwe kabla ya mwanachama kujiunga (15 Sep 2026).");
    expect(beforeDisbursementText("2026-10-05")).toBe("Marejesho yasiwe kabla ya mkopo kutolewa (05 Okt 2026).");
  });
});

describe("the dates of a cycle", () => {
  const first = { name: "Mzunguko 2025", startsOn: "2025-09-01", endsOn: "2026-08-31" };
  const open = { name: "Mzunguko wazi", startsOn: "2028-01-01", endsOn: "" };
  it.each<[string, { startsOn: string; endsOn: string }, { refusal: string; field: string } | null]>([
    ["the next year", { startsOn: "2026-09-01", endsOn: "2027-08-31" }, null],
    ["ending before it starts", { startsOn: "2026-09-01", endsOn: "2026-08-01" }, { refusal: CYCLE_END_BEFORE_START_TEXT, field: "ends_on" }],
    ["ending the day it starts", { startsOn: "2026-09-01", endsOn: "2026-09-01" }, { refusal: CYCLE_END_BEFORE_START_TEXT, field: "ends_on" }],
    ["starting on the other's last day", { startsOn: "2026-08-31", endsOn: "2027-08-31" }, { refusal: cyclesOverlapText(first), field: "starts_on" }],
    ["lying wholly inside the other", { startsOn: "2025-10-01", endsOn: "2025-11-01" }, { refusal: cyclesOverlapText(first), field: "starts_on" }],
    ["reaching into a cycle that runs on", { startsOn: "2027-09-01", endsOn: "2028-02-01" }, { refusal: cyclesOverlapText(open), field: "starts_on" }],
    ["without an end, after the open one starts", { startsOn: "2029-01-01", endsOn: "" }, { refusal: cyclesOverlapText(open), field: "starts_on" }],
    ["ending the day before the open one", { startsOn: "2027-09-01", endsOn: "2027-12-31" }, null],
  ])("%s", (_case, span, refusal) => {
    expect(cycleSpanRefusal(span, [first, open])).toEqual(refusal);
  });

  it("names the cycle it overlaps", () => {
    expect(cyclesOverlapText(first)).toBe("Tarehe hizi zinaingiliana na mzunguko “Mzunguko 2025” (01 Sep 2025 hadi 31 Ago 2026).");
    expect(cyclesOverlapText(open)).toBe("Tarehe hizi zinaingiliana na mzunguko “Mzunguko wazi” (01 Jan 2028 hadi sasa).");
  });
});
