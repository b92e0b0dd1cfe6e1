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
    expect(csv[0]).toBe('\uFEFF"Namba","Mwanachama","Mzunguko","Tarehe","Maelezo","Kumbukumbu","Kiasi","Hisa na akiba","Salio la mkopo","Faini zinazodaiwa","Hali"');
    expect(csv).toContain(`"M-001","Asha Juma","Mzunguko wa sasa","2026-02-02","Marejesho ya mkopo MKP-1","MRJ-2","50000","25000","50000","0","${statusLabel("reversed")}"`);
    expect(csv).toContain('"M-001","Asha Juma","Mzunguko wa sasa","","Jumla mwishoni","","","25000","50000","5000",""');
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

  test("once the cycle is closed, the statement opens the next cycle on the debts carried and reads every cycle", async ({ page, consoleErrors }) => {
    test.slow(); // a second cycle written through the host, then two pages and the statement
    // The seeded cycle closes; the next starts the day after it ends, and Asha repays 10,000 of MKP-1 in it.
    await page.evaluate(async () => {
      const invoke = window.__FERNO_INVOKE__!;
      type Row = Record<string, unknown>;
      const { records } = (await invoke("desktop_snapshot")) as { records: Record<string, Row[]> };
      const old = records.cycles[0];
      const org = String(records.organizations[0].id);
      const mutate = (table: string, action: string, payload: unknown, filters: unknown[] = []) =>
        invoke("desktop_mutate", { request: { table, action, payload, filters, select: false, single: false } });
      const day = new Date(`${String(old.ends_on)}T00:00:00Z`);
      day.setUTCDate(day.getUTCDate() + 1);
      const startsOn = day.toISOString().slice(0, 10);
      await mutate("cycles", "insert", [
        { id: "c-next", organization_id: org, name: "Mzunguko unaofuata", starts_on: startsOn, share_price: 10000, status: "active", previous_cycle_id: old.id },
      ]);
      await mutate("cycles", "update", { status: "closed", closed_at: new Date().toISOString() }, [{ column: "id", operator: "eq", value: old.id }]);
      await mutate("repayments", "insert", [
        {
          organization_id: org,
          cycle_id: "c-next",
          cash_account_id: String(records.cash_accounts[0].id),
          id: "r-next",
          reference: "MRJ-9",
          member_id: "m1",
          loan_id: "l1",
          amount: 10000,
          principal_amount: 10000,
          interest_amount: 0,
          payment_date: startsOn,
          status: "posted",
        },
      ]);
      window.dispatchEvent(new Event("ferno:desktop-refresh"));
    });
    await showPage(page, "Wanachama");
    const expected = await memberFigures(page, "Asha Juma");
    expect(expected).toEqual({ shares: "TZS 0", loan: "TZS 40,000" });
    const view = await openStatementOf(page, "Asha Juma");
    const document = view.locator(".statement-document");
    // Her shares went back at the old cycle's share-out; her loan and her fine are still owed.
    await expect(document.locator(".statement-opening td")).toHaveText(["Salio kutoka mizunguko iliyopita", "TZS 0", "TZS 50,000", "TZS 5,000"]);
    await expect(document.locator(".statement-closing td")).toHaveText(["Jumla mwishoni", expected.shares, expected.loan, "TZS 5,000"]);
    await view.getByRole("combobox").selectOption({ label: "Mizunguko yote" });
    await expect(document.locator(".statement-cycle-head")).toHaveText([/^Mzunguko wa sasa · /, /^Mzunguko unaofuata · Tangu /]);
    await expect(document.locator("tbody tr").filter({ hasText: "MRJ-1" })).toHaveCount(1);
    await expect(document.locator(".statement-closing td")).toHaveText(["Jumla mwishoni", expected.shares, expected.loan, "TZS 5,000"]);
    await page.setViewportSize(SIZES[0]);
    await page.screenshot({ path: `${SHOTS}/statement-every-cycle-${SIZES[0].width}x${SIZES[0].height}.png` });
    await page.keyboard.press("Escape");
    // The closed cycle's loan is listed for its repayments, but offers no change the host would refuse.
    await showPage(page, "Mikopo");
    await page.getByRole("row", { name: /MKP-1/ }).click();
    const loan = page.getByRole("dialog", { name: "MKP-1" });
    await expect(loan.getByRole("button", { name: "Funga" }).last()).toBeVisible();
    await expect(loan.getByRole("button", { name: "Batilisha" })).toHaveCount(0);
    expect(consoleErrors).toEqual([]);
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
