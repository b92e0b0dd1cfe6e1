// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, screen } from "@testing-library/react";
import { ROOT_MISSING_MESSAGE, startApp } from "./startApp";

afterEach(() => {
  delete window.__FERNO_INVOKE__;
  document.body.innerHTML = "";
});

describe("startApp", () => {
  it("refuses a page without #root and renders nothing", () => {
    document.body.innerHTML = "<div id='other'></div>";
    expect(() => startApp(document, "Mozilla/5.0 (Windows NT 10.0)")).toThrow(ROOT_MISSING_MESSAGE);
    expect(document.body.innerHTML).toBe("<div id=\"other\"></div>");
    expect(document.documentElement.getAttribute("data-desktop-platform")).toBe("windows");
  });

  it("takes the reply of the first command sent ahead instead of asking the host again", async () => {
    const host = vi.fn(async (command: string) => {
      if (command === "desktop_bootstrap") return { installId: "i1", workspaces: [] };
      throw `Amri haijulikani: ${command}`;
    });
    window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
    document.body.innerHTML = "<div id='root'></div>";

    // What the page's entry imports before the screens.
    await import("../foundation/sendFirstCommand");
    expect(host).toHaveBeenCalledExactlyOnceWith("desktop_bootstrap", {});

    const root = startApp(document, "Mozilla/5.0 (X11; Linux x86_64)");
    await screen.findByRole("heading", { name: "Andaa kikundi chako" });
    expect(host).toHaveBeenCalledTimes(1);
    act(() => root.unmount());
  });
});
