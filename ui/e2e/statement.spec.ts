// Member statements, their print and CSV, and the dashboard's charts and health figures, against the
// real host with the known group.
import { execFileSync } from "node:child_process";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import type { Locator, Page } from "@playwright/test";
import { statusLabel } from "../model/format";
import { expect, test } from "./fixtures";
import { openGroup, showPage } from "./pagesSeed";

const SHOTS = process.env.FERNO_SHOTS ?? "test-results/screenshots";
const SIZES = [
  { width: 1366, height: 768 },
  { width: 1024, height: 680 },
];

function statementView(page: Page): Locator {
  return page.getByRole("dialog", { name: /^Taarifa / });
}

/** The members page's share and loan cells of a member, "—" read as nothing owed. */
async function memberFigures(page: Page, name: string): Promise<{ shares: string; loan: string }> {
  const row = page.locator(".member-list tbody tr").filter({ hasText: name });
  const cells = (await row.locator("td").allInnerTexts()).map((text) => text.trim());
  const money = (text: string) => (text === "—" ? "TZS 0" : text);
  return { shares: money(cells[3]), loan: money(cells[4]) };
}

async function summaryValue(document: Locator, label: string): Promise<string> {
  const item = document.locator(".statement-summary div").filter({ has: document.page().locator("dt", { hasText: new RegExp(`^${label}$`) }) });
  return (await item.locator("dd").innerText()).trim();
}

async function openStatementOf(page: Page, name: string): Promise<Locator> {
  await page.locator(".member-list tbody tr").filter({ hasText: name }).click();
  await page.getByRole("dialog", { name }).getByRole("button", { name: "Taarifa ya mwanachama" }).click();
  const view = statementView(page);
  await expect(view).toBeVisible();
  return view;
}

/** The page printed as Chromium's PDF with print media, and its text. */
async function printed(page: Page, file: string): Promise<{ text: string; pages: number }> {
  await page.emulateMedia({ media: "print" });
  const pdf = await page.pdf({ preferCSSPageSize: true, printBackground: true });
  await page.emulateMedia({ media: "screen" });
  await mkdir(path.dirname(file), { recursive: true });
  await writeFile(file, pdf);
  const text = execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
  const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  return { text, pages: Number(/^Pages:\s+(\d+)/m.exec(info)?.[1]) };
}

test.describe("with the known group", () => {
  test.beforeEach(async ({ page }) => {
    await openGroup(page, true);
  });

  test("a statement's totals equal the members page's figures; reversed entries are struck through", async ({ page }) => {
    test.slow(); // three statements opened from their members' dialogs
    await showPage(page, "Wanachama");
    for (const name of ["Asha Juma", "Baraka Mollel", "@Zawadi Ally"]) {
      const expected = await memberFigures(page, name);
      const view = await openStatementOf(page, name);
      const document = view.locator(".statement-document");
      await expect(document.locator(".statement-member")).toHaveText(name);
      expect(await summaryValue(document, "Hisa na akiba")).toBe(expected.shares);
      expect(await summaryValue(document, "Salio la mkopo")).toBe(expected.loan);
      const closing = document.locator(".statement-closing td");
      if ((await closing.count()) > 0) expect((await closing.allInnerTexts()).slice(1, 3)).toEqual([expected.shares, expected.loan]);
      await view.getByRole("button", { name: "Funga" }).click();
      await expect(view).toHaveCount(0);
    }
    const asha = await openStatementOf(page, "Asha Juma");
    const reversed = asha.locator(".statement-void", { hasText: "MRJ-2" });
    await expect(reversed).toContainText(`${statusLabel("reversed")} · haihesabiwi`);
    expect(await reversed.locator(".statement-text").first().evaluate((cell) => getComputedStyle(cell).textDecorationLine)).toBe("line-through");
    // The reversed 50,000 leaves the loan balance where the repayment before it left it.
    const balances = await asha.locator("tbody tr").filter({ hasText: /MRJ-[12]/ }).locator("td:nth-child(6)").allInnerTexts();
    expect(balances).toEqual(["TZS 50,000", "TZS 50,000"]);
    await page.keyboard.press("Escape");
    await expect(asha).toHaveCount(0);
  });

  test("\"Chapisha\" prints the statement alone: the PDF holds the group, the member and the totals", async ({ page }) => {
    await showPage(page, "Wanachama");
    const view = await openStatementOf(page, "Asha Juma");
    await page.evaluate(() => {
      (window as unknown as { printed: number }).printed = 0;
      window.print = () => {
        (window as unknown as { printed: number }).printed += 1;
      };
    });
    await view.getByRole("button", { name: "Chapisha" }).click();
    expect(await page.evaluate(() => (window as unknown as { printed: number }).printed)).toBe(1);
    const { text, pages } = await printed(page, `${SHOTS}/statement-asha.pdf`);
    expect(pages).toBe(1);
    for (const expected of ["Umoja VICOBA", "Taarifa ya mwanachama", "Asha Juma", "M-001", "TZS 25,000", "TZS 50,000", "Ukurasa 1 kati ya 1"]) {
      expect(text).toContain(expected);
    }
    expect(text).not.toContain("Menyu ya mfumo");
    expect(text).not.toContain("Tafuta mwanachama");
  });

  test("every member's statement prints on a page of its own and downloads as one CSV", async ({ page }) => {
    await showPage(page, "Wanachama");
    await page.getByRole("button", { name: "Chapisha taarifa za wanachama wote" }).click();
    const view = statementView(page);
    await expect(view.locator(".statement-document")).toHaveCount(4);
    const { text, pages } = await printed(page, `${SHOTS}/statements-all.pdf`);
    expect(pages).toBe(4);
    expect(text).toContain("Ukurasa 4 kati ya 4");
    expect(text.split("\f").filter((sheet) => sheet.trim()).map((sheet) => /Asha Juma|Baraka Mollel|Neema|Zawadi Ally/.exec(sheet)?.[0])).toEqual([
      "Asha Juma",
      "Baraka Mollel",
      "Neema",
      "Zawadi Ally",
    ]);
    const downloading = page.waitForEvent("download");
    await view.getByRole("button", { name: "Pakua CSV" }).click();
    const download = await downloading;
    expect(download.suggestedFilename()).toMatch(/^taarifa-za-wanachama-\d{4}-\d{2}-\d{2}\.csv$/);
    const csv = (await readFile(await download.path())).toString("utf8").split("\n");
    expect(csv[0]).toBe('\uFEFF"Namba","Mwanachama","Tarehe","Maelezo","Kumbukumbu","Kiasi","Hisa na akiba","Salio la mkopo","Faini zinazodaiwa","Hali"');
    expect(csv).toContain(`"M-001","Asha Juma","2026-02-02","Marejesho ya mkopo MKP-1","MRJ-2","50000","25000","50000","0","${statusLabel("reversed")}"`);
    expect(csv).toContain('"M-001","Asha Juma","","Jumla mwishoni","","","25000","50000","5000",""');
  });

  test("the command palette opens a member's statement", async ({ page }) => {
    await page.keyboard.press("Control+k");
    await page.keyboard.type("baraka");
    const palette = page.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
    await palette.getByRole("button", { name: /Taarifa ya mwanachama: Baraka Mollel/ }).click();
    await expect(palette).toHaveCount(0);
    await expect(statementView(page).locator(".statement-member")).toHaveText("Baraka Mollel");
  });

  test("the dashboard draws the cycle's charts with whole-shilling tooltips and the health figures", async ({ page }) => {
    const charts = page.locator("figure.chart");
    await expect(charts).toHaveCount(4);
    await expect(charts.locator("figcaption h3")).toHaveText([
      "Hisa na akiba kwa kila mkutano",
      "Mikopo: iliyotolewa, iliyorejeshwa na inayodaiwa",
      "Nafasi ya fedha",
      "Mahudhurio kwa kila mkutano",
    ]);
    const collections = charts.first();
    await expect(collections.locator(".chart-slot")).toHaveCount(4);
    await collections.locator(".chart-slot").first().focus();
    await expect(collections.locator(".chart-tooltip")).toHaveText(/10 Jan 2026Hisa: TZS 20,000Akiba: TZS 5,000Jumla hadi sasa: TZS 25,000/);
    await page.keyboard.press("ArrowRight");
    await expect(collections.locator(".chart-tooltip")).toContainText("Jumla hadi sasa: TZS 35,000");
    await expect(charts.nth(3).locator(".chart-slot").first()).toHaveAttribute("aria-label", /MKT-1\nWalihudhuria: 10\nWalichelewa: 2\nHawakufika: 3/);
    const health = (label: string) => page.locator(".health-grid .metric-card").filter({ hasText: label }).locator(".metric-value");
    await expect(health("Mahudhurio")).toHaveText("80%");
    await expect(health("Akiba kwa mwanachama")).toHaveText("TZS 11,667");
    await expect(health("Walioondoka")).toHaveText("0");
  });

  for (const size of SIZES) {
    test(`screenshots of the dashboard and a statement at ${size.width}×${size.height}`, async ({ page, consoleErrors }) => {
      await page.setViewportSize(size);
      await page.screenshot({ path: `${SHOTS}/dashboard-${size.width}x${size.height}.png`, fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      expect(overflow).toBeLessThanOrEqual(0);
      await showPage(page, "Wanachama");
      await openStatementOf(page, "Asha Juma");
      await page.screenshot({ path: `${SHOTS}/statement-${size.width}x${size.height}.png` });
      await page.emulateMedia({ media: "print" });
      await page.screenshot({ path: `${SHOTS}/statement-print-${size.width}x${size.height}.png`, fullPage: true });
      await page.emulateMedia({ media: "screen" });
      expect(consoleErrors).toEqual([]);
    });
  }
});

test("an empty cycle shows the empty state in place of the charts", async ({ page }) => {
  await openGroup(page, false);
  await expect(page.locator("figure.chart")).toHaveCount(0);
  const charts = page.getByRole("region", { name: "Mwenendo wa mzunguko" });
  await expect(charts.locator(".empty-state-title")).toHaveText("Bado hakuna takwimu za mzunguko huu");
  await expect(page.locator(".health-grid .metric-value").first()).toHaveText("—");
  await page.setViewportSize(SIZES[1]);
  await page.screenshot({ path: `${SHOTS}/dashboard-empty-${SIZES[1].width}x${SIZES[1].height}.png`, fullPage: true });
});
