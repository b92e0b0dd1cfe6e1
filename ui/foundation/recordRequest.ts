// A record the search asked to open. The shell switches to the record's page; whichever list on
// that page holds the record opens its detail dialog and takes the request.
import { useSyncExternalStore } from "react";

let requested: string | null = null;
const listeners = new Set<() => void>();

function announce() {
  for (const listener of listeners) listener();
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Asks the list that holds the row with this key to open it; null withdraws a request. */
export function requestRecord(rowKey: string | null) {
  requested = rowKey;
  announce();
}

/** The row key asked for, until a list takes it. */
export function useRequestedRecord(): string | null {
  return useSyncExternalStore(subscribe, () => requested);
}

/** A list that opened the asked-for row takes the request, so it is opened once. */
export function takeRequestedRecord(rowKey: string) {
  if (requested !== rowKey) return;
  requested = null;
  announce();
}
