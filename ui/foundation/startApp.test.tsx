// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { ROOT_MISSING_MESSAGE, startApp } from "./startApp";

describe("startApp", () => {
  it("refuses a page without #root and renders nothing", () => {
    document.body.innerHTML = "<div id='other'></div>";
    expect(() => startApp(document, "Mozilla/5.0 (Windows NT 10.0)")).toThrow(ROOT_MISSING_MESSAGE);
    expect(document.body.innerHTML).toBe("<div id=\"other\"></div>");
    expect(document.documentElement.getAttribute("data-desktop-platform")).toBe("windows");
  });
});
