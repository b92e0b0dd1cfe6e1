// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import type { DesktopUser, LedgerView } from "../model/types";
import { SettingsPage } from "./SettingsPage";
import { SETTINGS_SECTIONS } from "./sections";
import { CYCLE_END_BEFORE_START_TEXT } from "../model/cycleDates";
import { PHONE_REFUSAL_TEXT } from "../model/phone";

const ORG = "org-1";

// Walking through all nine sections renders a lot; a loaded machine needs more than the default limit.
vi.setConfig({ testTimeout: 30_000 });

function user(role: string): DesktopUser {
  return { id: "user-1", displayName: "Umoja Group", email: "umoja@example.tz", phone: "0712", role };
}

function view(role: string, withCycle = true): LedgerView {
  return buildLedgerView({
    workspaceName: "Umoja Group",
    user: user(role),
    records: {
      organizations: [{ id: ORG, name: "Umoja Group", status: "active", group_type: "vicoba", currency_code: "TZS" }],
      cycles: withCycle ? [{ id: "cycle-1", organization_id: ORG, name: "Mzunguko wa sasa", starts_on: "2026-01-01", ends_on: "2026-12-31", share_price: 10000, status: "active" }] : [],
      fine_types: [{ id: "fine-1", organization_id: ORG, name: "Kuchelewa mkutano", default_amount: 5000, is_active: true }],
      transaction_categories: [{ id: "cat-1", organization_id: ORG, kind: "income", name: "Mapato mengine", is_active: true }],
      jamii_payout_reasons: [{ id: "reason-1", organization_id: ORG, name: "Dharura ya afya", is_active: true }],
      loan_policy_bands: [{ id: "band-1", cycle_id: "cycle-1", min_amount: 1000, max_amount: 50000, term_months: 3, interest_rate: 5 }],
      cash_accounts: [{ id: "cash-1", organization_id: ORG, name: "Taslimu", account_type: "cash", is_active: true }],
    },
  });
}

interface SentRequest {
  table: string;
  action: string;
  payload: Record<string, unknown>;
  filters: unknown[];
}

/** A host call with the table requests it carries (one for "desktop_mutate", the list of a batch). */
interface HostCall {
  command: string;
  requests: SentRequest[];
}

let calls: HostCall[];
let refreshes: number;
const countRefresh = () => {
  refreshes += 1;
};

beforeEach(() => {
  calls = [];
  refreshes = 0;
  window.__FERNO_INVOKE__ = vi.fn(async (command: string, args?: object) => {
    const { request, requests } = (args ?? {}) as { request?: SentRequest; requests?: SentRequest[] };
    calls.push({ command, requests: requests ?? (request ? [request] : []) });
    return { data: requests ? requests.map(() => null) : null };
  });
  window.__FERNO_DESKTOP_USER__ = user("chairperson");
  window.addEventListener("ferno:desktop-refresh", countRefresh);
});

afterEach(() => {
  cleanup();
  window.removeEventListener("ferno:desktop-refresh", countRefresh);
  delete window.__FERNO_INVOKE__;
});

function renderPage(data: LedgerView) {
  const notify = vi.fn();
  render(<SettingsPage data={data} notify={notify} />);
  return notify;
}

function openSection(label: string) {
  const nav = screen.getByRole("navigation", { name: "Sehemu za mipangilio" });
  fireEvent.click(within(nav).getByRole("button", { name: new RegExp(label) }));
}

function panel(): HTMLElement {
  return document.querySelector(".settings-panel") as HTMLElement;
}

describe("settings page for a non-chairperson", () => {
  it("disables every save, add and on/off button in every section but the accounts, which the treasurer keeps, and the data check, which only reads", () => {
    renderPage(view("treasurer"));
    let buttonsSeen = 0;
    for (const section of SETTINGS_SECTIONS) {
      openSection(section.label);
      const buttons = within(panel()).queryAllByRole("button") as HTMLButtonElement[];
      const stayEnabled = { accounts: ["Simamisha", "Ongeza akaunti"], datacheck: ["Kagua data"] }[section.key as string];
      if (stayEnabled) {
        expect(buttons.map((button) => [button.textContent, button.disabled])).toEqual(stayEnabled.map((label) => [label, false]));
        continue;
      }
      for (const button of buttons) {
        expect(button).toHaveProperty("disabled", true);
        buttonsSeen += 1;
      }
    }
    // group, cycle, finance (save, band toggle, add), jamii (save, toggle, add), categories (toggle, add), fines (toggle, add),
    // backups (save, restore)
    expect(buttonsSeen).toBe(14);
  });

  it("writes nothing when a form is submitted from the keyboard", async () => {
    renderPage(view("secretary"));
    for (const section of SETTINGS_SECTIONS) {
      openSection(section.label);
      for (const form of Array.from(panel().querySelectorAll("form"))) {
        await act(async () => {
          fireEvent.submit(form);
        });
      }
    }
    // The backup section reads its list of safety copies; nothing else reaches the host.
    expect(calls.filter((call) => call.command !== "desktop_list_safety_copies")).toEqual([]);
    expect(refreshes).toBe(0);
  });
});

describe("settings page for the chairperson", () => {
  it("starts on the group section with the seeded type shown as 'Kinachoendelea'", () => {
    renderPage(view("chairperson"));
    expect(screen.getByRole("heading", { name: "Taarifa za kikundi" })).toBeTruthy();
    const groupType = screen.getByLabelText("Aina ya kikundi") as HTMLSelectElement;
    expect(groupType.selectedOptions[0].textContent).toBe("Kinachoendelea");
  });

  it("saves the group with its audit row in one transaction, reports and asks for a refresh", async () => {
    const notify = renderPage(view("chairperson"));
    fireEvent.change(screen.getByLabelText("Sarafu"), { target: { value: "tzs" } });
    await act(async () => {
      fireEvent.submit(panel().querySelector("form") as HTMLFormElement);
    });
    expect(calls.map((call) => call.command)).toEqual(["desktop_mutate_batch"]);
    expect(calls[0].requests.map((request) => [request.table, request.action])).toEqual([
      ["organizations", "update"],
      ["audit_logs", "insert"],
    ]);
    expect(calls[0].requests[0].payload).toMatchObject({ name: "Umoja Group", group_type: "continuous", currency_code: "TZS" });
    expect(notify).toHaveBeenCalledWith("Taarifa za kikundi zimehifadhiwa.");
    expect(refreshes).toBe(1);
  });

  it.each<[string, string, Record<string, string>, string]>([
    ["a group phone that is not a number", "Taarifa za kikundi", { "Simu ya kikundi": "07abc" }, PHONE_REFUSAL_TEXT],
    ["a cycle that ends before it starts", "Mzunguko", { "Tarehe ya kuanza": "2026-09-01", "Tarehe ya mwisho": "2026-08-01" }, CYCLE_END_BEFORE_START_TEXT],
  ])("refuses %s beside the field, keeping what was typed and writing nothing", async (_case, section, typed, refusal) => {
    const notify = renderPage(view("chairperson"));
    if (section !== "Taarifa za kikundi") openSection(section);
    for (const [label, value] of Object.entries(typed)) fireEvent.change(screen.getByLabelText(label), { target: { value } });
    await act(async () => {
      fireEvent.submit(panel().querySelector("form") as HTMLFormElement);
    });
    const [lastLabel, lastValue] = Object.entries(typed).at(-1)!;
    const refused = screen.getByLabelText(lastLabel) as HTMLInputElement;
    expect(refused.closest(".field")?.textContent).toContain(refusal);
    expect(refused.value).toBe(lastValue);
    expect(calls).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
  });

  it("switches a payout reason off with one update", async () => {
    const notify = renderPage(view("chairperson"));
    openSection("Mfuko wa Jamii");
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Simamisha: Dharura ya afya" }));
    });
    expect(calls).toHaveLength(1);
    expect(calls[0].requests).toHaveLength(1);
    expect(calls[0].requests[0]).toMatchObject({
      table: "jamii_payout_reasons",
      action: "update",
      payload: { is_active: false },
    });
    expect(notify).toHaveBeenCalledWith("Rekodi imesimamishwa.");
  });

  it("empties an add form after a successful addition", async () => {
    renderPage(view("chairperson"));
    openSection("Makundi ya miamala");
    fireEvent.change(screen.getByLabelText("Jina la kundi"), { target: { value: "Usafiri" } });
    await act(async () => {
      fireEvent.submit(screen.getByLabelText("Jina la kundi").closest("form") as HTMLFormElement);
    });
    expect(calls[0].requests[0]).toMatchObject({
      table: "transaction_categories",
      action: "insert",
      payload: { organization_id: ORG, kind: "income", name: "Usafiri", description: null, created_by: "user-1" },
    });
    expect((screen.getByLabelText("Jina la kundi") as HTMLInputElement).value).toBe("");
  });

  it("keeps the typed row and does not refresh when the host refuses the change", async () => {
    window.__FERNO_INVOKE__ = vi.fn(async () => {
      throw "Rekodi haijahifadhiwa: disk full";
    });
    const notify = renderPage(view("chairperson"));
    openSection("Makundi ya miamala");
    fireEvent.change(screen.getByLabelText("Jina la kundi"), { target: { value: "Usafiri" } });
    await act(async () => {
      fireEvent.submit(screen.getByLabelText("Jina la kundi").closest("form") as HTMLFormElement);
    });
    expect(notify).toHaveBeenCalledWith("Kundi halijahifadhiwa: Rekodi haijahifadhiwa: disk full");
    expect((screen.getByLabelText("Jina la kundi") as HTMLInputElement).value).toBe("Usafiri");
    expect(refreshes).toBe(0);
  });

  it("without a current cycle shows the empty states, blocks fine types and still adds categories", () => {
    renderPage(view("chairperson", false));
    for (const [label, title] of [
      ["Mzunguko", "Hakuna mzunguko"],
      ["Sera za fedha", "Hakuna sera za fedha"],
      ["Mfuko wa Jamii", "Hakuna mzunguko"],
    ]) {
      openSection(label);
      expect(within(panel()).getByText(title)).toBeTruthy();
      expect(within(panel()).queryByRole("button")).toBeNull();
    }
    openSection("Aina za faini");
    expect(screen.getByRole("button", { name: "Ongeza aina ya faini" })).toHaveProperty("disabled", true);
    openSection("Makundi ya miamala");
    expect(screen.getByRole("button", { name: "Ongeza kundi" })).toHaveProperty("disabled", false);
  });
});
