import { existsSync } from "node:fs";
import path from "node:path";
import { expect, invoke, test } from "./fixtures";

type BootstrapState = { installId: string; workspaces: unknown[] };

test("the interface loads under its content policy and reaches the real host", async ({
  page,
  ferno,
  consoleErrors,
}) => {
  const response = await page.goto("/");
  const policy = response?.headers()["content-security-policy"] ?? "";
  expect(policy).toContain("default-src 'self'");
  expect(policy).toContain("script-src 'self'");

  // A fresh data directory holds no group, so start-up lands on the form that creates one.
  await expect(page.getByRole("heading", { name: "Andaa kikundi chako" })).toBeVisible();
  expect(existsSync(path.join(ferno.dataDir, "tz.jaleko.ferno", "ferno-global.sqlite3"))).toBe(true);

  const state = await invoke<BootstrapState>(page, "desktop_bootstrap");
  expect(state.installId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  expect(state.workspaces).toEqual([]);
  // A failing command rejects with the host's plain text, as in the window.
  await expect(invoke(page, "desktop_snapshot")).rejects.toThrow("Kikao chako kimeisha. Ingia tena.");

  expect(consoleErrors).toEqual([]);
});
