// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AppShell } from "./AppShell";
import { testView } from "../model/testing/testView";

function renderShell(role: string) {
  render(
    <AppShell
      accountMode
      organizationName="Umoja Kikundi"
      accountData={testView({ role })}
      organizations={[{ id: "w1", name: "Umoja Kikundi" }]}
      activeOrganizationId="w1"
      onOrganizationSelect={vi.fn()}
      onCreateOrganization={vi.fn()}
    />,
  );
  fireEvent.keyDown(window, { key: "k", ctrlKey: true });
  const palette = screen.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
  fireEvent.change(within(palette).getByRole("textbox"), { target: { value: "nakala" } });
  return palette;
}

afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
});

describe("backup actions in the command palette", () => {
  it("backs up from the palette: it closes and the notice names the file", async () => {
    const host = vi.fn(async () => ({ status: "saved", fileName: "FERNO-Umoja Kikundi-2026-05-04.ferno", bytes: 4096 }));
    window.__FERNO_INVOKE__ = host;
    const palette = renderShell("chairperson");
    expect(within(palette).getAllByRole("button").map((entry) => entry.textContent)).toEqual([
      "Hifadhi nakalaAnza ",
      "Rejesha nakalaAnza ",
    ]);
    fireEvent.click(within(palette).getByRole("button", { name: /Hifadhi nakala/ }));
    expect(screen.queryByRole("dialog", { name: "Tafuta ndani ya FERNO" })).toBeNull();
    expect((await screen.findByRole("status")).textContent).toContain("Nakala imehifadhiwa: FERNO-Umoja Kikundi-2026-05-04.ferno");
    expect(host).toHaveBeenCalledWith("desktop_save_backup", {});
  });

  it("offers no backup action to anyone but the chairperson", () => {
    const palette = renderShell("treasurer");
    expect(within(palette).queryAllByRole("button")).toEqual([]);
    expect(within(palette).queryByText("Vitendo")).toBeNull();
  });
});
