// Whether a record may still be changed. On a page that shows an earlier cycle its record dialogs offer
// no action: a reversal, a waiver or a loan paid out belongs to the cycle that takes new entries.
import { createContext, useContext } from "react";
import { CLOSED_CYCLE } from "../../model/cycleScope";
import type { LedgerView } from "../../model/types";

export const ReadOnlyViewContext = createContext(false);

export function useReadOnlyView(): boolean {
  return useContext(ReadOnlyViewContext);
}

/**
 * Whether a row of the view, stored in the cycle `rowCycleId`, may be changed (reversed, waived,
 * rejected). Not while an earlier cycle is shown, and not when the row belongs to a closed cycle: the
 * current cycle lists a closed cycle's loans, fines and Jamii loans still owed, but the host refuses
 * any change to a closed cycle's rows. Paying them stays possible, since a payment is a new row of
 * the current cycle.
 */
export function rowTakesChanges(view: Pick<LedgerView, "readOnly" | "cycles">, rowCycleId: string): boolean {
  if (view.readOnly) return false;
  return !view.cycles.some((cycle) => cycle.id === rowCycleId && cycle.status === CLOSED_CYCLE);
}
