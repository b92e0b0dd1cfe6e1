// Entries belong to the cycle they are recorded in: their dates fall within its start and end.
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
