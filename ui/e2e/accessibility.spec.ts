// Every page and every kind of dialog scanned by axe-core against the real host, with the known group:
// nothing a screen reader or a keyboard user would be stopped by (no violation of serious or critical
// impact).
import AxeBuilder from "@axe-core/playwright";
import type { Locator, Page } from "@playwright/test";
import { expect, test } from "./fixtures";
import { openGroup, PAGE_LABELS, showPage } from "./pagesSeed";

const BLOCKING = new Set(["serious", "critical"]);
const SCREENSHOTS = "test-results/accessibility";

/** The serious and critical violations in the window, or in the part of it `selector` names; one line each. */
async function blockingViolations(page: Page, selector?: string): Promise<string[]> {
  const scan = new AxeBuilder({ page });
  if (selector) scan.include(selector);
  const { violations } = await scan.analyze();
  return violations
    .filter((violation) => BLOCKING.has(violation.impact ?? ""))
    .map((violation) => `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
}

async function expectNoBlockingViolation(page: Page, where: string, selector?: string): Promise<void> {
  expect(await blockingViolations(page, selector), where).toEqual([]);
}

/** The dialog open now, scanned on its own, then closed by its close icon. */
async function scanDialog(page: Page, dialog: Locator, where: string): Promise<void> {
  await expect(dialog).toBeVisible();
  await expectNoBlockingViolation(page, where, "[role=dialog]");
  await dialog.getByRole("button", { name: "Funga", exact: true }).first().click();
  await expect(dialog).toHaveCount(0);
}

test.describe("with the known group", () => {
  test.beforeEach(async ({ page }) => {
    await openGroup(page, true);
  });

  test("every page", async ({ page }) => {
    test.slow(); // a whole-window scan of every page
    for (const label of PAGE_LABELS) {
      await showPage(page, label);
      await page.locator(".page-heading, h1").first().waitFor();
      await expectNoBlockingViolation(page, label);
    }
    await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
    await page.locator(".settings-panel").waitFor();
    await expectNoBlockingViolation(page, "Mipangilio");
  });

  for (const label of PAGE_LABELS) {
    test(`every dialog the actions of ${label} open`, async ({ page }) => {
      test.slow(); // one scan per action
      await showPage(page, label);
      const actions = page.locator(".page-actions button");
      for (const name of await actions.allInnerTexts()) {
        await page.locator(".page-actions").getByRole("button", { name: name.trim(), exact: true }).click();
        await scanDialog(page, page.getByRole("dialog"), `${label} · ${name.trim()}`);
      }
    });
  }

  test("a record's dialog, the loan confirmation and a member's statement", async ({ page }) => {
    await showPage(page, "Hisa na akiba");
    await page.locator("tbody tr").filter({ hasText: "HSA-1" }).click();
    const record = page.getByRole("dialog", { name: "HSA-1" });
    await expect(record).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/record-dialog.png` });
    await scanDialog(page, record, "record dialog");

    await showPage(page, "Mikopo");
    await page.locator("tbody tr").filter({ hasText: "OMB-1" }).click();
    await page.getByRole("dialog", { name: "OMB-1" }).getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
    const loan = page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" });
    await expect(loan).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/loan-confirm.png` });
    await scanDialog(page, loan, "loan confirmation");

    await showPage(page, "Wanachama");
    await page.locator("tbody tr").first().click();
    await page.getByRole("dialog").getByRole("button", { name: "Taarifa ya mwanachama" }).click();
    const statement = page.getByRole("dialog", { name: "Taarifa ya mwanachama" });
    await expect(statement.locator(".statement-document")).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/statement.png` });
    await scanDialog(page, statement, "member statement");
  });
});

test("the access screen", async ({ page }) => {
  await page.goto("/");
  await page.waitForFunction(() => typeof window.__FERNO_INVOKE__ === "function");
  await page.getByLabel("Jina la kikundi").waitFor();
  await expectNoBlockingViolation(page, "access screen");
});
