import { describe, expect, it } from "vitest";
import { buildCycleViews } from "./cycleViews";
import { OLD_CYCLE, threeCycles } from "./testing/cycles";
import { CYCLE_ID, TODAY } from "./testing/snapshots";

describe("buildCycleViews", () => {
  it("gives one view, not read-only, while the current cycle is followed", () => {
    const views = buildCycleViews(threeCycles(), "", TODAY);
    expect(views.view).toBe(views.current);
    expect(views.view.readOnly).toBe(false);
    expect(views.view.cycle?.id).toBe(CYCLE_ID);
  });

  it.each([
    ["the current cycle's own id", CYCLE_ID],
    ["an id no cycle has (a cycle of the group left behind)", "cycle-gone"],
  ])("treats %s as the current cycle", (_case, chosen) => {
    const views = buildCycleViews(threeCycles(), chosen, TODAY);
    expect(views.view).toBe(views.current);
    expect(views.view.cycle?.id).toBe(CYCLE_ID);
  });

  it("builds the chosen earlier cycle read-only beside the current one", () => {
    const views = buildCycleViews(threeCycles(), OLD_CYCLE, TODAY);
    expect(views.view.cycle?.id).toBe(OLD_CYCLE);
    expect(views.view.readOnly).toBe(true);
    expect(views.view.currentCycle?.id).toBe(CYCLE_ID);
    expect(views.current.cycle?.id).toBe(CYCLE_ID);
    expect(views.current.readOnly).toBe(false);
  });
});
