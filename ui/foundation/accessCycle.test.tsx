// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AccessScreen } from "./AccessScreen";
import { DESKTOP_REFRESH_EVENT } from "./desktopRouter";
import { DESKTOP_RESTORED_EVENT } from "./hostCommands";

// The dashboard draws its charts on every opening; on a busy machine that takes seconds.
vi.setConfig({ testTimeout: 30_000 });

const workspaces = [
  { id: "w1", name: "Umoja", createdAt: "2026-01-01T00:00:00+00:00" },
  { id: "w2", name: "Tumaini", createdAt: "2026-02-01T00:00:00+00:00" },
];

/** Both groups have a closed cycle and the one running now. */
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

const snapshots = (host: ReturnType<typeof fakeHost>) => host.mock.calls.filter(([command]) => command === "desktop_snapshot").length;
const banner = () => screen.queryByRole("note");
const shownCycle = () => screen.getByRole("button", { name: /^Mzunguko:/ }).getAttribute("aria-label");

function chooseEarlierCycle() {
  fireEvent.click(screen.getByRole("button", { name: /^Mzunguko:/ }));
  fireEvent.click(within(screen.getByRole("menu", { name: "Chagua mzunguko" })).getByRole("menuitemradio", { name: /Mzunguko 2025/ }));
  expect(banner()?.textContent).toContain("Mzunguko 2025");
}

afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
  window.__FERNO_DESKTOP_USER__ = null;
});

describe("the cycle shown by the open group", () => {
  it("is kept across a refresh and dropped after a restore", async () => {
    const host = fakeHost();
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    fireEvent.click(screen.getByRole("button", { name: /Fungua kikundi/ }));
    await screen.findByRole("heading", { level: 1, name: "Muhtasari" });
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");

    chooseEarlierCycle();
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2025, Umefungwa");

    window.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT));
    await waitFor(() => expect(snapshots(host)).toBe(2));
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2025, Umefungwa");

    window.dispatchEvent(new Event(DESKTOP_RESTORED_EVENT));
    await waitFor(() => expect(snapshots(host)).toBe(3));
    await waitFor(() => expect(banner()).toBeNull());
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");
  });

  it("starts on the current cycle in the group switched to", async () => {
    fakeHost();
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    fireEvent.click(screen.getByRole("button", { name: /Fungua kikundi/ }));
    await screen.findByRole("heading", { level: 1, name: "Muhtasari" });
    chooseEarlierCycle();

    fireEvent.click(screen.getByRole("button", { name: /VICOBA/ }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Tumaini/ }));
    await waitFor(() => expect(screen.getByRole("navigation", { name: "Mahali ulipo" }).textContent).toContain("Tumaini"));
    expect(banner()).toBeNull();
    expect(shownCycle()).toBe("Mzunguko: Mzunguko 2026, Unaendelea");
  });
});
