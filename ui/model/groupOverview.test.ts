import { describe, expect, it } from "vitest";
import { cycleStage, NO_CYCLE_STAGE, sortOverviews, type GroupOverview, type OverviewSortKey, type SortDirection } from "./groupOverview";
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
