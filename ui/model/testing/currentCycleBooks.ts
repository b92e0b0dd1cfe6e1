// A group's books kept as the host keeps them (with its change log and its refusal of writes to closed
// cycles), and read as the interface reads them: the current cycle's records from a scoped snapshot,
// brought up to date from the records written since. Actions run on the view the interface holds.
import { buildClosingPlan, defaultClosingChoice, type ClosingChoice } from "../cycleClosing";
import { buildLedgerView } from "../ledgerView";
import { readText } from "../reading";
import { buildShareOutPlan } from "../shareOut";
import { buildApprovalPlan, buildPaymentPlan } from "../shareOutPayment";
import { applyRecordChanges, type DataVersion, type SnapshotRecords } from "../snapshotChanges";
import type { LedgerView } from "../types";
import type { MutationFilter, WritePlan } from "../writePlan";
import { LoggedRecords } from "./loggedRecords";
import { scopedRecords } from "./scopedRecords";
import { chairperson } from "./snapshots";

type Row = Record<string, unknown>;

function matches(row: Row, filters: readonly MutationFilter[]): boolean {
  return filters.every((filter) =>
    filter.operator === "in" ? (filter.value as unknown[]).includes(row[filter.column]) : row[filter.column] === filter.value,
  );
}

let references = 0;
const nextReference = (prefix: string) => `${prefix}-${String((references += 1)).padStart(8, "0")}`;

export class CurrentCycleBooks {
  readonly store = new LoggedRecords();
  /** What the interface holds: the last scoped snapshot with every record written since. */
  private held: SnapshotRecords = {};
  private version: DataVersion = { epoch: "", seq: -1 };

  constructor(
    readonly today: string,
    readonly now: Date,
  ) {}

  private closedCycles(): Set<string> {
    return new Set(this.store.rows("cycles").filter((cycle) => cycle.status === "closed").map((cycle) => readText(cycle.id)));
  }

  /** Throws as the host refuses a row naming a cycle that was closed when the write began. */
  private checkOpen(closed: ReadonlySet<string>, row: Row): void {
    if (typeof row.cycle_id === "string" && closed.has(row.cycle_id)) throw new Error(`refused: cycle ${row.cycle_id} is closed`);
  }

  insert(table: string, row: Row): string {
    this.checkOpen(this.closedCycles(), row);
    return this.store.insert(table, row);
  }

  update(table: string, fields: Row, which: (row: Row) => boolean): void {
    this.updateWithin(this.closedCycles(), table, fields, which);
  }

  /** Neither the row as it was nor as it becomes may name a closed cycle. */
  private updateWithin(closed: ReadonlySet<string>, table: string, fields: Row, which: (row: Row) => boolean): void {
    for (const row of this.store.rows(table).filter(which)) {
      this.checkOpen(closed, row);
      this.checkOpen(closed, { ...row, ...fields });
    }
    this.store.update(table, fields, which);
  }

  /** Every request of the plan, in order, as one transaction that sees the cycles closed when it began. */
  apply(plan: WritePlan): void {
    const closed = this.closedCycles();
    for (const request of plan) {
      const payloads = (Array.isArray(request.payload) ? request.payload : [request.payload]) as Row[];
      if (request.action === "insert") {
        for (const payload of payloads) {
          this.checkOpen(closed, payload);
          this.store.insert(request.table, payload);
        }
      } else if (request.action === "update") {
        this.updateWithin(closed, request.table, request.payload as Row, (row) => matches(row, request.filters));
      } else if (request.action === "upsert") {
        const keys = (request.onConflict ?? "id").split(",");
        for (const payload of payloads) {
          this.checkOpen(closed, payload);
          const existing = this.store.rows(request.table).find((row) => keys.every((key) => row[key] === payload[key]));
          if (!existing) {
            this.store.insert(request.table, payload);
            continue;
          }
          this.checkOpen(closed, existing);
          this.store.upsert(request.table, { ...payload, id: readText(existing.id) });
        }
      }
    }
  }

  /** The cycle new entries go to: of the cycles not closed, the latest start. */
  currentCycleId(): string {
    const open = this.store.rows("cycles").filter((cycle) => cycle.status !== "closed");
    open.sort((a, b) => (readText(a.starts_on) < readText(b.starts_on) ? -1 : 1));
    return readText(open.at(-1)?.id);
  }

  /** Every record, as a snapshot without a scope answers. */
  everything(): SnapshotRecords {
    return this.store.snapshot().records;
  }

  /** What a snapshot of the current cycle answers now. */
  scoped(): ReturnType<typeof scopedRecords> {
    return scopedRecords(this.everything());
  }

  /** A full reload: the interface drops what it held and takes the scoped snapshot. */
  reload(): void {
    const snapshot = this.store.snapshot();
    this.held = scopedRecords(snapshot.records).records;
    this.version = snapshot.version;
  }

  /** The incremental refresh: the records written since are applied to what is held. */
  refresh(): void {
    const reply = this.store.changesSince(this.version);
    const brought = reply.full ? null : applyRecordChanges(this.held, reply.changes);
    if (!brought) {
      this.reload();
      return;
    }
    this.held = brought;
    this.version = reply.version;
  }

  /** What the interface holds, brought up to date. */
  heldRecords(): SnapshotRecords {
    this.refresh();
    return this.held;
  }

  viewOf(records: SnapshotRecords): LedgerView {
    return buildLedgerView({ workspaceId: "ws-1", workspaceName: "Upendo", user: chairperson, records }, this.today);
  }

  /** The current cycle's view as the interface builds it. */
  view(): LedgerView {
    return this.viewOf(this.heldRecords());
  }

  /** Runs, approves and pays the current cycle's share-out; the refusal of the step refused, or "" once paid. */
  payShareOut(paidOn: string): string {
    const steps = [
      () => buildShareOutPlan(this.view(), this.now, nextReference),
      () => buildApprovalPlan(this.view(), this.now),
      () => buildPaymentPlan(this.view(), { cashAccountId: "cash-1", paidOn }, this.now, nextReference),
    ];
    for (const step of steps) {
      const built = step();
      if ("refusal" in built) return built.refusal;
      this.apply(built.plan);
    }
    return "";
  }

  /** Closes the current cycle through the closing plan; throws when the closing is refused. */
  close(changes: Partial<ClosingChoice>): string {
    const view = this.view();
    const choice = { ...defaultClosingChoice(view.cycle!, view, this.now), jamiiAccountId: "cash-1", ...changes };
    const built = buildClosingPlan(view, choice, this.now, nextReference);
    if ("refusal" in built) throw new Error(`closing refused: ${built.refusal}`);
    this.apply(built.plan);
    return built.newCycleId;
  }
}
