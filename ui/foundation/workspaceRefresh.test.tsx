// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import type { ChangesReply, DataVersion } from "../model/snapshotChanges";
import { LoggedRecords } from "../model/testing/loggedRecords";
import { DESKTOP_REFRESH_EVENT } from "./desktopRouter";
import { useWorkspace } from "./useWorkspace";

/** A group with two members who bought shares, in a store that keeps the host's change log. */
function groupStore(): LoggedRecords {
  const store = new LoggedRecords("Umoja");
  store.insert("organizations", { id: "o1", name: "Umoja VICOBA", opening_cash: 0 });
  store.insert("cycles", { id: "c1", name: "Mzunguko 2026", starts_on: "2026-01-01", share_price: 2000, status: "active" });
  store.insert("cash_accounts", { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true });
  store.insert("members", { id: "m1", full_name: "Asha", status: "active" });
  store.insert("members", { id: "m2", full_name: "Baraka", status: "active" });
  store.insert("share_transactions", shareEntry("s1", "m1", 4000));
  return store;
}

function shareEntry(id: string, member: string, amount: number) {
  return { id, cycle_id: "c1", member_id: member, kind: "shares", amount, share_count: amount / 2000, transaction_date: "2026-03-01", status: "posted" };
}

/** The host's commands answered from the store; `held` keeps a changes reply back until released. */
function fakeHost(store: LoggedRecords) {
  let hold: Promise<void> | null = null;
  let refusal = "";
  const host = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    switch (command) {
      case "desktop_bootstrap":
        return { installId: "i1", workspaces: [{ id: "ws-1", name: "Umoja", createdAt: "2026-01-01T00:00:00+00:00" }] };
      case "desktop_login":
        return { workspaceId: "ws-1", userId: "user-1", displayName: "Asha Mussa" };
      case "desktop_snapshot":
        return store.snapshot();
      case "desktop_changes_since": {
        // The reply is what the file holds when the host reads it, not when it was asked.
        if (hold) await hold;
        if (refusal) throw refusal;
        return store.changesSince(args.version as DataVersion) satisfies ChangesReply;
      }
    }
    throw `Amri haijulikani: ${command}`;
  });
  window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
  const calls = (command: string) => host.mock.calls.filter(([name]) => name === command).length;
  return {
    snapshots: () => calls("desktop_snapshot"),
    changeReads: () => calls("desktop_changes_since"),
    /** Every changes read fails with `text` until it is set back to "". */
    refuseChanges(text: string) {
      refusal = text;
    },
    /** Holds every changes reply until the returned function is called. */
    holdChanges(): () => void {
      let release = () => {};
      hold = new Promise((resolve) => (release = resolve));
      return () => {
        hold = null;
        release();
      };
    },
  };
}

async function openGroup(store: LoggedRecords) {
  const host = fakeHost(store);
  const hook = renderHook(() => useWorkspace());
  await waitFor(() => expect(hook.result.current.mode).toBe("login"));
  await act(() => hook.result.current.switchWorkspace("ws-1"));
  expect(hook.result.current.view?.totals.shares).toBe(4000);
  return { host, hook };
}

const refreshEvent = () => act(() => void window.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT)));

/** The view of a whole snapshot read now, to compare the refreshed one with. */
const freshView = (store: LoggedRecords) => buildLedgerView(store.snapshot());

afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
  window.__FERNO_DESKTOP_USER__ = null;
});

describe("the refresh after a write", () => {
  it("reads only the records written since the held version and shows what a whole read shows", async () => {
    const store = groupStore();
    const { host, hook } = await openGroup(store);
    store.insert("share_transactions", shareEntry("s2", "m2", 6000));
    store.update("members", { full_name: "Asha Mussa" }, (row) => row.id === "m1");
    await refreshEvent();
    await waitFor(() => expect(hook.result.current.view?.totals.shares).toBe(10_000));
    expect(hook.result.current.view).toEqual(freshView(store));
    expect(host.snapshots()).toBe(1);
    expect(host.changeReads()).toBe(1);
    expect(hook.result.current.errorText).toBe("");
  });

  it.each([
    {
      name: "the host finds the held version from another file (a restored copy)",
      write: (store: LoggedRecords) => {
        store.restore();
        store.insert("share_transactions", shareEntry("s2", "m2", 8000));
      },
    },
    {
      name: "the changes cannot be placed for sure",
      write: (store: LoggedRecords) => {
        store.insert("share_transactions", shareEntry("s2", "m2", 2000));
        store.insert("share_transactions", shareEntry("s3", "m1", 4000));
        store.update("share_transactions", { amount: 4000, share_count: 2 }, (row) => row.id === "s2");
      },
    },
  ])("reads the whole group again when $name", async ({ write }) => {
    const store = groupStore();
    const { host, hook } = await openGroup(store);
    write(store);
    await refreshEvent();
    await waitFor(() => expect(host.snapshots()).toBe(2));
    await waitFor(() => expect(hook.result.current.view?.totals.shares).toBe(12_000));
    expect(hook.result.current.view).toEqual(freshView(store));
    expect(host.changeReads()).toBe(1);
  });

  it("keeps the shown view, without a rebuild, when nothing was written", async () => {
    const store = groupStore();
    const { host, hook } = await openGroup(store);
    const shown = hook.result.current.view;
    await refreshEvent();
    await waitFor(() => expect(host.changeReads()).toBe(1));
    expect(hook.result.current.view).toBe(shown);
  });

  it("folds the refreshes asked for while one runs into one more read", async () => {
    const store = groupStore();
    const { host, hook } = await openGroup(store);
    const release = host.holdChanges();
    store.insert("share_transactions", shareEntry("s2", "m2", 2000));
    await refreshEvent();
    store.insert("share_transactions", shareEntry("s3", "m2", 2000));
    await refreshEvent();
    store.insert("share_transactions", shareEntry("s4", "m2", 2000));
    await refreshEvent();
    await act(async () => release());
    await waitFor(() => expect(hook.result.current.view?.totals.shares).toBe(10_000));
    expect(host.changeReads()).toBe(2);
    expect(hook.result.current.view).toEqual(freshView(store));
  });

  it("keeps the shown view and shows why when the changes cannot be read, and catches up at the next refresh", async () => {
    const store = groupStore();
    const { host, hook } = await openGroup(store);
    const shown = hook.result.current.view;
    store.insert("share_transactions", shareEntry("s2", "m2", 2000));
    host.refuseChanges("Kikundi hakijapatikana kwenye kompyuta hii.");
    await refreshEvent();
    await waitFor(() => expect(hook.result.current.errorText).toBe("Kikundi hakijapatikana kwenye kompyuta hii."));
    expect(hook.result.current.view).toBe(shown);

    host.refuseChanges("");
    await refreshEvent();
    await waitFor(() => expect(hook.result.current.view?.totals.shares).toBe(6000));
    expect(hook.result.current.view).toEqual(freshView(store));
  });

  it("drops changes read for a snapshot that a whole read replaced meanwhile", async () => {
    const store = groupStore();
    const { host, hook } = await openGroup(store);
    const release = host.holdChanges();
    store.insert("share_transactions", shareEntry("s2", "m2", 2000));
    await refreshEvent();
    store.insert("share_transactions", shareEntry("s3", "m2", 2000));
    await act(() => hook.result.current.switchWorkspace("ws-1"));
    const whole = hook.result.current.view;
    expect(whole?.totals.shares).toBe(8000);
    await act(async () => release());
    await waitFor(() => expect(host.changeReads()).toBe(1));
    expect(hook.result.current.view).toBe(whole);
  });
});
