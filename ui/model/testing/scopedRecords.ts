// The records the host answers when asked for the current cycle only: the workspace's records less the
// rows of closed cycles that no open cycle lists in `carried_records`. Stands in for the host in the
// model's tests, so it follows the host's rule word for word and knows nothing of the ledger beyond
// which tables name their cycle.
import { CYCLE_KEYED as CYCLE_KEY_LIST } from "../cycleScope";
import type { SnapshotRecords } from "../snapshotChanges";

type Row = Record<string, unknown>;

const CYCLE_KEYED: ReadonlySet<string> = new Set(CYCLE_KEY_LIST);

export interface ScopedRecords {
  records: Record<string, unknown[]>;
  /** Nothing was left out. */
  everyCycle: boolean;
}

const isObject = (value: unknown): value is Row => typeof value === "object" && value !== null && !Array.isArray(value);

/** The object of arrays of strings a closing writes, or null when the field is anything else. */
function wellFormedList(value: unknown): Record<string, string[]> | null {
  if (!isObject(value)) return null;
  for (const ids of Object.values(value)) {
    if (!Array.isArray(ids) || !ids.every((id) => typeof id === "string")) return null;
  }
  return value as Record<string, string[]>;
}

const pair = (table: string, id: unknown) => `${table}\u0000${String(id)}`;

export function scopedRecords(all: SnapshotRecords): ScopedRecords {
  const rowsOf = (table: string) => (all[table] ?? []) as Row[];
  const closed = new Set<unknown>();
  const lists: (Record<string, string[]> | null)[] = [];
  for (const cycle of rowsOf("cycles")) {
    if (cycle.status === "closed") closed.add(cycle.id);
    else lists.push(wellFormedList(cycle.carried_records));
  }
  const whole = { records: Object.fromEntries(Object.entries(all).map(([table, rows]) => [table, [...rows]])), everyCycle: true };
  if (closed.size === 0 || lists.length === 0 || lists.some((list) => list === null)) return whole;

  const carried = new Set<string>();
  for (const list of lists) for (const [table, ids] of Object.entries(list!)) for (const id of ids) carried.add(pair(table, id));
  const cycleOfRow = (table: string) => new Map(rowsOf(table).map((row) => [row.id, row.cycle_id]));
  const meetingCycles = cycleOfRow("meetings");
  const shareOutCycles = cycleOfRow("share_out_cycles");
  const inClosedCycle = (cycleId: unknown) => typeof cycleId === "string" && closed.has(cycleId);

  const leftOut = (table: string, row: Row): boolean => {
    if (CYCLE_KEYED.has(table)) return inClosedCycle(row.cycle_id) && !carried.has(pair(table, row.id));
    if (table === "meeting_attendance") return meetingCycles.has(row.meeting_id) && inClosedCycle(meetingCycles.get(row.meeting_id));
    if (table === "share_out_lines") {
      return shareOutCycles.has(row.share_out_cycle_id) && inClosedCycle(shareOutCycles.get(row.share_out_cycle_id));
    }
    return false;
  };
  const records: Record<string, unknown[]> = {};
  let everyCycle = true;
  for (const [table, rows] of Object.entries(all)) {
    const kept = (rows as Row[]).filter((row) => !leftOut(table, row));
    if (kept.length < rows.length) everyCycle = false;
    if (kept.length > 0) records[table] = kept;
  }
  return { records, everyCycle };
}
