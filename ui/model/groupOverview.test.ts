import { describe, expect, it } from "vitest";
import {
  currentRecordsCover,
  cycleStage,
  NO_CYCLE_STAGE,
  readGroupLines,
  sortOverviews,
  type GroupOverview,
  type GroupReading,
  type OverviewSortKey,
  type SortDirection,
} from "./groupOverview";
import { PERFORMANCE_COLUMNS, type PerformanceRow } from "./performanceReport";
import { testView } from "./testing/testView";

function line(name: string, stage: string, figures: Partial<PerformanceRow>): GroupOverview {
  const row = Object.fromEntries(PERFORMANCE_COLUMNS.map((column) => [column, null])) as PerformanceRow;
  return { stage, row: { ...row, group_name: name, ...figures } };
}

const LINES = [
  line("Upendo", "Unaendelea", { members_now: 25, portfolio_at_risk: 0.125 }),
  line("Amani", "Mgao umelipwa", { members_now: 18, portfolio_at_risk: null }),
  line("Bidii", "Umefungwa", { members_now: 25, portfolio_at_risk: 0 }),
  line("Ushindi", "Unaendelea", { members_now: 30, portfolio_at_risk: 0.5 }),
];

describe("the order of the groups' lines", () => {
  it.each<[OverviewSortKey, SortDirection, string[]]>([
    ["group_name", "ascending", ["Amani", "Bidii", "Upendo", "Ushindi"]],
    ["group_name", "descending", ["Ushindi", "Upendo", "Bidii", "Amani"]],
    // Ties keep the name order whichever way the column runs.
    ["members_now", "ascending", ["Amani", "Bidii", "Upendo", "Ushindi"]],
    ["members_now", "descending", ["Ushindi", "Bidii", "Upendo", "Amani"]],
    // A figure not filled in comes last both ways.
    ["portfolio_at_risk", "ascending", ["Bidii", "Upendo", "Ushindi", "Amani"]],
    ["portfolio_at_risk", "descending", ["Ushindi", "Upendo", "Bidii", "Amani"]],
    ["stage", "ascending", ["Amani", "Bidii", "Upendo", "Ushindi"]],
  ])("by %s, %s", (key, direction, names) => {
    expect(sortOverviews(LINES, key, direction).map((sorted) => sorted.row.group_name)).toEqual(names);
  });
});

describe("the stage of the cycle shown", () => {
  const shareOut = (status: string) => ({
    share_out_cycles: [{ id: "so1", cycle_id: "c1", status, distributable_surplus: 0, eligible_shares: 0, shortfall: 0 }],
  });
  it.each<[string, Parameters<typeof testView>[0], string]>([
    ["no cycle", { withCycle: false }, NO_CYCLE_STAGE],
    ["a cycle without a share-out", {}, "Unaendelea"],
    ["a checked share-out", { records: shareOut("draft") }, "Mgao umehakikiwa"],
    ["an approved share-out", { records: shareOut("approved") }, "Mgao umeidhinishwa"],
    ["a paid share-out", { records: shareOut("paid") }, "Mgao umelipwa"],
  ])("%s", (_, options, stage) => {
    expect(cycleStage(testView(options))).toBe(stage);
  });

  it("a closed cycle", () => {
    const view = testView();
    expect(cycleStage({ ...view, cycle: { ...view.cycle!, status: "closed" } })).toBe("Umefungwa");
  });
});

describe("which records a group's line is read from", () => {
  const cycles = [
    { id: "c0", status: "closed", starts_on: "2025-01-06" },
    { id: "c1", status: "active", starts_on: "2026-01-05" },
  ];
  const scoped = { records: { cycles, organizations: [{ id: "o1", name: "Upendo" }] }, everyCycle: false };
  it.each<[string, { records: Record<string, unknown[]>; everyCycle: boolean }, string, boolean]>([
    ["nothing was left out", { ...scoped, everyCycle: true }, "2025-06-30", true],
    ["the date falls in the open cycle", scoped, "2026-06-30", true],
    ["the open cycle's first day", scoped, "2026-01-05", true],
    ["the date falls in a closed cycle", scoped, "2025-06-30", false],
    ["no cycle is open", { records: { cycles: [cycles[0]] }, everyCycle: false }, "2026-06-30", false],
  ])("%s", (_, group, date, covers) => {
    expect(currentRecordsCover(group, date)).toBe(covers);
  });

  it("reads every cycle only when the current one's records do not cover the date", async () => {
    const asked: string[] = [];
    const read = async (workspaceId: string, scope: "current" | "every") => {
      asked.push(`${workspaceId} ${scope}`);
      if (workspaceId === "broken") throw new Error("Kikundi hiki hakina msimamizi anayeweza kuingia.");
      return scope === "current" ? scoped : { ...scoped, everyCycle: true };
    };
    const lines: GroupReading[] = [];
    await readGroupLines(["w1", "broken", "w2"], read, "2025-06-30", (reading) => lines.push(reading) > 0);
    expect(asked).toEqual(["w1 current", "w1 every", "broken current", "w2 current", "w2 every"]);
    expect(lines.map((line) => line.workspaceId)).toEqual(["w1", "broken", "w2"]);
    expect("overview" in lines[0] && lines[0].overview.row.report_date).toBe("2025-06-30");
    expect("failure" in lines[1] && String(lines[1].failure)).toContain("hakina msimamizi");

    asked.length = 0;
    await readGroupLines(["w1", "w2"], read, "2026-06-30", () => false);
    // Stopped after the first line; the second group had already been asked for.
    expect(asked).toEqual(["w1 current", "w2 current"]);
  });
});
