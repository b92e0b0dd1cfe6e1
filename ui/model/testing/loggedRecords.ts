// A workspace's records kept in memory with the host's change log: every write stamps the record with
// the next sequence number, a removed record leaves a deletion behind, and the snapshot lists each
// table in creation order as the host does. Tests read full snapshots and change replies from it.
import type { ChangesReply, DataVersion, RecordChange } from "../snapshotChanges";

type Row = Record<string, unknown>;

interface StoredRecord {
  table: string;
  id: string;
  payload: unknown;
  /** The creation time the host keeps beside the payload, and the storage order of equal times. */
  created: string;
  storedAt: number;
}

export interface LoggedSnapshot {
  workspaceId: string;
  workspaceName: string;
  user: { id: string; displayName: string; email: string; phone: string; role: string };
  records: Record<string, unknown[]>;
  version: DataVersion;
}

const key = (table: string, id: string) => `${table}\u0000${id}`;

export class LoggedRecords {
  private readonly stored = new Map<string, StoredRecord>();
  /** Per record written, its latest sequence number and whether it is gone. */
  private readonly log = new Map<string, { table: string; id: string; seq: number; deleted: boolean }>();
  private epoch = "epoch-1";
  private seq = 0;
  private tick = 0;
  private storage = 0;
  private restores = 0;

  constructor(private readonly workspaceName = "Kikundi cha Upendo") {}

  /** A host timestamp that rises with every call, as the clock does between two writes. */
  now(): string {
    this.tick += 1;
    return `2026-08-02T10:${String(Math.floor(this.tick / 1_000_000) % 60).padStart(2, "0")}:00.${String(this.tick % 1_000_000).padStart(6, "0")}+00:00`;
  }

  private logWrite(table: string, id: string, deleted: boolean): void {
    this.seq += 1;
    this.log.delete(key(table, id));
    this.log.set(key(table, id), { table, id, seq: this.seq, deleted });
  }

  /** A new record, stamped with `created_at` unless the payload has one; returns its id. */
  insert(table: string, payload: Row): string {
    const id = typeof payload.id === "string" ? payload.id : `${table}-${this.storage + 1}`;
    if (this.stored.has(key(table, id))) throw new Error(`${table} ${id} is already stored`);
    const row = { ...payload, id, created_at: payload.created_at ?? this.now() };
    this.stored.set(key(table, id), { table, id, payload: row, created: this.now(), storedAt: (this.storage += 1) });
    this.logWrite(table, id, false);
    return id;
  }

  /** Sets the fields on every record of the table that `matches`. */
  update(table: string, fields: Row, matches: (row: Row) => boolean): void {
    for (const record of this.stored.values()) {
      if (record.table !== table || !matches(record.payload as Row)) continue;
      record.payload = { ...(record.payload as Row), ...fields };
      this.logWrite(table, record.id, false);
    }
  }

  /** Replaces the stored record with that id by the payload as given, or stores it as new. */
  upsert(table: string, payload: Row & { id: string }): void {
    const record = this.stored.get(key(table, payload.id));
    if (!record) {
      this.insert(table, payload);
      return;
    }
    record.payload = { ...payload };
    this.logWrite(table, payload.id, false);
  }

  remove(table: string, id: string): void {
    if (!this.stored.delete(key(table, id))) return;
    this.logWrite(table, id, true);
  }

  /** The records of a table as stored now. */
  rows(table: string): Row[] {
    return this.ordered()
      .filter((record) => record.table === table)
      .map((record) => record.payload as Row);
  }

  /** A copy of the file put back: the same records under a new epoch, so held versions go stale. */
  restore(): void {
    this.restores += 1;
    this.epoch = `epoch-restored-${this.restores}`;
  }

  version(): DataVersion {
    return { epoch: this.epoch, seq: this.seq };
  }

  private ordered(): StoredRecord[] {
    return [...this.stored.values()].sort((a, b) =>
      a.created < b.created ? -1 : a.created > b.created ? 1 : a.storedAt - b.storedAt,
    );
  }

  /** The whole workspace as `desktop_snapshot` answers it; payloads are fresh copies, as parsed from a reply. */
  snapshot(): LoggedSnapshot {
    const records: Record<string, unknown[]> = {};
    for (const record of this.ordered()) (records[record.table] ??= []).push(structuredClone(record.payload));
    return {
      workspaceId: "ws-1",
      workspaceName: this.workspaceName,
      user: { id: "user-1", displayName: "Asha Mussa", email: "asha@example.tz", phone: "0712", role: "chairperson" },
      records,
      version: this.version(),
    };
  }

  /** What `desktop_changes_since` answers for `version`. */
  changesSince(version: DataVersion): ChangesReply {
    if (version.epoch !== this.epoch || version.seq > this.seq) return { version: this.version(), full: true };
    const changes: RecordChange[] = [...this.log.values()]
      .filter((entry) => entry.seq > version.seq)
      .sort((a, b) => a.seq - b.seq)
      .map(({ table, id, deleted }) => {
        const record = this.stored.get(key(table, id));
        return deleted || !record ? { table, id, deleted: true as const } : { table, id, payload: structuredClone(record.payload) };
      });
    return { version: this.version(), full: false, changes };
  }
}
