// Whether the page underneath shows an earlier cycle. Its record dialogs then offer no action: a
// reversal, a waiver or a loan paid out belongs to the cycle that takes new entries.
import { createContext, useContext } from "react";

export const ReadOnlyViewContext = createContext(false);

export function useReadOnlyView(): boolean {
  return useContext(ReadOnlyViewContext);
}
