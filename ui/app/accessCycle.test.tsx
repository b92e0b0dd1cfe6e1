// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AccessScreen } from "./AccessScreen";
import { DESKTOP_REFRESH_EVENT } from "../foundation/desktopRouter";
import { DESKTOP_RESTORED_EVENT } from "../foundation/hostCommands";
import { BACK_TO_CURRENT } from "../shell/cycleChoice";

// The dashboard draws its charts on every opening; on a busy machine that takes seconds.
vi.setConfig({ testTimeout: 30_000 });

const workspaces = [
  { id: "w1", name: "Umoja", createdAt: "2026-01-01T00:00:00+00:00" },
  { id: "w2", name: "Tumaini", createdAt: "2026-02-01T00:00:00+00:00" },
];

/**
 * Both groups have a closed cycle and the one running now. Asked for the current cycle only, the host
 * says it left rows out, as it does for a group with closed cycles.
 */
function fakeHost() {
  let session = "";
  const host = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    switch (command) {
      case "desktop_bootstrap":
        return { installId: "i1", workspaces };
      case "desktop_login":
        session = String(args.workspaceId);
        return { workspaceId: session, userId: "u1", displayName: "Mwenyekiti" };
      case "desktop_snapshot": {
        const name = workspaces.find((workspace) => workspace.id === session)?.name ?? "";
        return {
          workspaceId: session,
          workspaceName: name,
          user: { id: "u1", displayName: "Asha", email: "a@b.tz", phone: "1", role: "chairperson" },
          everyCycle: args.scope !== "current",
          records: {
            organizations: [{ id: "o1", name, status: "active" }],
            cycles: [
              { id: "c-2025", name: "Mzunguko 2025", starts_on: "2025-01-01", ends_on: "2025-12-31", status: "closed" },
              { id: "c-2026", name: "Mzunguko 2026", starts_on: "2026-01-01", status: "active" },
            ],
          },
        };
      }
    }
    throw `Amri haijulikani: ${command}`;
  });
  window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
  return host;
}

/** The scope each snapshot was asked for, in order. */
const snapshotScopes = (host: ReturnType<typeof fakeHost>) =>
  host.mock.calls.filter(([command]) => command === "desktop_snapshot").map(([, args]) => (args?.scope === "current" ? "current" : "every"));
const banner = () => screen.queryByRole("note");
const shownCycle = () => screen.getByRole("button", { name: /^Mzunguko:/ }).getAttribute("aria-label");

async function openFirstGroup() {
  render(<AccessScreen />);
  await screen.findByRole("heading", { name: "Chagua kikundi" });
  fireEvent.click(screen.getByRole("button", { name: /Fungua kikundi/ }));
  await screen.findByRole("heading", { level: 1, name: "Muhtasari" });
}

/** The earlier cycle is shown once the whole workspace it needs has been read. */
async function chooseEarlierCycle() {
  fireEvent.click(screen.getByRole("button", { name: /^Mzunguko:/ }));
  fireEvent.click(within(screen.getByRole("menu", { name: "Chagua mzunguko" })).getByRole("menuitemradio", { name: /Mzunguko 2025/ }));
  await waitFor(() => expect(banner()?.textContent).toContain("Mzunguko 2025"));
}

afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
  window.__FERNO_DESKTOP_USER__ = null;
});

describe("the cycle shown by the open group", () => {
  it("is kept across a refresh and dropped after a restore", async () => {
    const host = fakeHost();
    await openFirstGroup();
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");

    await chooseEarlierCycle();
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2025, Umefungwa");

    window.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT));
    await waitFor(() => expect(snapshotScopes(host)).toHaveLength(3));
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2025, Umefungwa");

    window.dispatchEvent(new Event(DESKTOP_RESTORED_EVENT));
    await waitFor(() => expect(snapshotScopes(host)).toHaveLength(4));
    await waitFor(() => expect(banner()).toBeNull());
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");
    // The earlier cycle, and the refresh while it was shown, read the whole workspace; the rest only
    // what the current cycle needs.
    expect(snapshotScopes(host)).toEqual(["current", "every", "every", "current"]);
  });

  it("reads the current cycle's part again once the pages go back to it", async () => {
    const host = fakeHost();
    await openFirstGroup();
    await chooseEarlierCycle();

    fireEvent.click(screen.getByRole("button", { name: BACK_TO_CURRENT }));
    await waitFor(() => expect(banner()).toBeNull());
    await waitFor(() => expect(snapshotScopes(host)).toEqual(["current", "every", "current"]));
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");
  });

  it("starts on the current cycle in the group switched to", async () => {
    fakeHost();
    await openFirstGroup();
    await chooseEarlierCycle();

    fireEvent.click(screen.getByRole("button", { name: /VICOBA/ }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Tumaini/ }));
    await waitFor(() => expect(screen.getByRole("navigation", { name: "Mahali ulipo" }).textContent).toContain("Tumaini"));
    expect(banner()).toBeNull();
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");
  });
});
