// The application shell against the real host: the command palette, panels and how it looks.
import { fileURLToPath } from "node:url";
import type { Page } from "@playwright/test";
import { expect, test } from "./fixtures";
import { UMOJA, createGroups, fillCreateCard, openInterface, pageHeading } from "./foundationHelpers";

const SCREENSHOTS = fileURLToPath(new URL("../test-results/screenshots", import.meta.url));
const SIZES = [
  { width: 1440, height: 900 },
  { width: 1024, height: 680 },
];

async function openNewGroup(page: Page): Promise<void> {
  await openInterface(page);
  await fillCreateCard(page, UMOJA);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
}

test("the command palette lists Faini alone for \"fa\" and switches to it", async ({ page }) => {
  await openNewGroup(page);
  await page.keyboard.press("Control+k");
  const palette = page.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
  // The eleven pages, then the two backup actions.
  await expect(palette.getByRole("button")).toHaveCount(13);
  await expect(palette.getByRole("button", { name: /Hifadhi nakala|Rejesha nakala/ })).toHaveCount(2);
  await expect(palette.getByRole("button", { name: /Mipangilio/ })).toHaveCount(0);
  await page.keyboard.type("fa");
  await expect(palette.getByRole("button")).toHaveText([/^\s*Faini\s*Nenda\s*$/]);
  await palette.getByRole("button", { name: /Faini/ }).click();
  await expect(palette).toHaveCount(0);
  await expect(pageHeading(page)).toHaveText("Faini");
  await expect(page.getByRole("button", { name: "Toza faini" })).toBeVisible();
  await expect(page.getByRole("button", { name: "Rekodi malipo" })).toBeVisible();
});

test("Escape closes the palette and the panels; the bell lists the group's next steps", async ({ page }) => {
  await openNewGroup(page);
  await page.keyboard.press("Control+K");
  await expect(page.getByRole("dialog", { name: "Tafuta ndani ya FERNO" })).toBeVisible();
  await page.keyboard.press("Escape");
  await expect(page.getByRole("dialog")).toHaveCount(0);

  await page.getByRole("button", { name: "Fungua arifa" }).click();
  const panel = page.getByRole("dialog", { name: "Arifa" });
  await expect(panel).toContainText("Anza kwa kuongeza wanachama");
  await expect(panel).toContainText("Mzunguko wa sasa");
  await page.keyboard.press("Escape");
  await expect(panel).toHaveCount(0);
});

for (const size of SIZES) {
  test(`looks finished at ${size.width}×${size.height}`, async ({ page }) => {
    test.slow(); // two page loads and many screenshots
    await page.setViewportSize(size);
    await openInterface(page);
    await expect(page.getByRole("heading", { name: "Andaa kikundi chako" })).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/access-create-${size.width}.png` });

    await createGroups(page, [UMOJA]);
    await page.reload();
    await expect(page.getByRole("heading", { name: "Chagua kikundi" })).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/access-login-${size.width}.png` });

    await page.getByRole("button", { name: "Fungua kikundi" }).click();
    await expect(pageHeading(page)).toHaveText("Muhtasari");
    await page.screenshot({ path: `${SCREENSHOTS}/shell-overview-${size.width}.png` });

    // Nothing on the first screen may spill sideways.
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    expect(overflow).toBeLessThanOrEqual(0);

    const narrow = size.width < 1100;
    await expect(page.getByRole("button", { name: "Fungua menyu" })).toBeVisible({ visible: narrow });
    if (narrow) {
      await page.getByRole("button", { name: "Fungua menyu" }).click();
      await expect(page.getByRole("navigation", { name: "Menyu ya mfumo" })).toBeVisible();
      // The whole menu fits the window: the brand at the top and the footer at the bottom stay in
      // view, and only the page list scrolls.
      await expect(page.locator(".app-sidebar").getByRole("button", { name: "Funga menyu" })).toBeInViewport({ ratio: 1 });
      await expect(page.locator(".app-sidebar-footer").getByRole("button", { name: "Fungua wasifu" })).toBeInViewport({ ratio: 1 });
      const sidebar = await page.locator(".app-sidebar").evaluate((aside) => aside.scrollHeight - aside.clientHeight);
      expect(sidebar).toBeLessThanOrEqual(0);
      await page.screenshot({ path: `${SCREENSHOTS}/shell-sidebar-${size.width}.png` });
    }
    await page.getByRole("navigation", { name: "Menyu ya mfumo" }).getByRole("button", { name: "Mfuko wa Jamii" }).click();
    await expect(pageHeading(page)).toHaveText("Mfuko wa Jamii");
    // A page switch closes the slide-in sidebar; the wide one stays.
    await expect(page.getByRole("navigation", { name: "Menyu ya mfumo" })).toBeVisible({ visible: !narrow });
    await page.screenshot({ path: `${SCREENSHOTS}/shell-jamii-${size.width}.png` });
  });
}
