// One group's line in "Vikundi vyote": its performance row on the report date and how far the cycle
// running then has got, and the order the lines are shown in.
import { performanceOfView, reportView, type PerformanceColumn, type PerformanceRow } from "./performanceReport";
import { shareOutState } from "./shareOutPayment";
import type { SnapshotRecords } from "./snapshotChanges";
import type { LedgerView } from "./types";

export interface GroupOverview {
  row: PerformanceRow;
  stage: string;
}

export const NO_CYCLE_STAGE = "Hakuna mzunguko";

/** Where the cycle shown stands, in the words the share-out and the closing use. */
export function cycleStage(view: LedgerView): string {
  const cycle = view.cycle;
  if (!cycle) return NO_CYCLE_STAGE;
  if (cycle.status === "closed") return "Umefungwa";
  switch (shareOutState(view, cycle.id).stage) {
    case "none":
      return "Unaendelea";
    case "draft":
      return "Mgao umehakikiwa";
    case "approved":
      return "Mgao umeidhinishwa";
    case "paid":
      return "Mgao umelipwa";
  }
}

/** The group's line, its view built once for both the row and the stage. */
export function groupOverview(records: SnapshotRecords, reportDate: string): GroupOverview {
  const view = reportView(records, reportDate);
  return { row: performanceOfView(view, records, reportDate), stage: cycleStage(view) };
}

export type SortDirection = "ascending" | "descending";
export type OverviewSortKey = PerformanceColumn | "stage";

/**
 * The lines ordered by one column: numbers by size, texts in Swahili order; a figure not filled in
 * comes last either way, and lines that tie keep the group name order.
 */
export function sortOverviews<Line extends GroupOverview>(lines: readonly Line[], key: OverviewSortKey, direction: SortDirection): Line[] {
  const valueOf = (line: Line) => (key === "stage" ? line.stage : line.row[key]);
  const sign = direction === "ascending" ? 1 : -1;
  const byName = (a: Line, b: Line) => String(a.row.group_name).localeCompare(String(b.row.group_name), "sw");
  return [...lines].sort((a, b) => {
    const first = valueOf(a);
    const second = valueOf(b);
    if (first === null || second === null) return first === second ? byName(a, b) : first === null ? 1 : -1;
    const order = typeof first === "number" && typeof second === "number" ? first - second : String(first).localeCompare(String(second), "sw");
    return order !== 0 ? sign * order : byName(a, b);
  });
}
