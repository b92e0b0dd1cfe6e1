import { describe, expect, it } from "vitest";
import { buildCycleViews } from "../model/cycleViews";
import { OLD_CYCLE, threeCycles } from "../model/testing/cycles";
import { snapshotWith, TODAY } from "../model/testing/snapshots";
import { cycleChoices, readOnlyNotice, showsCycleSelector, viewForPage } from "./cycleChoice";
import type { PageKey } from "../foundation/pageProps";
import { pageActions, recordingActions } from "./pages";

describe("cycleChoices", () => {
  it("lists every cycle newest first with its status, the current and the shown one marked", () => {
    const { view } = buildCycleViews(threeCycles(), OLD_CYCLE, TODAY);
    expect(cycleChoices(view).map(({ name, status, current, viewed }) => [name, status, current, viewed])).toEqual([
      ["Mzunguko 2026", "Unaendelea", true, false],
      ["Mzunguko 2025", "Umefungwa", false, true],
      ["Mzunguko 2024", "Umefungwa", false, false],
    ]);
    expect(cycleChoices(view)[1].dates).toMatch(/^01 Jan 2025 – 31 Des 2025$/);
    const open = { ...view, cycles: [{ ...view.cycles[0], endsOn: "" }] };
    expect(cycleChoices(open)[0].dates).toBe("Tangu 01 Jan 2026");
  });
});

describe("showsCycleSelector", () => {
  const many = buildCycleViews(threeCycles(), "", TODAY).view;
  const one = buildCycleViews(snapshotWith(), "", TODAY).view;

  it.each<[PageKey, boolean]>([
    ["muhtasari", true],
    ["hisa", true],
    ["mikopo", true],
    ["marejesho", true],
    ["faini", true],
    ["jamii", true],
    ["fedha", true],
    ["mgao", true],
    ["ripoti", true],
    ["mikutano", true],
    ["wanachama", false],
    ["mipangilio", false],
  ])("on %s: %s with several cycles, never with one", (page, shown) => {
    expect(showsCycleSelector(page, many)).toBe(shown);
    expect(showsCycleSelector(page, one)).toBe(false);
  });

  it("gives the member and settings pages the current cycle whatever is chosen", () => {
    const { view, current } = buildCycleViews(threeCycles(), OLD_CYCLE, TODAY);
    expect(viewForPage("wanachama", view, current)).toBe(current);
    expect(viewForPage("mikutano", view, current)).toBe(view);
    expect(viewForPage("mipangilio", view, current)).toBe(current);
    expect(viewForPage("fedha", view, current)).toBe(view);
  });
});

describe("read-only texts and actions", () => {
  it("names the closed cycle shown, and says nothing for the current one", () => {
    expect(readOnlyNotice(buildCycleViews(threeCycles(), OLD_CYCLE, TODAY).view)).toBe(
      "Unatazama mzunguko uliofungwa: Mzunguko 2025. Rekodi mpya zinaingia mzunguko unaoendelea.",
    );
    expect(readOnlyNotice(buildCycleViews(threeCycles(), "", TODAY).view)).toBe("");
  });

  it("offers no header button on a read-only page, whatever the role", () => {
    for (const role of ["chairperson", "treasurer", "member"]) {
      expect(pageActions("faini", role, true)).toEqual({ secondary: [], primary: undefined });
    }
    expect(pageActions("faini", "treasurer").primary?.type).toBe("fine");
  });

  it("lists every header recording once for leaders and only the primary ones for members", () => {
    const leader = recordingActions("treasurer").map((action) => action.type);
    expect(new Set(leader).size).toBe(leader.length);
    expect(leader).toEqual(expect.arrayContaining(["member", "import", "meeting", "fine_payment", "jamii_repayment", "reconciliation"]));
    const member = recordingActions("member").map((action) => action.type);
    expect(member).not.toContain("fine_payment");
    expect(member).toContain("fine");
  });
});
