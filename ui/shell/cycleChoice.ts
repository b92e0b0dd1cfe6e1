// Which cycle a page shows: the pages of cycle figures, the meetings among them (a meeting belongs to
// its cycle), can show an earlier cycle, read-only; the member register and the settings always show
// the cycle that takes new entries.
import { cycleDates } from "../model/cycleDates";
import type { LedgerView } from "../model/types";
import type { PageKey } from "../foundation/pageProps";

/** Pages whose figures belong to one cycle, so the cycle selector stands in their header. */
const CYCLE_PAGES: ReadonlySet<PageKey> = new Set<PageKey>([
  "muhtasari",
  "mikutano",
  "hisa",
  "jamii",
  "mikopo",
  "marejesho",
  "faini",
  "fedha",
  "mgao",
  "ripoti",
]);

function followsCycleChoice(page: PageKey): boolean {
  return CYCLE_PAGES.has(page);
}

/** The view a page shows: the chosen cycle's on a page of cycle figures, the current cycle's elsewhere. */
export function viewForPage(page: PageKey, chosen: LedgerView, current: LedgerView): LedgerView {
  return followsCycleChoice(page) ? chosen : current;
}

const CYCLE_RUNNING = "Unaendelea";
const CYCLE_CLOSED = "Umefungwa";
export const CURRENT_CYCLE_MARK = "Wa sasa";
export const BACK_TO_CURRENT = "Rudi kwenye mzunguko unaoendelea";

export interface CycleChoice {
  id: string;
  name: string;
  /** "06 Jan 2025 – 27 Des 2025", or "Tangu 28 Des 2025" while no end is set. */
  dates: string;
  status: typeof CYCLE_RUNNING | typeof CYCLE_CLOSED;
  closed: boolean;
  /** The cycle new entries go to. */
  current: boolean;
  /** The cycle the pages show now. */
  viewed: boolean;
}

/** Every cycle for the selector, newest first as the view lists them. */
export function cycleChoices(view: Pick<LedgerView, "cycles" | "cycle" | "currentCycle">): CycleChoice[] {
  return view.cycles.map((cycle) => {
    const closed = cycle.status === "closed";
    return {
      id: cycle.id,
      name: cycle.name || "Mzunguko bila jina",
      dates: cycleDates(cycle),
      status: closed ? CYCLE_CLOSED : CYCLE_RUNNING,
      closed,
      current: cycle.id === view.currentCycle?.id,
      viewed: cycle.id === view.cycle?.id,
    };
  });
}

/** The selector is offered on a page of cycle figures once the group has more than one cycle. */
export function showsCycleSelector(page: PageKey, view: Pick<LedgerView, "cycles">): boolean {
  return followsCycleChoice(page) && view.cycles.length > 1;
}

/** What the banner of a read-only view says; empty while the current cycle is shown. */
export function readOnlyNotice(view: Pick<LedgerView, "readOnly" | "cycle">): string {
  if (!view.readOnly || !view.cycle) return "";
  const what = view.cycle.status === "closed" ? "mzunguko uliofungwa" : "mzunguko wa awali";
  return `Unatazama ${what}: ${view.cycle.name}. Rekodi mpya zinaingia mzunguko unaoendelea.`;
}
