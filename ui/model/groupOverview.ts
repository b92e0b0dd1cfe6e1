// One group's line in "Vikundi vyote": its performance row on the report date and how far the cycle
// running then has got, and the order the lines are shown in.
import { performanceOfView, reportView, type PerformanceColumn, type PerformanceRow } from "./performanceReport";
import { readPayload, readText } from "./reading";
import { shareOutStage } from "./shareOutPayment";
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
  switch (shareOutStage(view, cycle.id)) {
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

/** A group's records as the host sends them: the current cycle's ("current") or every cycle's. */
export interface GroupRecords {
  records: SnapshotRecords;
  /** False when rows of closed cycles were left out. */
  everyCycle: boolean;
}
export type ReadGroupRecords = (workspaceId: string, scope: "current" | "every") => Promise<GroupRecords>;

/**
 * Whether the current cycle's records hold all the report reads on `reportDate`: they do when nothing
 * was left out, or when the date falls in the cycle now open, whose view they are made for.
 */
export function currentRecordsCover(group: GroupRecords, reportDate: string): boolean {
  if (group.everyCycle) return true;
  const open = (group.records.cycles ?? []).map(readPayload).filter((cycle) => readText(cycle.status) !== "closed");
  return open.length > 0 && open.every((cycle) => readText(cycle.starts_on) <= reportDate);
}

/** A group's records for the report on `reportDate`: its current cycle's, and every cycle's only when the date needs them. */
export async function readGroupRecords(read: ReadGroupRecords, workspaceId: string, reportDate: string): Promise<GroupRecords> {
  const current = await read(workspaceId, "current");
  return currentRecordsCover(current, reportDate) ? current : read(workspaceId, "every");
}

/** What reading one group gave: its line, or why it could not be read. */
export type GroupReading = { workspaceId: string; overview: GroupOverview } | { workspaceId: string; failure: unknown };

/**
 * Every group's line in turn, each handed to `onReading` as soon as it is ready; `onReading` answers
 * false to stop. The next group's records are already asked for while a line is computed, so the
 * host's reading and the line's computing overlap.
 */
export async function readGroupLines(
  workspaceIds: readonly string[],
  read: ReadGroupRecords,
  reportDate: string,
  onReading: (reading: GroupReading) => boolean,
): Promise<void> {
  const ask = (index: number) =>
    readGroupRecords(read, workspaceIds[index], reportDate).then(
      (group) => ({ group }),
      (failure: unknown) => ({ failure }),
    );
  let next = workspaceIds.length > 0 ? ask(0) : null;
  for (let index = 0; next; index += 1) {
    const asked = await next;
    next = index + 1 < workspaceIds.length ? ask(index + 1) : null;
    const workspaceId = workspaceIds[index];
    let reading: GroupReading;
    try {
      reading = "group" in asked ? { workspaceId, overview: groupOverview(asked.group.records, reportDate) } : { workspaceId, failure: asked.failure };
    } catch (failure) {
      reading = { workspaceId, failure };
    }
    if (!onReading(reading)) return;
  }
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
