// The two views a snapshot gives the application: the cycle chosen for reading, and the cycle that
// takes new entries.
import { todayIso } from "./format";
import { buildLedgerView } from "./ledgerView";
import type { LedgerSnapshot, LedgerView } from "./types";
import type { ViewMemo } from "./viewMemo";

/**
 * The views of one snapshot: `view` of the chosen cycle ("" or an unknown id: the current one) and
 * `current` of the cycle that takes new entries; the same object when the current cycle is chosen.
 * `memo` keeps what each view's last build can give the next one.
 */
export function buildCycleViews(
  snapshot: LedgerSnapshot,
  chosenCycleId: string,
  today: string = todayIso(),
  memo?: ViewMemo,
): { view: LedgerView; current: LedgerView } {
  const current = buildLedgerView(snapshot, today, undefined, memo);
  if (!chosenCycleId || chosenCycleId === current.currentCycle?.id) return { view: current, current };
  const view = buildLedgerView(snapshot, today, chosenCycleId, memo);
  return { view: view.readOnly ? view : current, current };
}
