// "Ripoti ya utendaji" against the real host: a group with known figures, its row on a chosen end
// date saved as CSV and as Excel, every column read back (the workbook with the same library in node).
import { readFile } from "node:fs/promises";
import ExcelJS from "exceljs";
import type { Page } from "@playwright/test";
import { PERFORMANCE_COLUMNS } from "../model/performanceReport";
import { expect, invoke, test } from "./fixtures";
import { openInterface, showPage, UMOJA } from "./foundationHelpers";
import { EXPECTED, REPORT_DATE, seedGroup } from "./performanceSeed";

const SHOTS = process.env.FERNO_SHOTS ?? "test-results/screenshots";
const SIZES = [
  { width: 1366, height: 768 },
  { width: 1024, height: 680 },
];
/** A CSV line of quoted cells, as the reports write them. */
function csvCells(line: string): string[] {
  return [...line.matchAll(/"((?:[^"]|"")*)"/g)].map((match) => match[1].replaceAll('""', '"'));
}

async function openReport(page: Page) {
  await openInterface(page);
  await seedGroup(page);
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await page.locator(".app-shell").waitFor();
  await showPage(page, "Ripoti");
  const report = page.getByRole("region", { name: "Ripoti ya utendaji" });
  await report.getByLabel("Tarehe ya ripoti").fill("30/06/2026");
  await expect(report.locator('[data-column="report_date"] .performance-value')).toHaveText("30 Jun 2026");
  return report;
}

test.describe("the performance report", () => {
  // The first workbook waits for the spreadsheet library to load.
  test.describe.configure({ timeout: 90_000 });

  test("shows the group's figures on the chosen date and saves them as CSV and as Excel, every column as known", async ({ page, consoleErrors }) => {
    const report = await openReport(page);
    await expect(report.locator('[data-column="portfolio_at_risk"] .performance-value')).toHaveText("0.5147 · 51.47%");
    await expect(report.locator('[data-column="loans_outstanding_value"] .performance-value')).toHaveText("TZS 68,000");

    const csvDownload = page.waitForEvent("download");
    await report.getByRole("button", { name: "Pakua CSV" }).click();
    const csvFile = await csvDownload;
    expect(csvFile.suggestedFilename()).toBe(`ripoti-ya-utendaji-${REPORT_DATE}.csv`);
    const [heading, values, ...rest] = (await readFile(await csvFile.path())).toString("utf8").replace(/^\uFEFF/, "").split("\n");
    expect(csvCells(heading)).toEqual([...PERFORMANCE_COLUMNS]);
    expect(rest).toEqual([]);
    expect(csvCells(values)).toEqual(PERFORMANCE_COLUMNS.map((column) => String(EXPECTED[column])));

    const excelDownload = page.waitForEvent("download");
    await report.getByRole("button", { name: "Pakua Excel" }).click();
    const excelFile = await excelDownload;
    expect(excelFile.suggestedFilename()).toBe(`ripoti-ya-utendaji-${REPORT_DATE}.xlsx`);
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(new Uint8Array(await readFile(await excelFile.path())).buffer);
    expect(workbook.worksheets.map((sheet) => sheet.name)).toEqual(["Ripoti ya utendaji"]);
    const sheet = workbook.worksheets[0];
    expect(sheet.rowCount).toBe(2);
    const rowValues = (number: number) => PERFORMANCE_COLUMNS.map((_, index) => sheet.getRow(number).getCell(index + 1).value);
    expect(rowValues(1)).toEqual([...PERFORMANCE_COLUMNS]);
    expect(rowValues(2)).toEqual(PERFORMANCE_COLUMNS.map((column) => EXPECTED[column]));
    // The workbook library ran under the window's content policy without a complaint.
    expect(consoleErrors).toEqual([]);
  });

  test("says haijajazwa for the fields a group left empty", async ({ page }) => {
    await openInterface(page);
    await invoke(page, "desktop_create_workspace", { ...UMOJA });
    await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
    await page.locator(".app-shell").waitFor();
    await showPage(page, "Ripoti");
    const report = page.getByRole("region", { name: "Ripoti ya utendaji" });
    for (const column of ["trained_by", "trainer", "first_training_date", "women_now", "property_now", "debts", "portfolio_at_risk"]) {
      await expect(report.locator(`[data-column="${column}"] .performance-value`), column).toHaveText("haijajazwa");
    }
  });

  for (const size of SIZES) {
    test(`screenshot of the reports page at ${size.width}×${size.height}`, async ({ page, consoleErrors }) => {
      await page.setViewportSize(size);
      const report = await openReport(page);
      await report.scrollIntoViewIfNeeded();
      await page.screenshot({ path: `${SHOTS}/performance-report-${size.width}x${size.height}.png` });
      await page.screenshot({ path: `${SHOTS}/reports-page-${size.width}x${size.height}.png`, fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      expect(overflow).toBeLessThanOrEqual(0);
      expect(consoleErrors).toEqual([]);
    });
  }
});
