// The access screen against the real host: first start, creating, choosing, switching, signing out.
import type { Page } from "@playwright/test";
import { expect, invoke, test } from "./fixtures";
import { TUMAINI, UMOJA, createGroups, fillCreateCard, openInterface, openOrganizationMenu, pageHeading } from "./foundationHelpers";

const card = (page: Page) => page.locator(".desktop-access-card");
const groupSelect = (page: Page) => page.locator('select[name="workspaceId"]');

/** Registers two groups through the host, then starts the interface again to list them. */
async function startWithTwoGroups(page: Page): Promise<string[]> {
  // Two page loads and two switches of group: allow for a busy machine.
  test.slow();
  await openInterface(page);
  const ids = await createGroups(page, [UMOJA, TUMAINI]);
  await page.reload();
  return ids;
}

test("first start shows the create card without a way back to a list", async ({ page }) => {
  await openInterface(page);
  await expect(card(page).getByRole("heading", { name: "Andaa kikundi chako" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Rudi kwenye vikundi" })).toHaveCount(0);
  await expect(page.locator("html")).toHaveAttribute("data-desktop-platform", "other");
});

test("creating a group opens the shell on the overview with the group's name", async ({ page, consoleErrors }) => {
  await openInterface(page);
  await fillCreateCard(page, UMOJA);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(UMOJA.organizationName);
  await expect(page.locator(".desktop-product-shell .org-switcher-button")).toContainText(UMOJA.organizationName);
  expect(consoleErrors).toEqual([]);
});

test("a name the host refuses shows its message on the error line and keeps the input", async ({ page }) => {
  await openInterface(page);
  // Two letters with spaces around them pass the browser's length check; the host trims and refuses.
  await fillCreateCard(page, { ...UMOJA, organizationName: "  ab  " });
  await expect(page.locator(".desktop-form-error")).toHaveText(/Weka jina kamili la kikundi\.$/);
  await expect(page.getByLabel("Jina la kikundi")).toHaveValue("  ab  ");
  await expect(page.getByRole("button", { name: "Fungua kikundi" })).toBeEnabled();
});

test("with two groups the card preselects the oldest and opens the chosen one", async ({ page }) => {
  const [umoja] = await startWithTwoGroups(page);
  const select = groupSelect(page);
  await expect(select).toHaveValue(umoja);
  await expect(select.locator("option")).toHaveText([UMOJA.organizationName, TUMAINI.organizationName]);
  await select.selectOption({ label: TUMAINI.organizationName });
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(pageHeading(page)).toHaveText("Muhtasari");
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(TUMAINI.organizationName);
});

test("the organization menu switches to the other group", async ({ page }) => {
  await startWithTwoGroups(page);
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(UMOJA.organizationName);

  await openOrganizationMenu(page);
  const menu = page.getByRole("menu", { name: "Chagua kikundi" });
  await expect(menu.locator(".org-menu-name")).toHaveText([UMOJA.organizationName, TUMAINI.organizationName]);
  await expect(menu.getByRole("menuitem").last()).toHaveText(/Ongeza kikundi$/);
  await menu.getByRole("menuitem", { name: TUMAINI.organizationName }).click();
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(TUMAINI.organizationName);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
});

test("signing out returns to the group list with the group just left preselected", async ({ page }) => {
  const [, tumaini] = await startWithTwoGroups(page);
  await groupSelect(page).selectOption(tumaini);
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(pageHeading(page)).toHaveText("Muhtasari");

  await page.getByRole("button", { name: "Toka", exact: true }).click();
  await expect(card(page).getByRole("heading", { name: "Chagua kikundi" })).toBeVisible();
  await expect(groupSelect(page)).toHaveValue(tumaini);
  expect(await page.evaluate(() => window.__FERNO_DESKTOP_USER__ ?? null)).toBeNull();
  // The host session is closed too.
  await expect(invoke(page, "desktop_snapshot")).rejects.toThrow("Kikao chako kimeisha. Ingia tena.");
});
