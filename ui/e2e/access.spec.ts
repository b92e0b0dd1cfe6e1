// The access screen against the real host: first start, creating, choosing, switching, signing out.
import { expect, test } from "./fixtures";
import { TUMAINI, UMOJA, createGroups, fillCreateCard, openInterface, openOrganizationMenu, pageHeading } from "./foundationHelpers";

const card = (page: import("@playwright/test").Page) => page.locator(".desktop-access-card");

test("first start shows the create card without a way back to a list", async ({ page }) => {
  await openInterface(page);
  await expect(card(page).getByRole("heading", { name: "Andaa kikundi chako" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Rudi kwenye vikundi" })).toHaveCount(0);
  await expect(page.locator("html")).toHaveAttribute("data-desktop-platform", "other");
});

test("creating a group opens the shell on the overview with the group's name", async ({ page }) => {
  await openInterface(page);
  await fillCreateCard(page, UMOJA);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(UMOJA.organizationName);
  await expect(page.locator(".desktop-product-shell .org-switcher-button")).toContainText(UMOJA.organizationName);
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
  await openInterface(page);
  const [umoja] = await createGroups(page, [UMOJA, TUMAINI]);
  await page.reload();
  const select = page.getByLabel("Kikundi", { exact: true });
  await expect(select).toHaveValue(umoja);
  await expect(select.locator("option")).toHaveText([UMOJA.organizationName, TUMAINI.organizationName]);
  await select.selectOption({ label: TUMAINI.organizationName });
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(pageHeading(page)).toHaveText("Muhtasari");
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(TUMAINI.organizationName);
});

test("the organization menu switches to the other group", async ({ page }) => {
  await openInterface(page);
  await createGroups(page, [UMOJA, TUMAINI]);
  await page.reload();
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(UMOJA.organizationName);

  await openOrganizationMenu(page);
  const menu = page.getByRole("menu", { name: "Chagua kikundi" });
  await expect(menu.getByRole("menuitem")).toHaveText([UMOJA.organizationName, TUMAINI.organizationName, "Ongeza kikundi"]);
  await menu.getByRole("menuitem", { name: TUMAINI.organizationName }).click();
  await expect(page.getByRole("navigation", { name: "Mahali ulipo" })).toContainText(TUMAINI.organizationName);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
});

test("signing out returns to the group list with the group just left preselected", async ({ page }) => {
  await openInterface(page);
  const [, tumaini] = await createGroups(page, [UMOJA, TUMAINI]);
  await page.reload();
  await page.getByLabel("Kikundi", { exact: true }).selectOption(tumaini);
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(pageHeading(page)).toHaveText("Muhtasari");

  await page.getByRole("button", { name: "Toka", exact: true }).click();
  await expect(card(page).getByRole("heading", { name: "Chagua kikundi" })).toBeVisible();
  await expect(page.getByLabel("Kikundi", { exact: true })).toHaveValue(tumaini);
  expect(await page.evaluate(() => window.__FERNO_DESKTOP_USER__ ?? null)).toBeNull();
  // The host session is closed too.
  const snapshot = await page.evaluate(() => window.__FERNO_INVOKE__!("desktop_snapshot").catch((error: unknown) => String(error)));
  expect(snapshot).toBe("Kikao chako kimeisha. Ingia tena.");
});
