// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { AccessScreen } from "./AccessScreen";
import { DESKTOP_SIGNED_OUT_EVENT } from "../foundation/desktopRouter";

const workspaces = [
  { id: "w1", name: "Umoja", createdAt: "2026-01-01T00:00:00+00:00" },
  { id: "w2", name: "Tumaini", createdAt: "2026-02-01T00:00:00+00:00" },
];

/** A host with the given groups; `failures` makes a command reject with that text. */
function fakeHost(listed = workspaces, failures: Record<string, string> = {}) {
  let session = "";
  const host = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    if (failures[command]) throw failures[command];
    switch (command) {
      case "desktop_bootstrap":
        return { installId: "i1", workspaces: listed };
      case "desktop_login":
        session = String(args.workspaceId);
        return { workspaceId: session, userId: "u1", displayName: "Mwenyekiti" };
      case "desktop_logout":
        session = "";
        return null;
      case "desktop_snapshot": {
        const name = listed.find((workspace) => workspace.id === session)?.name ?? "";
        return {
          workspaceId: session,
          workspaceName: name,
          user: { id: "u1", displayName: name, email: "a@b.tz", phone: "1", role: "chairperson" },
          records: { organizations: [{ id: "o1", name, status: "active" }] },
        };
      }
    }
    throw `Amri haijulikani: ${command}`;
  });
  window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
  return host;
}

const card = () => document.querySelector(".desktop-access-card")!;
const select = () => screen.getByRole<HTMLSelectElement>("combobox", { name: "Kikundi" });

beforeEach(() => {
  window.__FERNO_DESKTOP_USER__ = null;
});
afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
});

describe("AccessScreen", () => {
  it("shows the create card without a way back on first start", async () => {
    fakeHost([]);
    render(<AccessScreen />);
    expect(screen.getByRole("status").textContent).toContain("FERNO inafunguka…");
    await screen.findByRole("heading", { name: "Andaa kikundi chako" });
    expect(screen.queryByRole("button", { name: "Rudi kwenye vikundi" })).toBeNull();
  });

  it("preselects the oldest group and opens it into the shell", async () => {
    const host = fakeHost();
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    expect(select().value).toBe("w1");
    fireEvent.change(select(), { target: { value: "w2" } });
    fireEvent.click(screen.getByRole("button", { name: /Fungua kikundi/ }));
    await screen.findByRole("heading", { level: 1, name: "Muhtasari" });
    expect(host).toHaveBeenCalledWith("desktop_login", { workspaceId: "w2" });
    expect(window.__FERNO_DESKTOP_USER__?.displayName).toBe("Tumaini");
    expect(document.querySelector(".desktop-product-shell")).not.toBeNull();
  });

  it("returns to the list after sign-out, preselecting the group just left", async () => {
    fakeHost();
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    fireEvent.change(select(), { target: { value: "w2" } });
    fireEvent.click(screen.getByRole("button", { name: /Fungua kikundi/ }));
    await screen.findByRole("heading", { level: 1, name: "Muhtasari" });
    window.dispatchEvent(new Event(DESKTOP_SIGNED_OUT_EVENT));
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    expect(select().value).toBe("w2");
    expect(window.__FERNO_DESKTOP_USER__).toBeNull();
  });

  it("offers to try again when the group list cannot be read", async () => {
    const failures: Record<string, string> = { desktop_bootstrap: "Sajili ya vikundi haifunguki: disk I/O error" };
    fakeHost(workspaces, failures);
    render(<AccessScreen />);
    await waitFor(() => expect(card().textContent).toContain("Sajili ya vikundi haifunguki: disk I/O error"));
    delete failures.desktop_bootstrap;
    fireEvent.click(screen.getByRole("button", { name: "Jaribu tena" }));
    await screen.findByRole("heading", { name: "Chagua kikundi" });
  });

  it("shows a failed switch with a retry and a way back to the list", async () => {
    const failures: Record<string, string> = {};
    fakeHost(workspaces, failures);
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    fireEvent.click(screen.getByRole("button", { name: /Fungua kikundi/ }));
    await screen.findByRole("heading", { level: 1, name: "Muhtasari" });

    failures.desktop_login = "Kikundi hakijapatikana kwenye kompyuta hii.";
    fireEvent.click(screen.getByRole("button", { name: /VICOBA/ }));
    fireEvent.click(screen.getByRole("menuitem", { name: /Tumaini/ }));
    await waitFor(() => expect(card().textContent).toContain("Kikundi hakijapatikana kwenye kompyuta hii."));
    expect(screen.getByRole("button", { name: "Jaribu tena" })).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Rudi kwenye vikundi" }));
    await screen.findByRole("heading", { name: "Chagua kikundi" });
    expect(select().value).toBe("w2");
  });

  it("keeps the typed values and shows the host's refusal on the error line", async () => {
    fakeHost([], { desktop_create_workspace: "Weka jina kamili la kikundi." });
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Andaa kikundi chako" });
    const name = screen.getByRole<HTMLInputElement>("textbox", { name: "Jina la kikundi" });
    fireEvent.change(name, { target: { value: " ab " } });
    // The form's own check passes first: every required field is filled.
    fireEvent.change(screen.getByRole("textbox", { name: "Barua pepe" }), { target: { value: "kikundi@mfano.tz" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Namba ya simu" }), { target: { value: "0712000000" } });
    fireEvent.submit(name.form!);
    const error = await screen.findByRole("alert");
    expect(error.className).toBe("desktop-form-error");
    expect(error.textContent).toContain("Weka jina kamili la kikundi.");
    expect(name.value).toBe(" ab ");
  });
});
