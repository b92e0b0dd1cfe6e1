// Two cycles for tests that look at a cycle against the one before it.
import type { LedgerSnapshot } from "../types";
import { CYCLE_ID, snapshotWith } from "./snapshots";

export const OLD_CYCLE = "cycle-0";

/** The current cycle (CYCLE_ID, started 2026-01-01) and an older one (started 2025-01-01). */
export function twoCycles(): Record<string, unknown>[] {
  return [
    { id: OLD_CYCLE, name: "Mzunguko uliopita", starts_on: "2025-01-01" },
    { id: CYCLE_ID, name: "Mzunguko wa sasa", starts_on: "2026-01-01" },
  ];
}

const FIRST_CYCLE = "cycle-first";

/** Three cycles, two of them closed, listed oldest-last to show the selector sorts them itself. */
export function threeCycles(): LedgerSnapshot {
  return snapshotWith({
    cycles: [
      { id: OLD_CYCLE, name: "Mzunguko 2025", starts_on: "2025-01-01", ends_on: "2025-12-31", status: "closed" },
      { id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01", ends_on: "2026-12-31", status: "active" },
      { id: FIRST_CYCLE, name: "Mzunguko 2024", starts_on: "2024-01-01", ends_on: "2024-12-31", status: "closed" },
    ],
  });
}
