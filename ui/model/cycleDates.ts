// The date rules of the books, in one place: an entry's date lies within its cycle and not after
// today, never before the member it is for joined, and a repayment never before its loan was paid
// out; a cycle ends after it starts and never overlaps another cycle of the group. Every form and the
// settings page ask these functions, so a rule is never written twice.
import { formatDate } from "./format";
import type { CycleInfo } from "./types";

type CycleDates = Pick<CycleInfo, "startsOn" | "endsOn">;

/** Whether an ISO date lies before the cycle's start or after its end; a date the cycle does not set does not limit. */
export function dateOutsideCycle(cycle: CycleDates | null, date: string): boolean {
  if (!cycle || date === "") return false;
  return (cycle.startsOn !== "" && date < cycle.startsOn) || (cycle.endsOn !== "" && date > cycle.endsOn);
}

/** The refusal names the cycle's dates, so the user sees which dates are allowed. */
export function dateOutsideCycleText(cycle: CycleDates): string {
  if (cycle.startsOn && cycle.endsOn) {
    return `Tarehe iwe ndani ya mzunguko: kuanzia ${formatDate(cycle.startsOn)} hadi ${formatDate(cycle.endsOn)}.`;
  }
  if (cycle.startsOn) return `Tarehe isiwe kabla ya mzunguko kuanza (${formatDate(cycle.startsOn)}).`;
  return `Tarehe isiwe baada ya mzunguko kuisha (${formatDate(cycle.endsOn)}).`;
}

/** The text to show for a date, empty when the date is within the cycle. */
export function cycleDateRefusal(cycle: CycleDates | null, date: string): string {
  return cycle && dateOutsideCycle(cycle, date) ? dateOutsideCycleText(cycle) : "";
}

export function futureDateText(today: string): string {
  return `Tarehe isiwe baada ya leo (${formatDate(today)}).`;
}

export function beforeJoiningText(joinedOn: string): string {
  return `Tarehe isiwe kabla ya mwanachama kujiunga (${formatDate(joinedOn)}).`;
}

export function beforeDisbursementText(disbursedOn: string): string {
  return `Marejesho yasiwe kabla ya mkopo kutolewa (${formatDate(disbursedOn)}).`;
}

/** What an entry's date is held against; a bound left out or empty does not limit. */
export interface EntryDateBounds {
  cycle: CycleDates | null;
  /** Today's date: nothing is recorded as having happened later. */
  today: string;
  /** The joining date of the member the entry is for. */
  joinedOn?: string;
  /** The day the loan being repaid was paid out. */
  disbursedOn?: string;
}

/** Why an entry may not carry this ISO date, empty when it may; the first broken rule is named. */
export function entryDateRefusal(date: string, bounds: EntryDateBounds): string {
  if (date === "") return "";
  if (bounds.today !== "" && date > bounds.today) return futureDateText(bounds.today);
  const outside = cycleDateRefusal(bounds.cycle, date);
  if (outside) return outside;
  if (bounds.joinedOn && date < bounds.joinedOn) return beforeJoiningText(bounds.joinedOn);
  if (bounds.disbursedOn && date < bounds.disbursedOn) return beforeDisbursementText(bounds.disbursedOn);
  return "";
}

export const CYCLE_END_BEFORE_START_TEXT = "Tarehe ya mwisho iwe baada ya tarehe ya kuanza.";

export function cyclesOverlapText(other: Pick<CycleInfo, "name" | "startsOn" | "endsOn">): string {
  const end = other.endsOn ? formatDate(other.endsOn) : "sasa";
  return `Tarehe hizi zinaingiliana na mzunguko “${other.name}” (${formatDate(other.startsOn)} hadi ${end}).`;
}

export type CycleSpanField = "starts_on" | "ends_on";

/**
 * Why a cycle may not run over these dates, beside the field it is about: its end must come after
 * its start, and no other cycle of the group may share a day with it (a cycle without an end runs on).
 */
export function cycleSpanRefusal(
  span: CycleDates,
  others: readonly Pick<CycleInfo, "name" | "startsOn" | "endsOn">[],
): { refusal: string; field: CycleSpanField } | null {
  if (span.startsOn && span.endsOn && span.endsOn <= span.startsOn) return { refusal: CYCLE_END_BEFORE_START_TEXT, field: "ends_on" };
  const overlapping = others.find(
    (other) =>
      (other.endsOn === "" || span.startsOn === "" || span.startsOn <= other.endsOn) &&
      (span.endsOn === "" || other.startsOn === "" || other.startsOn <= span.endsOn),
  );
  return overlapping ? { refusal: cyclesOverlapText(overlapping), field: "starts_on" } : null;
}
