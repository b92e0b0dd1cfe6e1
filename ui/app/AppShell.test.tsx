// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import type { RecordingModalProps } from "../recording/recordingTypes";
import { AppShell } from "./AppShell";
import { testView } from "../model/testing/testView";
import { TOAST_DURATION_MS } from "../shell/useShellState";

// The recording dialog stands in as a button that reports a notice, as a saved form does.
vi.mock("../recording/RecordingModal", () => ({
  RecordingModal: ({ type, notify, corrected }: RecordingModalProps) => (
    <div role="dialog" aria-label={corrected ? `rekebisha ${corrected.reference}` : `rekodi ${type}`}>
      <button type="button" onClick={() => notify("Imehifadhiwa.")}>
        Hifadhi
      </button>
    </div>
  ),
}));

const onOrganizationSelect = vi.fn();
const onCreateOrganization = vi.fn();

function renderShell(role = "chairperson", records: Record<string, unknown[]> = {}) {
  return render(
    <AppShell
      accountMode
      organizationName="Umoja Kikundi"
      accountData={testView({ role, records })}
      organizations={[
        { id: "w1", name: "Umoja Kikundi" },
        { id: "w2", name: "Tumaini Group" },
      ]}
      activeOrganizationId="w1"
      onOrganizationSelect={onOrganizationSelect}
      onCreateOrganization={onCreateOrganization}
    />,
  );
}

const heading = () => screen.getByRole("heading", { level: 1 }).textContent;
const press = (init: KeyboardEventInit) => fireEvent.keyDown(window, init);

beforeEach(() => {
  onOrganizationSelect.mockReset();
  onCreateOrganization.mockReset();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("AppShell", () => {
  it("starts on the overview with the group in the breadcrumbs", () => {
    renderShell();
    expect(heading()).toBe("Muhtasari");
    expect(screen.getByRole("navigation", { name: "Mahali ulipo" }).textContent).toBe("Umoja Kikundi/Muhtasari");
  });

  it.each([
    { key: "k", ctrlKey: true },
    { key: "K", metaKey: true },
  ])("toggles the palette with %j", (keys) => {
    renderShell();
    press(keys);
    expect(screen.getByRole("dialog", { name: "Tafuta ndani ya FERNO" })).toBeTruthy();
    press(keys);
    expect(screen.queryByRole("dialog", { name: "Tafuta ndani ya FERNO" })).toBeNull();
  });

  it("filters the palette and switches page, clearing the query", () => {
    renderShell();
    press({ key: "k", ctrlKey: true });
    const palette = screen.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
    const input = within(palette).getByRole("textbox");
    expect(document.activeElement).toBe(input);
    fireEvent.change(input, { target: { value: "fa" } });
    const entries = within(palette).getAllByRole("button");
    expect(entries.map((entry) => entry.textContent)).toEqual(["FainiNenda "]);
    fireEvent.click(entries[0]);
    expect(heading()).toBe("Faini");
    expect(screen.queryByRole("dialog", { name: "Tafuta ndani ya FERNO" })).toBeNull();
    press({ key: "k", ctrlKey: true });
    expect(screen.getByRole<HTMLInputElement>("textbox").value).toBe("");
  });

  it("closes the modal and every panel on Escape", () => {
    renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Wanachama" }));
    fireEvent.click(screen.getByRole("button", { name: "Ongeza mwanachama" }));
    fireEvent.click(screen.getByRole("button", { name: "Fungua arifa" }));
    expect(screen.getByRole("dialog", { name: "rekodi member" })).toBeTruthy();
    expect(screen.getByRole("dialog", { name: "Arifa" })).toBeTruthy();
    press({ key: "Escape" });
    expect(screen.queryAllByRole("dialog")).toHaveLength(0);
  });

  it("closes the form that reports a notice and clears the toast after 3,400 ms", () => {
    vi.useFakeTimers();
    renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Mikutano" }));
    fireEvent.click(screen.getByRole("button", { name: "Fungua mkutano" }));
    fireEvent.click(screen.getByRole("button", { name: "Hifadhi" }));
    expect(screen.queryByRole("dialog", { name: "rekodi meeting" })).toBeNull();
    expect(screen.getByRole("status").textContent).toContain("Imehifadhiwa.");
    act(() => vi.advanceTimersByTime(TOAST_DURATION_MS - 1));
    expect(screen.queryByRole("status")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("corrects a meeting in the one recording dialog, asked for from the meeting's detail", async () => {
    renderShell("chairperson", {
      meetings: [{ id: "mt-1", cycle_id: "c1", reference: "MKT-501", meeting_date: "2026-07-04", status: "posted" }],
    });
    fireEvent.click(screen.getByRole("button", { name: "Mikutano" }));
    fireEvent.click(screen.getByText("MKT-501"));
    fireEvent.click(within(screen.getByRole("dialog", { name: "MKT-501" })).getByRole("button", { name: "Rekebisha mkutano" }));
    expect(await screen.findByRole("dialog", { name: "rekebisha MKT-501" })).toBeTruthy();
    expect(screen.queryByRole("dialog", { name: "MKT-501" })).toBeNull();
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
  });

  it("shows members the primary page button only", () => {
    renderShell("member");
    fireEvent.click(screen.getByRole("button", { name: "Faini" }));
    expect(screen.getByRole("button", { name: "Toza faini" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Rekodi malipo" })).toBeNull();
  });

  it("switches group from the organization menu, and ignores the active group", () => {
    renderShell();
    const openMenu = () => fireEvent.click(screen.getByRole("button", { name: /VICOBA · Hai/ }));
    openMenu();
    fireEvent.click(within(screen.getByRole("menu", { name: "Chagua kikundi" })).getByRole("menuitem", { name: /Umoja Kikundi/ }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(onOrganizationSelect).not.toHaveBeenCalled();
    openMenu();
    fireEvent.click(screen.getByRole("menuitem", { name: /Tumaini Group/ }));
    expect(onOrganizationSelect).toHaveBeenCalledWith("w2");
    openMenu();
    fireEvent.click(screen.getByRole("menuitem", { name: /Ongeza kikundi/ }));
    expect(onCreateOrganization).toHaveBeenCalledTimes(1);
  });

  it("opens the settings from the notifications panel when there is no cycle", () => {
    render(
      <AppShell
        accountMode
        organizationName="Umoja"
        accountData={testView({ withCycle: false })}
        organizations={[]}
        activeOrganizationId="w1"
        onOrganizationSelect={onOrganizationSelect}
        onCreateOrganization={onCreateOrganization}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Fungua arifa" }));
    fireEvent.click(screen.getByRole("button", { name: /Weka mzunguko wa kikundi/ }));
    expect(screen.queryByRole("dialog", { name: "Arifa" })).toBeNull();
    expect(heading()).toBe("Mipangilio");
  });

  describe("search for members and entries", () => {
    const records = {
      members: [
        { id: "m1", full_name: "Asha Juma", member_no: "UM-001" },
        { id: "m2", full_name: "Neema Ally", member_no: "UM-002" },
      ],
      share_transactions: [
        { id: "s1", member_id: "m2", reference: "HSA-2024", kind: "shares", amount: 20000, share_count: 2, status: "posted" },
      ],
      fines: [{ id: "f1", member_id: "m1", reference: "FNI-2024", fine_type: "Kuchelewa", amount: 2000 }],
    };

    function search(text: string) {
      press({ key: "k", ctrlKey: true });
      const palette = screen.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
      fireEvent.change(within(palette).getByRole("textbox"), { target: { value: text } });
      return palette;
    }

    it.each<[string, string, string, string, string]>([
      ["a member by number", "um-002", "Neema Ally · UM-002", "Wanachama", "Neema Ally"],
      ["a member by name", "asha", "Asha Juma · UM-001", "Wanachama", "Asha Juma"],
      ["a share entry by reference", "hsa-20", "HSA-2024 · Hisa · Neema Ally", "Hisa na akiba", "HSA-2024"],
      ["a fine by reference", "FNI-2024", "FNI-2024 · Faini · Asha Juma", "Faini", "FNI-2024"],
    ])("opens %s on its page with its detail", (_case, text, label, page, title) => {
      renderShell("chairperson", records);
      const palette = search(text);
      fireEvent.click(within(palette).getByRole("button", { name: new RegExp(`^${label}`) }));
      expect(screen.queryByRole("dialog", { name: "Tafuta ndani ya FERNO" })).toBeNull();
      expect(heading()).toBe(page);
      expect(screen.getByRole("dialog", { name: title })).toBeTruthy();
    });

    it("opens the first member or entry found with Enter when no page matches", () => {
      renderShell("chairperson", records);
      const palette = search("2024");
      expect(within(palette).getAllByRole("button").map((button) => button.textContent)).toEqual([
        "HSA-2024 · Hisa · Neema AllyFungua ",
        "FNI-2024 · Faini · Asha JumaFungua ",
      ]);
      fireEvent.keyDown(within(palette).getByRole("textbox"), { key: "Enter" });
      expect(heading()).toBe("Hisa na akiba");
      expect(screen.getByRole("dialog", { name: "HSA-2024" })).toBeTruthy();
    });
  });
});
