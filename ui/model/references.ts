// References are what people read out, write on receipts and search by, so a new one must not be
// one the group already has. The clock-and-two-digits form leaves only 90 choices per millisecond,
// and automatic rows are made many in the same millisecond.
import { makeReference } from "./format";
import type { LedgerView } from "./types";

const RANDOM_CHOICES = 90;

/** Every reference the view's lists hold, member numbers included (they are made the same way). */
function referencesIn(view: LedgerView): Set<string> {
  const taken = new Set<string>();
  for (const list of Object.values(view)) {
    if (!Array.isArray(list)) continue;
    for (const row of list as readonly { reference?: unknown }[]) {
      if (typeof row.reference === "string" && row.reference) taken.add(row.reference);
    }
  }
  for (const member of view.memberOptions) if (member.number) taken.add(member.number);
  return taken;
}

/** Makes the reference of a new row from its prefix ("MKP", "MGA", …). */
export type ReferenceMaker = (prefix: string) => string;

/**
 * A maker of references in the `makeReference` form that never repeats a reference of the view nor
 * one it made before. It tries the random two digits of the given clock in a random order, then the
 * next milliseconds.
 */
export function referenceMaker(
  view: LedgerView,
  nowMs: number,
  random: () => number = Math.random,
): ReferenceMaker {
  let taken: Set<string> | null = null;
  return (prefix) => {
    taken ??= referencesIn(view);
    for (let tick = 0; ; tick += 1) {
      const start = Math.floor(random() * RANDOM_CHOICES);
      for (let step = 0; step < RANDOM_CHOICES; step += 1) {
        // The middle of the choice's slot, so that the digits come out exactly as chosen.
        const choice = ((start + step) % RANDOM_CHOICES) + 0.5;
        const candidate = makeReference(prefix, nowMs + tick, () => choice / RANDOM_CHOICES);
        if (!taken.has(candidate)) {
          taken.add(candidate);
          return candidate;
        }
      }
    }
  };
}
