// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { useMemo, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { OLD_CYCLE } from "../model/testing/cycles";
import { CYCLE_ID, members, snapshotWith, TODAY } from "../model/testing/snapshots";
import type { LedgerView } from "../model/types";
import { rejectActions, reverseActions, waiveActions } from "../pages/blocks/correctionActions";
import { RecordingModal } from "../recording/RecordingModal";
import { AppShell } from "./AppShell";
import { buildCycleViews } from "../model/cycleViews";

// A closed cycle with a share and an unpaid fine, and the current cycle with a share of its own.
const snapshot = snapshotWith({
  cycles: [
    { id: OLD_CYCLE, name: "Mzunguko 2025", starts_on: "2025-01-01", ends_on: "2025-12-31", status: "closed", share_price: 10000 },
    { id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01", ends_on: "2026-12-31", status: "active", share_price: 10000 },
  ],
  members: members("Asha Juma", "Neema Ally"),
  share_transactions: [
    { id: "s-old", cycle_id: OLD_CYCLE, member_id: "m1", reference: "HSA-OLD", kind: "shares", amount: 50000, share_count: 5, transaction_date: "2025-03-01", status: "posted" },
    { id: "s-new", cycle_id: CYCLE_ID, member_id: "m2", reference: "HSA-NEW", kind: "shares", amount: 20000, share_count: 2, transaction_date: "2026-03-01", status: "posted" },
  ],
  fines: [{ id: "f-old", cycle_id: OLD_CYCLE, member_id: "m1", reference: "FNI-OLD", fine_type: "Kuchelewa", amount: 2000, payment_status: "unpaid" }],
  meetings: [
    { id: "mt-old", cycle_id: OLD_CYCLE, reference: "MKT-OLD", meeting_date: "2025-03-01", status: "posted" },
    { id: "mt-new", cycle_id: CYCLE_ID, reference: "MKT-NEW", meeting_date: "2026-03-01", status: "posted" },
  ],
  loan_applications: [
    { id: "a-old", cycle_id: OLD_CYCLE, member_id: "m2", reference: "OMB-OLD", requested_principal: 100000, requested_months: 3, status: "pending" },
  ],
});

// Every shell here starts on the dashboard, whose charts take seconds to draw on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

const chosen: string[] = [];

/** The shell as the access screen holds it: the chosen cycle kept beside one snapshot. */
function Harness({ start = "" }: { start?: string }) {
  const [cycle, setCycle] = useState(start);
  const views = useMemo(() => buildCycleViews(snapshot, cycle, TODAY), [cycle]);
  return (
    <AppShell
      accountMode
      organizationName="Upendo VICOBA"
      accountData={views.view}
      currentData={views.current}
      onCycleSelect={(id) => {
        chosen.push(id);
        setCycle(id);
      }}
      organizations={[{ id: "ws-1", name: "Upendo VICOBA" }]}
      activeOrganizationId="ws-1"
      onOrganizationSelect={vi.fn()}
      onCreateOrganization={vi.fn()}
    />
  );
}

const selectorButton = () => screen.getByRole("button", { name: /^Mzunguko:/ });
const banner = () => screen.queryByRole("note");
const goTo = (page: string) => fireEvent.click(within(screen.getByRole("navigation", { name: "Menyu ya mfumo" })).getByRole("button", { name: page }));

function chooseCycle(name: string) {
  fireEvent.click(selectorButton());
  fireEvent.click(within(screen.getByRole("menu", { name: "Chagua mzunguko" })).getByRole("menuitemradio", { name: new RegExp(name) }));
}

afterEach(() => {
  cleanup();
  chosen.length = 0;
});

describe("the cycle selector", () => {
  it("lists the cycles newest first with their status, the current one marked and the shown one checked", () => {
    render(<Harness />);
    expect(selectorButton().getAttribute("aria-label")).toBe("Mzunguko: Mzunguko 2026, Unaendelea");
    fireEvent.click(selectorButton());
    const items = within(screen.getByRole("menu", { name: "Chagua mzunguko" })).getAllByRole("menuitemradio");
    expect(items.map((item) => [item.querySelector(".cycle-menu-name")?.textContent, item.querySelector(".badge")?.textContent])).toEqual([
      ["Mzunguko 2026", "Unaendelea"],
      ["Mzunguko 2025", "Umefungwa"],
    ]);
    expect(items.map((item) => item.querySelector(".cycle-current-mark")?.textContent ?? "")).toEqual(["Wa sasa", ""]);
    expect(items.map((item) => item.getAttribute("aria-checked"))).toEqual(["true", "false"]);
  });

  it("stands on the pages of cycle figures only, and not at all with a single cycle", () => {
    render(<Harness />);
    // Which pages hold cycle figures is a table of its own; here the header follows it.
    goTo("Faini");
    expect(selectorButton()).toBeTruthy();
    goTo("Wanachama");
    expect(screen.queryByRole("button", { name: /^Mzunguko:/ })).toBeNull();
    cleanup();
    const single = buildCycleViews(snapshotWith(), "", TODAY).view;
    render(
      <AppShell accountMode organizationName="Upendo" accountData={single} organizations={[]} activeOrganizationId="ws-1" onOrganizationSelect={vi.fn()} onCreateOrganization={vi.fn()} />,
    );
    expect(screen.queryByRole("button", { name: /^Mzunguko:/ })).toBeNull();
  });

  it("works from the keyboard: arrows move from the cycle shown, Escape closes back onto the button", () => {
    render(<Harness />);
    selectorButton().focus();
    fireEvent.keyDown(selectorButton(), { key: "ArrowDown" });
    const menu = screen.getByRole("menu", { name: "Chagua mzunguko" });
    const [current, earlier] = within(menu).getAllByRole("menuitemradio");
    expect(document.activeElement).toBe(current);
    fireEvent.keyDown(current, { key: "ArrowDown" });
    expect(document.activeElement).toBe(earlier);
    fireEvent.keyDown(earlier, { key: "ArrowDown" });
    expect(document.activeElement).toBe(current);
    fireEvent.keyDown(current, { key: "Escape" });
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(selectorButton());
  });
});

describe("an earlier cycle, read-only", () => {
  it("shows the chosen cycle's rows under a banner, without recording buttons, until the way back", () => {
    render(<Harness />);
    goTo("Hisa na akiba");
    expect(screen.getByRole("row", { name: /HSA-NEW/ })).toBeTruthy();
    chooseCycle("Mzunguko 2025");
    expect(chosen).toEqual([OLD_CYCLE]);
    expect(banner()?.textContent).toContain("Unatazama mzunguko uliofungwa: Mzunguko 2025. Rekodi mpya zinaingia mzunguko unaoendelea.");
    expect(screen.getByRole("row", { name: /HSA-OLD/ })).toBeTruthy();
    expect(screen.queryByRole("row", { name: /HSA-NEW/ })).toBeNull();
    expect(screen.queryByRole("button", { name: "Rekodi hisa" })).toBeNull();
    // The choice stays while moving between pages of cycle figures.
    goTo("Faini");
    expect(banner()).not.toBeNull();
    expect(screen.queryByRole("button", { name: "Toza faini" })).toBeNull();
    expect(screen.queryByRole("button", { name: /Rekodi malipo/ })).toBeNull();
    fireEvent.click(within(banner()!).getByRole("button", { name: "Rudi kwenye mzunguko unaoendelea" }));
    expect(chosen).toEqual([OLD_CYCLE, CYCLE_ID]);
    expect(banner()).toBeNull();
    expect(document.activeElement).toBe(selectorButton());
    expect(screen.getByRole("button", { name: "Toza faini" })).toBeTruthy();
  });

  it("opens its records without corrections, and the same debt carried into the current cycle stays closed to them", () => {
    render(<Harness start={OLD_CYCLE} />);
    goTo("Faini");
    fireEvent.click(screen.getByRole("row", { name: /FNI-OLD/ }));
    let dialog = screen.getByRole("dialog", { name: "FNI-OLD" });
    expect(within(dialog).getAllByRole("button").map((button) => button.textContent)).toEqual(["", "Funga"]);
    fireEvent.click(within(dialog).getByText("Funga"));
    fireEvent.click(within(banner()!).getByRole("button", { name: "Rudi kwenye mzunguko unaoendelea" }));
    // The unpaid fine is still owed, so the current cycle lists it; its cycle is closed, so it is only paid.
    fireEvent.click(screen.getByRole("row", { name: /FNI-OLD/ }));
    dialog = screen.getByRole("dialog", { name: "FNI-OLD" });
    expect(within(dialog).getAllByRole("button").map((button) => button.textContent)).toEqual(["", "Funga"]);
  });

  it("leaves the member page on the current cycle and shows the earlier cycle's meetings read-only", () => {
    render(<Harness start={OLD_CYCLE} />);
    expect(banner()).not.toBeNull();
    goTo("Wanachama");
    expect(banner()).toBeNull();
    expect(screen.queryByRole("button", { name: /^Mzunguko:/ })).toBeNull();
    expect(screen.getByRole("button", { name: "Ongeza mwanachama" })).toBeTruthy();
    goTo("Mikutano");
    expect(banner()).not.toBeNull();
    expect(screen.queryByRole("button", { name: "Fungua mkutano" })).toBeNull();
    expect(screen.queryByRole("row", { name: /MKT-NEW/ })).toBeNull();
    fireEvent.click(screen.getByRole("row", { name: /MKT-OLD/ }));
    const dialog = screen.getByRole("dialog", { name: "MKT-OLD" });
    expect(within(dialog).queryByRole("button", { name: /Rekebisha mkutano|Batilisha mkutano/ })).toBeNull();
  });

  it("returns to the current cycle before a recording started from the palette opens", () => {
    render(<Harness start={OLD_CYCLE} />);
    goTo("Hisa na akiba");
    act(() => {
      fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    });
    const palette = screen.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
    fireEvent.change(within(palette).getByRole("textbox"), { target: { value: "rekodi hisa" } });
    fireEvent.click(within(palette).getByRole("button", { name: /^Rekodi hisa · Hisa na akiba/ }));
    expect(chosen).toEqual([CYCLE_ID]);
    expect(banner()).toBeNull();
    expect(screen.getByRole("row", { name: /HSA-NEW/ })).toBeTruthy();
    expect(screen.getByRole("dialog", { name: "Rekodi hisa au akiba" })).toBeTruthy();
  });

  it("keeps the palette's recordings out of view until three letters are typed", () => {
    render(<Harness />);
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    const palette = screen.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
    fireEvent.change(within(palette).getByRole("textbox"), { target: { value: "fa" } });
    expect(within(palette).queryByText("Vitendo")).toBeNull();
    fireEvent.change(within(palette).getByRole("textbox"), { target: { value: "fai" } });
    expect(within(palette).getAllByRole("button").map((button) => button.textContent)).toEqual([
      "FainiNenda ",
      "Toza faini · FainiAnza ",
      "Rekodi malipo · FainiAnza ",
    ]);
  });

  it.each([
    ["Batilisha", (view: LedgerView) => reverseActions(view, { table: "fines", id: "f-old", status: "unpaid" }, vi.fn())],
    ["Samehe faini", (view: LedgerView) => waiveActions(view, view.fines[0], vi.fn())],
    ["Kataa ombi", (view: LedgerView) => rejectActions(view, view.loanApplications[0], vi.fn())],
  ])("builds no %s for a read-only view, wherever it is asked, nor on a closed cycle's row", (label, actionsOf) => {
    // While the earlier cycle is not closed, the current cycle's view may still change its rows.
    const records = snapshot.records ?? {};
    const reopened = { ...snapshot, records: { ...records, cycles: (records.cycles as Record<string, unknown>[]).map((cycle) => ({ ...cycle, status: "active" })) } };
    const { view, current } = buildCycleViews(reopened, OLD_CYCLE, TODAY);
    expect(actionsOf(current).map((action) => action.label)).toEqual([label]);
    expect(actionsOf(view)).toEqual([]);
    expect(actionsOf(buildCycleViews(snapshot, "", TODAY).current)).toEqual([]);
  });

  it("refuses to open a recording form on a read-only view", () => {
    const { view } = buildCycleViews(snapshot, OLD_CYCLE, TODAY);
    const onClose = vi.fn();
    render(<RecordingModal type="shares" data={view} onClose={onClose} notify={vi.fn()} />);
    const dialog = screen.getByRole("dialog", { name: "Mzunguko huu umefungwa" });
    expect(within(dialog).queryByRole("button", { name: "Weka muamala" })).toBeNull();
    expect(within(dialog).queryByRole("combobox")).toBeNull();
    fireEvent.click(within(dialog).getByText("Funga"));
    expect(onClose).toHaveBeenCalled();
  });
});
