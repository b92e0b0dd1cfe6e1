// Bringing a held snapshot up to date from the records written since it was read, instead of reading
// the whole workspace again. Only the tables a change touches get new lists; every other table keeps
// its list, so whatever was derived from it can be reused as it is.
import { readPayload, readText } from "./reading";
import type { DesktopUser } from "./types";

/** Where a group file's records stand: `seq` counts writes within one `epoch` (one per file). */
export interface DataVersion {
  epoch: string;
  seq: number;
}

/** A record written after a version: stored with its latest payload, or gone. */
export type RecordChange =
  | { table: string; id: string; payload: unknown }
  | { table: string; id: string; deleted: true };

/** The records written since a version; `full` when only a whole snapshot can bring the interface up to date. */
export type ChangesReply = { version: DataVersion; user?: DesktopUser | null } & (
  | { full: false; changes: RecordChange[] }
  | { full: true }
);

/** A snapshot's `records`: table name → payloads in creation order (a table without rows has no key). */
export type SnapshotRecords = Readonly<Record<string, readonly unknown[]>>;

function isDeletion(change: RecordChange): change is Extract<RecordChange, { deleted: true }> {
  return "deleted" in change && change.deleted === true;
}

/** The id a stored payload carries, or null when it carries none that can name its record. */
function idOf(row: unknown): string | null {
  const payload = readPayload(row);
  return payload === row && typeof payload.id === "string" ? payload.id : null;
}

// Position of each row of a table list by its id, kept beside the list it describes. A list is never
// changed once made, so its positions stay true; when a change makes the next list from it, they move
// on to that list, which saves reading a long table again after every write.
const positionsOfList = new WeakMap<readonly unknown[], Map<string, number>>();

/** Null when a row carries no id or shares one: such a list cannot be changed row by row. */
function positionsOf(rows: readonly unknown[]): Map<string, number> | null {
  const known = positionsOfList.get(rows);
  if (known) return known;
  const positions = new Map<string, number>();
  for (let position = 0; position < rows.length; position += 1) {
    const id = idOf(rows[position]);
    if (id === null || positions.has(id)) return null;
    positions.set(id, position);
  }
  positionsOfList.set(rows, positions);
  return positions;
}

/**
 * The table's rows after its changes, or null when where they go cannot be told for sure. A stored
 * record already held replaces its row in place (an update keeps a row's place); a new one goes at the
 * end, after the rows it was created after. The host lists records in the order they were last
 * written, which is the order they were created unless a new record was written again after a later
 * one was made; so the new records' creation times (`created_at`, which the host stamps on every row
 * it creates) must rise along the list. A held record whose creation time changed was made again and
 * belongs at the end. In either doubt the whole snapshot is read.
 */
function changedTable(rows: readonly unknown[], changes: readonly RecordChange[]): unknown[] | null {
  const positions = positionsOf(rows);
  if (!positions) return null;
  const replaced = new Map<number, unknown>();
  const removed = new Set<number>();
  const added = new Map<string, unknown>();
  for (const change of changes) {
    const held = positions.get(change.id);
    if (isDeletion(change)) {
      if (held !== undefined) removed.add(held);
      added.delete(change.id);
      continue;
    }
    if (idOf(change.payload) !== change.id) return null;
    if (held === undefined) {
      added.delete(change.id);
      added.set(change.id, change.payload);
      continue;
    }
    // Gone and made again inside this reply: it belongs after the rows made before it.
    if (removed.has(held)) return null;
    // A replacement may leave the creation time out; a different one means the record was made again.
    const before = readText(readPayload(rows[held]).created_at);
    const after = readText(readPayload(change.payload).created_at);
    if (before && after && before !== after) return null;
    replaced.set(held, change.payload);
  }
  let latest = "";
  for (const row of added.values()) {
    const createdAt = readText(readPayload(row).created_at);
    if (!createdAt || createdAt < latest) return null;
    latest = createdAt;
  }
  // One new list of the right length: a long table is copied once.
  const next = rows.concat([...added.values()]);
  for (const [position, row] of replaced) next[position] = row;
  if (removed.size > 0) return next.filter((_row, position) => !removed.has(position));
  // The positions move on to the new list, the old one no longer needing them.
  positionsOfList.delete(rows);
  let position = rows.length;
  for (const id of added.keys()) positions.set(id, position++);
  positionsOfList.set(next, positions);
  return next;
}

/**
 * `records` with `changes` applied, or null when the changes cannot be applied with certainty and a
 * whole snapshot must be read instead. Untouched tables keep their lists, and with no change at all
 * the same `records` comes back. A table left without rows loses its key, as in a snapshot.
 */
export function applyRecordChanges(records: SnapshotRecords, changes: readonly RecordChange[]): SnapshotRecords | null {
  if (changes.length === 0) return records;
  const byTable = new Map<string, RecordChange[]>();
  for (const change of changes) {
    const list = byTable.get(change.table);
    if (list) list.push(change);
    else byTable.set(change.table, [change]);
  }
  const next: Record<string, readonly unknown[]> = { ...records };
  for (const [table, tableChanges] of byTable) {
    const held = Object.hasOwn(records, table) && Array.isArray(records[table]) ? records[table] : [];
    const rows = changedTable(held, tableChanges);
    if (!rows) return null;
    if (rows.length > 0) next[table] = rows;
    else delete next[table];
  }
  return next;
}
