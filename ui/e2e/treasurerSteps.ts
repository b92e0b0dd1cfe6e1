// What a treasurer does in the window, step by step, for the browser tests that walk through a
// group's books: pages opened from the menu, recording dialogs filled and saved, notices read, and
// the figures each page shows read back as the text on screen.
import type { Locator, Page } from "@playwright/test";
import { expect } from "./fixtures";
import { pageHeading, showPage } from "./foundationHelpers";

/** Shows a page from the menu and waits for its title (the share-out page's title is its own). */
export async function openPage(page: Page, label: string, title = label): Promise<void> {
  await showPage(page, label);
  await expect(pageHeading(page)).toHaveText(title);
}

/** The notice says the text; it is closed so the next one stands alone. */
export async function expectNotice(page: Page, text: string | RegExp): Promise<void> {
  const notice = page.getByRole("status").filter({ hasText: text });
  await expect(notice).toBeVisible();
  // It may already have gone by itself on a slow machine.
  await page.getByRole("button", { name: "Funga ujumbe" }).click({ timeout: 2000 }).catch(() => undefined);
  await expect(notice).toHaveCount(0);
}

/** A page's header button opens its dialog. */
export async function openDialog(page: Page, action: string, title: string): Promise<Locator> {
  await page.getByRole("button", { name: action, exact: true }).click();
  const dialog = page.getByRole("dialog", { name: title });
  await expect(dialog).toBeVisible();
  return dialog;
}

/** Presses the dialog's button and waits for the notice; the dialog is gone. */
export async function saveDialog(dialog: Locator, button: string, notice: string | RegExp): Promise<void> {
  await dialog.getByRole("button", { name: button, exact: true }).click();
  await expectNotice(dialog.page(), notice);
  await expect(dialog).toHaveCount(0);
}

export function field(scope: Locator | Page, label: string): Locator {
  return scope.getByLabel(label, { exact: true });
}

/** Picks the one option of a select whose text matches. */
export async function choose(scope: Locator, label: string, option: RegExp): Promise<void> {
  const select = field(scope, label);
  const texts = await select.locator("option").allTextContents();
  const matching = texts.filter((text) => option.test(text));
  expect(matching, `${label}: ${option}`).toHaveLength(1);
  await select.selectOption({ label: matching[0] });
}

/** The value of a metric card, found by its exact label. */
export function metric(page: Page, label: string): Locator {
  return page
    .locator(".metric-card")
    .filter({ has: page.locator(".metric-label").getByText(label, { exact: true }) })
    .locator(".metric-value");
}

/** One figure of the box panel: "Mfuko wa mikopo", "Mfuko wa Jamii" or "Jumla sandukuni". */
export function fundFigure(page: Page, label: string): Locator {
  return page
    .getByRole("region", { name: "Fedha za kikundi" })
    .locator(".funds-figure")
    .filter({ has: page.locator("dt").getByText(label, { exact: true }) })
    .locator("strong");
}

/** The balance on a cash account's card of the cash page. */
export function accountBalance(page: Page, name: string): Locator {
  return page.locator(".account-card").filter({ has: page.locator(".account-name", { hasText: name }) }).locator(".account-balance");
}

/** The cells of every row of a record list, in the order shown. */
export async function listCells(page: Page, title: string): Promise<string[][]> {
  const rows = page.getByRole("table", { name: title, exact: true }).locator("tbody tr");
  const cells: string[][] = [];
  for (const row of await rows.all()) cells.push((await row.locator("td").allInnerTexts()).map((text) => text.trim()));
  return cells;
}

/** Shows another cycle through the header's selector; `name` is the cycle's name. */
export async function viewCycle(page: Page, name: string): Promise<void> {
  await page.locator(".cycle-selector-button").click();
  await page.getByRole("menu", { name: "Chagua mzunguko" }).getByRole("menuitemradio").filter({ hasText: name }).click();
  await expect(page.locator(".cycle-selector-name")).toHaveText(name);
}
