// A workspace's rows kept in memory and changed by write plans the way the host's table service
// changes them, so a test can run one action after another and read each result back through the
// real ledger model.
import type { MutationFilter, WritePlan } from "../writePlan";

export type StoredRows = Record<string, Record<string, unknown>[]>;

function matches(row: Record<string, unknown>, filters: readonly MutationFilter[]): boolean {
  return filters.every((filter) =>
    filter.operator === "in" ? (filter.value as unknown[]).includes(row[filter.column]) : row[filter.column] === filter.value,
  );
}

let sequence = 0;

/** Every request of the plan applied in order to a copy of the rows; the copy is returned. */
export function applyPlan(rows: StoredRows, plan: WritePlan): StoredRows {
  const next: StoredRows = structuredClone(rows);
  for (const request of plan) {
    const table = (next[request.table] ??= []);
    const payloads = (Array.isArray(request.payload) ? request.payload : [request.payload]) as Record<string, unknown>[];
    if (request.action === "insert") {
      for (const payload of payloads) {
        sequence += 1;
        table.push({ id: `row-${sequence}`, created_at: `2026-08-02T10:00:00.${String(sequence).padStart(6, "0")}Z`, ...payload });
      }
    } else if (request.action === "update") {
      for (const row of table) if (matches(row, request.filters)) Object.assign(row, request.payload);
    } else if (request.action === "upsert") {
      const keys = (request.onConflict ?? "id").split(",");
      for (const payload of payloads) {
        const existing = table.find((row) => keys.every((key) => row[key] === payload[key]));
        if (existing) Object.assign(existing, payload);
        else table.push({ id: `row-${(sequence += 1)}`, ...payload });
      }
    }
  }
  return next;
}
