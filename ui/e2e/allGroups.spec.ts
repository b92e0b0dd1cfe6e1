// "Vikundi vyote" against the real host: two groups on one computer, one with known figures; every
// group read from the group menu while another stays open, the table sorted, and the workbook of every
// group's performance row read back column by column. The open group and the groups read are unchanged.
import { readFile } from "node:fs/promises";
import ExcelJS from "exceljs";
import type { Page } from "@playwright/test";
import { PERFORMANCE_COLUMNS, performanceRow } from "../model/performanceReport";
import type { SnapshotRecords } from "../model/snapshotChanges";
import { expect, invoke, test } from "./fixtures";
import { openInterface, TUMAINI, UMOJA } from "./foundationHelpers";
import { EXPECTED, REPORT_DATE, seedGroup } from "./performanceSeed";

const SHOTS = process.env.FERNO_SHOTS ?? "test-results/screenshots";

interface GroupSnapshot {
  workspaceId: string;
  records: SnapshotRecords;
  version: unknown;
}

/** Umoja with its known figures, then Tumaini, which stays the open group. */
async function twoGroups(page: Page): Promise<{ umoja: string; tumaini: string }> {
  await openInterface(page);
  await seedGroup(page);
  const umoja = (await invoke<GroupSnapshot>(page, "desktop_snapshot")).workspaceId;
  await invoke(page, "desktop_create_workspace", { ...TUMAINI });
  const tumaini = (await invoke<GroupSnapshot>(page, "desktop_snapshot")).workspaceId;
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await page.locator(".app-shell").waitFor();
  return { umoja, tumaini };
}

async function openAllGroups(page: Page) {
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("button", { name: /Tumaini Group/ }).first().click();
  await page.getByRole("menuitem", { name: "Vikundi vyote" }).click();
  const table = page.getByRole("table", { name: "Vikundi vyote kwenye kompyuta hii" });
  await page.getByLabel("Tarehe ya ripoti").fill("30/06/2026");
  await expect(page.getByRole("status")).toHaveCount(0);
  await expect(table.locator("tbody tr")).toHaveCount(2);
  return table;
}

test.describe("every group at a glance", () => {
  // The first workbook waits for the spreadsheet library to load.
  test.describe.configure({ timeout: 90_000 });

  test("reads every group without leaving the open one, sorts them and saves every group's row", async ({ page, consoleErrors }) => {
    const { umoja, tumaini } = await twoGroups(page);
    const before = await invoke<GroupSnapshot>(page, "desktop_group_snapshot", { workspaceId: umoja });
    const table = await openAllGroups(page);

    const names = () => table.locator("tbody tr td:first-child").allTextContents();
    expect(await names()).toEqual([TUMAINI.organizationName, UMOJA.organizationName]);
    await table.getByRole("button", { name: "Wanachama" }).click();
    await table.getByRole("button", { name: "Wanachama" }).click();
    await expect(table.getByRole("columnheader", { name: "Wanachama" })).toHaveAttribute("aria-sort", "descending");
    expect(await names()).toEqual([UMOJA.organizationName, TUMAINI.organizationName]);
    const umojaRow = table.locator("tbody tr").first();
    await expect(umojaRow.locator("td").nth(1)).toHaveText("Unaendelea");
    await expect(umojaRow.locator("td").nth(2)).toHaveText("4");

    const download = page.waitForEvent("download");
    await page.getByRole("button", { name: "Pakua Excel ya vikundi vyote" }).click();
    const file = await download;
    expect(file.suggestedFilename()).toBe(`vikundi-vyote-${REPORT_DATE}.xlsx`);
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(new Uint8Array(await readFile(await file.path())).buffer);
    const sheet = workbook.worksheets[0];
    expect(sheet.rowCount).toBe(3);
    const rowValues = (number: number) => PERFORMANCE_COLUMNS.map((_, index) => sheet.getRow(number).getCell(index + 1).value);
    expect(rowValues(1)).toEqual([...PERFORMANCE_COLUMNS]);
    // Umoja's row is the known one; Tumaini's is what the report computes from its own records.
    expect(rowValues(2)).toEqual(PERFORMANCE_COLUMNS.map((column) => EXPECTED[column]));
    const tumainiRecords = (await invoke<GroupSnapshot>(page, "desktop_group_snapshot", { workspaceId: tumaini })).records;
    const tumainiRow = performanceRow(tumainiRecords, REPORT_DATE);
    expect(tumainiRow.group_name).toBe(TUMAINI.organizationName);
    expect(rowValues(3)).toEqual(PERFORMANCE_COLUMNS.map((column) => tumainiRow[column]));

    // Nothing moved: the open group is still Tumaini and Umoja's records are where they were.
    expect((await invoke<GroupSnapshot>(page, "desktop_snapshot")).workspaceId).toBe(tumaini);
    const after = await invoke<GroupSnapshot>(page, "desktop_group_snapshot", { workspaceId: umoja });
    expect(after.version).toEqual(before.version);
    expect(after.records).toEqual(before.records);
    expect(consoleErrors).toEqual([]);
  });

  for (const size of [
    { width: 1366, height: 768 },
    { width: 1024, height: 680 },
  ]) {
    test(`screenshot at ${size.width}×${size.height}`, async ({ page, consoleErrors }) => {
      await page.setViewportSize(size);
      await twoGroups(page);
      await openAllGroups(page);
      await page.screenshot({ path: `${SHOTS}/all-groups-${size.width}x${size.height}.png` });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      expect(overflow).toBeLessThanOrEqual(0);
      expect(consoleErrors).toEqual([]);
    });
  }
});
