// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import type { DesktopUser, LedgerView } from "../model/types";
import { SettingsPage } from "./SettingsPage";

const ORG = "org-1";

function user(role: string): DesktopUser {
  return { id: "user-1", displayName: "Mwanaidi Said", email: "", phone: "0712", role };
}

/** Shares of 40000 kept in the box; the bank holds nothing; an old wallet is switched off. */
function view(role: string): LedgerView {
  return buildLedgerView({
    workspaceName: "Umoja Group",
    user: user(role),
    records: {
      organizations: [{ id: ORG, name: "Umoja Group" }],
      cycles: [{ id: "cycle-1", organization_id: ORG, name: "Mzunguko 2026", starts_on: "2026-01-01", share_price: 10000, status: "active" }],
      cash_accounts: [
        { id: "cash-1", organization_id: ORG, name: "Taslimu", account_type: "cash", is_active: true },
        { id: "bank-1", organization_id: ORG, name: "CRDB", account_type: "bank", is_active: true },
        { id: "wallet-1", organization_id: ORG, name: "M-Pesa", account_type: "mobile_money", is_active: false },
      ],
      members: [{ id: "m1", full_name: "Asha Mussa", member_no: "MCH-1" }],
      share_transactions: [
        { id: "s1", cycle_id: "cycle-1", member_id: "m1", cash_account_id: "cash-1", kind: "shares", share_count: 4, amount: 40000, transaction_date: "2026-02-01", status: "posted" },
      ],
    },
  });
}

type SentRequest = { table: string; action: string; payload: Record<string, unknown>; filters: unknown[] };
let batches: SentRequest[][];
let refreshes: number;
const countRefresh = () => {
  refreshes += 1;
};

beforeEach(() => {
  batches = [];
  refreshes = 0;
  window.__FERNO_INVOKE__ = vi.fn(async (_command: string, args?: object) => {
    const { requests } = (args ?? {}) as { requests?: SentRequest[] };
    if (requests) batches.push(requests);
    return { data: requests ? requests.map(() => null) : [] };
  });
  window.addEventListener("ferno:desktop-refresh", countRefresh);
});

afterEach(() => {
  cleanup();
  window.removeEventListener("ferno:desktop-refresh", countRefresh);
  delete window.__FERNO_INVOKE__;
});

function openAccounts(role: string) {
  const notify = vi.fn();
  render(<SettingsPage data={view(role)} notify={notify} />);
  const nav = screen.getByRole("navigation", { name: "Sehemu za mipangilio" });
  fireEvent.click(within(nav).getByRole("button", { name: /Akaunti za fedha/ }));
  return notify;
}

const rows = () =>
  Array.from(screen.getByRole("list", { name: "Akaunti za fedha" }).querySelectorAll("li"), (row) => [
    row.querySelector("strong")?.textContent,
    row.querySelector(".settings-row-text span")?.textContent,
    row.querySelector(".badge")?.textContent,
  ]);

async function press(name: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name }));
  });
}

async function addAccount(name: string, type: string) {
  fireEvent.change(screen.getByLabelText("Jina la akaunti"), { target: { value: name } });
  fireEvent.change(screen.getByLabelText("Aina ya akaunti"), { target: { value: type } });
  await press("Ongeza akaunti");
}

describe("the accounts section", () => {
  it("lists every account with its type, its balance when active, and whether it is in use", () => {
    openAccounts("treasurer");
    expect(screen.getByRole("heading", { name: "Akaunti zinazotumika 2" })).toBeTruthy();
    expect(rows()).toEqual([
      ["Taslimu", "Taslimu · Salio TZS 40,000", "Inatumika"],
      ["CRDB", "Benki · Salio TZS 0", "Inatumika"],
      ["M-Pesa", "Pesa ya simu · Haionekani kwenye fomu", "Imesimamishwa"],
    ]);
  });

  it("adds an account with its audit row in one transaction and empties the form", async () => {
    const notify = openAccounts("treasurer");
    await addAccount("  NMB Kikundi ", "bank");
    expect(batches).toHaveLength(1);
    expect(batches[0].map((request) => [request.table, request.action])).toEqual([
      ["cash_accounts", "insert"],
      ["audit_logs", "insert"],
    ]);
    expect(batches[0][0].payload).toMatchObject({ organization_id: ORG, name: "NMB Kikundi", account_type: "bank", is_active: true, created_by: "user-1" });
    expect(batches[0][1].payload).toMatchObject({ action: "cash_account.created", entity_id: batches[0][0].payload.id });
    expect(notify).toHaveBeenCalledWith("Akaunti NMB Kikundi (Benki) imeongezwa.");
    expect(refreshes).toBe(1);
    expect((screen.getByLabelText("Jina la akaunti") as HTMLInputElement).value).toBe("");
  });

  it.each([
    { name: "a name already used, even by a switched-off account", act: () => addAccount("m-pesa", "mobile_money"), text: "Akaunti yenye jina hili tayari ipo." },
    {
      name: "switching off an account that still holds money",
      act: () => press("Simamisha: Taslimu"),
      text: "Taslimu bado ina TZS 40,000. Hamisha fedha hizo kwenda akaunti nyingine kabla ya kuisimamisha.",
    },
  ])("refuses $name without writing", async ({ act: run, text }) => {
    const notify = openAccounts("chairperson");
    await run();
    expect(batches).toEqual([]);
    expect(notify).toHaveBeenCalledWith(text);
    expect(refreshes).toBe(0);
  });

  it.each([
    { button: "Simamisha: CRDB", id: "bank-1", active: false, text: "Akaunti CRDB imesimamishwa." },
    { button: "Washa: M-Pesa", id: "wallet-1", active: true, text: "Akaunti M-Pesa imewashwa." },
  ])("$button switches it with its audit row", async ({ button, id, active, text }) => {
    const notify = openAccounts("chairperson");
    await press(button);
    expect(batches).toHaveLength(1);
    expect(batches[0]).toMatchObject([
      { table: "cash_accounts", action: "update", payload: { is_active: active } },
      { table: "audit_logs", payload: { action: "cash_account.updated", entity_id: id } },
    ]);
    expect(notify).toHaveBeenCalledWith(text);
  });

  it("is read-only for a secretary: buttons disabled, a keyboard submission writes nothing", async () => {
    openAccounts("secretary");
    expect(screen.getByText("Mwenyekiti au mweka hazina pekee anaweza kuongeza au kusimamisha akaunti.")).toBeTruthy();
    const panel = document.querySelector(".settings-panel") as HTMLElement;
    for (const button of within(panel).getAllByRole("button")) expect((button as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Jina la akaunti"), { target: { value: "Benki mpya" } });
    await act(async () => {
      fireEvent.submit(screen.getByLabelText("Jina la akaunti").closest("form") as HTMLFormElement);
    });
    expect(batches).toEqual([]);
  });
});
