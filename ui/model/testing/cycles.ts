// Two cycles for tests that look at a cycle against the one before it.
import { CYCLE_ID } from "./snapshots";

export const OLD_CYCLE = "cycle-0";

/** The current cycle (CYCLE_ID, started 2026-01-01) and an older one (started 2025-01-01). */
export function twoCycles(): Record<string, unknown>[] {
  return [
    { id: OLD_CYCLE, name: "Mzunguko uliopita", starts_on: "2025-01-01" },
    { id: CYCLE_ID, name: "Mzunguko wa sasa", starts_on: "2026-01-01" },
  ];
}
