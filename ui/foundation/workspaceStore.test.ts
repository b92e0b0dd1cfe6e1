// The workspace store without a window or React: its host is a log of records in memory and its
// events an event target of its own.
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import type { DataVersion } from "../model/snapshotChanges";
import { LoggedRecords } from "../model/testing/loggedRecords";
import type { DesktopUser } from "../model/types";
import { DESKTOP_REFRESH_EVENT, DESKTOP_SIGNED_OUT_EVENT } from "./desktopRouter";
import type { SnapshotScope } from "./hostCommands";
import { createWorkspaceStore, type WorkspaceStore } from "./workspaceStore";

const GROUPS = [
  { id: "ws-1", name: "Umoja", createdAt: "2026-01-01T00:00:00+00:00" },
  { id: "ws-2", name: "Tumaini", createdAt: "2026-02-01T00:00:00+00:00" },
];

/** A group with a closed cycle and the current one, each with one share entry. */
function groupRecords(): LoggedRecords {
  const records = new LoggedRecords("Umoja");
  records.insert("organizations", { id: "o1", name: "Umoja VICOBA", opening_cash: 0 });
  records.insert("cycles", { id: "c0", name: "Mzunguko 2025", starts_on: "2025-01-01", ends_on: "2025-12-31", share_price: 2000, status: "closed" });
  records.insert("cycles", { id: "c1", name: "Mzunguko 2026", starts_on: "2026-01-01", share_price: 2000, status: "active" });
  records.insert("members", { id: "m1", full_name: "Asha", status: "active" });
  records.insert("share_transactions", shareEntry("s0", "c0", 2000));
  records.insert("share_transactions", shareEntry("s1", "c1", 4000));
  return records;
}

function shareEntry(id: string, cycle: string, amount: number) {
  const date = cycle === "c0" ? "2025-03-01" : "2026-03-01";
  return { id, cycle_id: cycle, member_id: "m1", kind: "shares", amount, share_count: amount / 2000, transaction_date: date, status: "posted" };
}

/** The host's commands answered from `records`; `refusals` makes a command reject with that text. */
function storeOver(records: LoggedRecords, refusals: Record<string, string> = {}) {
  const refuse = (command: string) => {
    if (refusals[command]) throw refusals[command];
  };
  const commands = {
    bootstrap: vi.fn(async () => (refuse("bootstrap"), { installId: "i1", workspaces: GROUPS })),
    login: vi.fn(async ({ workspaceId }: { workspaceId: string }) => (refuse("login"), { workspaceId, userId: "user-1", displayName: "Asha" })),
    // The current-cycle read is the whole log here: what matters is the scope asked for and answered.
    snapshot: vi.fn(async (scope: SnapshotScope) => (refuse("snapshot"), { ...records.snapshot(), everyCycle: scope === "every" })),
    changesSince: vi.fn(async (version: DataVersion) => (refuse("changesSince"), records.changesSince(version))),
    createWorkspace: vi.fn(async () => ({ workspaceId: "ws-3", userId: "user-1", displayName: "Asha" })),
  };
  const events = new EventTarget();
  const users: (DesktopUser | null)[] = [];
  const store = createWorkspaceStore({ commands, events, setUser: (user) => users.push(user) });
  stops.push(store.start());
  return { store, commands, events, users };
}

const stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops.splice(0)) stop();
});

/** Waits until the store's state passes `check`. */
function until(store: WorkspaceStore, check: (state: ReturnType<WorkspaceStore["getState"]>) => boolean): Promise<void> {
  return vi.waitFor(() => expect(check(store.getState())).toBe(true));
}

describe("the workspace store", () => {
  it("lists the groups on start and opens one with its views and its signed-in user", async () => {
    const records = groupRecords();
    const { store, commands, users } = storeOver(records);
    await until(store, (state) => state.mode === "login");
    expect(store.getState()).toMatchObject({ selectedWorkspace: "ws-1", view: null, errorText: "" });

    await store.switchWorkspace("ws-1");
    const state = store.getState();
    expect(commands.login).toHaveBeenCalledWith({ workspaceId: "ws-1" });
    expect(commands.snapshot).toHaveBeenCalledWith("current");
    expect(state).toMatchObject({ mode: "workspace", activeWorkspace: "ws-1", selectedWorkspace: "ws-1" });
    expect(state.view).toBe(state.currentView);
    expect(state.view).toEqual(buildLedgerView(records.snapshot()));
    expect(users).toEqual([null, records.snapshot().user]);
  });

  it("tells its readers each change and stops telling one that left", async () => {
    const { store } = storeOver(groupRecords());
    const heard = vi.fn();
    const leave = store.subscribe(heard);
    await until(store, (state) => state.mode === "login");
    const times = heard.mock.calls.length;
    expect(times).toBeGreaterThan(0);
    leave();
    store.showLogin();
    expect(heard).toHaveBeenCalledTimes(times);
  });

  it("catches up with the changes written since its version on a refresh event, without a whole read", async () => {
    const records = groupRecords();
    const { store, commands, events } = storeOver(records);
    await store.switchWorkspace("ws-1");
    records.insert("share_transactions", shareEntry("s2", "c1", 6000));
    events.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT));
    await until(store, (state) => state.view?.totals.shares === 10_000);
    expect(store.getState().view).toEqual(buildLedgerView(records.snapshot()));
    expect(commands.snapshot).toHaveBeenCalledTimes(1);
    expect(commands.changesSince).toHaveBeenCalledTimes(1);
  });

  it("reads every cycle for an earlier cycle, shows it read-only, and goes back to the current cycle's part", async () => {
    const { store, commands } = storeOver(groupRecords());
    await store.switchWorkspace("ws-1");
    await store.chooseCycle("c0");
    expect(commands.snapshot.mock.calls).toEqual([["current"], ["every"]]);
    const earlier = store.getState();
    expect(earlier.view?.cycle?.id).toBe("c0");
    expect(earlier.view?.readOnly).toBe(true);
    expect(earlier.currentView?.cycle?.id).toBe("c1");
    expect(earlier.historyView?.()?.totals.shares).toBe(6000);

    await store.chooseCycle("c1");
    expect(commands.snapshot.mock.calls).toEqual([["current"], ["every"], ["current"]]);
    expect(store.getState().view?.cycle?.id).toBe("c1");
    expect(store.getState().historyView?.()).toBeNull();
  });

  it("keeps the whole read a statement asked for and shows the earlier cycle from it without reading again", async () => {
    const { store, commands } = storeOver(groupRecords());
    await store.switchWorkspace("ws-1");
    await store.needHistory(true);
    await store.chooseCycle("c0");
    expect(commands.snapshot.mock.calls).toEqual([["current"], ["every"]]);
    expect(store.getState().view?.cycle?.id).toBe("c0");
  });

  it("shows why the group list could not be read, and reads it on a retry", async () => {
    const refusals: Record<string, string> = { bootstrap: "Hifadhidata ya vikundi haifunguki." };
    const { store } = storeOver(groupRecords(), refusals);
    await until(store, (state) => state.errorText === "Hifadhidata ya vikundi haifunguki.");
    expect(store.getState()).toMatchObject({ mode: "loading", startup: null });
    delete refusals.bootstrap;
    await store.retry();
    expect(store.getState()).toMatchObject({ mode: "login", errorText: "" });
  });

  it("shows why a group could not be opened, without the last group's view, and opens it on a retry", async () => {
    const refusals: Record<string, string> = {};
    const { store, users } = storeOver(groupRecords(), refusals);
    await store.switchWorkspace("ws-1");
    refusals.snapshot = "Kikundi hakijapatikana.";
    await store.switchWorkspace("ws-2");
    expect(store.getState()).toMatchObject({ mode: "workspace", view: null, selectedWorkspace: "ws-2", errorText: "Kikundi hakijapatikana." });
    expect(users.at(-1)).toBeNull();
    delete refusals.snapshot;
    await store.retry();
    expect(store.getState().errorText).toBe("");
    expect(store.getState().view?.totals.shares).toBe(4000);
  });

  it("keeps the shown view when the changes cannot be read, and shows why", async () => {
    const refusals: Record<string, string> = {};
    const records = groupRecords();
    const { store, events } = storeOver(records, refusals);
    await store.switchWorkspace("ws-1");
    const shown = store.getState().view;
    refusals.changesSince = "Kikundi kimefungwa na programu nyingine.";
    records.insert("share_transactions", shareEntry("s2", "c1", 6000));
    events.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT));
    await until(store, (state) => state.errorText === "Kikundi kimefungwa na programu nyingine.");
    expect(store.getState().view).toBe(shown);
  });

  it("forgets the group and its user when signed out, and lists the groups again", async () => {
    const { store, commands, events, users } = storeOver(groupRecords());
    await store.switchWorkspace("ws-1");
    events.dispatchEvent(new Event(DESKTOP_SIGNED_OUT_EVENT));
    await until(store, (state) => state.mode === "login");
    expect(store.getState().view).toBeNull();
    expect(users.at(-1)).toBeNull();
    expect(commands.bootstrap).toHaveBeenCalledTimes(2);
  });

  it("stops following the events once stopped", async () => {
    const { store, commands, events } = storeOver(groupRecords());
    await store.switchWorkspace("ws-1");
    for (const stop of stops.splice(0)) stop();
    events.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT));
    await Promise.resolve();
    expect(commands.changesSince).not.toHaveBeenCalled();
  });
});
