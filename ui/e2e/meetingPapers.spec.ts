// The papers of a meeting against the real host: a posted meeting's printed summary, its closing
// figures shown to the room, and the share-out sheet of thirty members on two landscape pages. The
// PDFs, their pages as PNG and the room's view at two window sizes go to test-results/screenshots/papers.
import { execFileSync } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import path from "node:path";
import type { Locator, Page } from "@playwright/test";
import { expect, insertRows, storedRows, test } from "./fixtures";
import { openGroupMadeByHost, showPage } from "./foundationHelpers";
import { openGroup } from "./pagesSeed";

const SHOTS = "test-results/screenshots/papers";

/** The page printed as Chromium's PDF, each of its pages as a PNG beside it, and its text split by page. */
async function printed(page: Page, name: string): Promise<string[]> {
  const file = `${SHOTS}/${name}.pdf`;
  await mkdir(path.dirname(file), { recursive: true });
  await page.emulateMedia({ media: "print" });
  await writeFile(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
  await page.emulateMedia({ media: "screen" });
  execFileSync("pdftoppm", ["-png", "-r", "80", file, `${SHOTS}/${name}`]);
  const text = execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
  return text.split("\f").filter((sheet) => sheet.trim());
}

/** The texts of each row's cells (or of each figure's label and value). */
const cellTexts = async (rows: Locator) =>
  Promise.all((await rows.all()).map(async (row) => (await row.locator(":scope > *").allInnerTexts()).map((text) => text.trim())));

async function openMeeting(page: Page): Promise<Locator> {
  await showPage(page, "Mikutano");
  await page.getByRole("row", { name: /MKT-1/ }).click();
  const detail = page.getByRole("dialog", { name: "MKT-1" });
  await expect(detail).toBeVisible();
  return detail;
}

test.describe("a posted meeting of the known group", () => {
  test.beforeEach(async ({ page }) => {
    await openGroup(page, true);
  });

  // On its day Asha repaid 60,000 and paid 20,000 of Jamii; before it the box had 150,000 opening cash,
  // 35,000 of shares and savings, and 120,000 lent out.
  test("its summary prints on one A4 page with the attendance, the money by kind and the box", async ({ page, consoleErrors }) => {
    const detail = await openMeeting(page);
    await page.screenshot({ path: `${SHOTS}/meeting-detail.png` });
    await detail.getByRole("button", { name: "Chapisha muhtasari wa mkutano" }).click();
    const paper = page.getByRole("article", { name: "Muhtasari wa mkutano" });
    await expect(paper).toBeVisible();
    await page.screenshot({ path: `${SHOTS}/meeting-summary-screen.png` });
    expect(await cellTexts(paper.locator(".paper-attendance div"))).toEqual([
      ["Waliohudhuria", "10"],
      ["Waliochelewa", "2"],
      ["Wasiokuwepo", "3"],
      ["Ruhusa", "0"],
    ]);
    const [cameIn, wentOut] = await paper.locator(".paper-money").all();
    const moved = (await cellTexts(cameIn.locator("tbody tr"))).filter((cells) => cells[1] !== "—");
    expect(moved).toEqual([
      ["Michango ya Jamii", "1", "TZS 20,000"],
      ["Marejesho ya mikopo", "1", "TZS 60,000"],
    ]);
    expect(await cellTexts(cameIn.locator("tfoot tr"))).toEqual([["Jumla", "TZS 80,000"]]);
    expect(await cellTexts(wentOut.locator("tfoot tr"))).toEqual([["Jumla", "TZS 0"]]);
    const box = await cellTexts(paper.locator(".paper-box tbody tr:not(.paper-box-group)"));
    expect(box.slice(0, 3)).toEqual([
      ["Mfuko wa mikopo", "TZS 65,000", "TZS 125,000"],
      ["Mfuko wa Jamii", "TZS 0", "TZS 20,000"],
      ["Jumla sandukuni", "TZS 65,000", "TZS 145,000"],
    ]);
    expect(box.slice(3).map((cells) => cells.slice(1))).toEqual([["TZS 65,000", "TZS 145,000"]]);

    const pages = await printed(page, "meeting-summary");
    expect(pages).toHaveLength(1);
    for (const text of ["Umoja VICOBA", "Muhtasari wa mkutano", "MKT-1", "Ofisi ya kijiji", "Mwenyekiti", "Mweka hazina", "TZS 145,000"]) {
      expect(pages[0]).toContain(text);
    }
    expect(pages[0]).not.toContain("Menyu ya mfumo");
    await page.keyboard.press("Escape");
    await expect(paper).toHaveCount(0);
    await expect(detail).toBeVisible();
    expect(consoleErrors).toEqual([]);
  });

  test("\"Onyesha kwa wanachama\" fills the window and Escape leaves it, back to the meeting", async ({ page }) => {
    for (const size of [
      { width: 1366, height: 768 },
      { width: 1024, height: 680 },
    ]) {
      await page.setViewportSize(size);
      const detail = await openMeeting(page);
      const opener = detail.getByRole("button", { name: "Onyesha kwa wanachama" });
      await opener.click();
      const room = page.getByRole("dialog", { name: "Fedha za kikundi baada ya mkutano" });
      await expect(room).toBeVisible();
      await expect(room.locator(".projection-total strong")).toHaveText("TZS 145,000");
      await expect(room.getByRole("region", { name: "Vilivyoingia" })).toContainText("TZS 80,000");
      const shown = await room.boundingBox();
      expect(shown).toEqual({ x: 0, y: 0, ...size });
      // Everything fits the window: nothing scrolls.
      expect(await room.locator(".projection-body").evaluate((body) => body.scrollHeight <= body.clientHeight)).toBe(true);
      expect(await room.locator(".projection-total strong").evaluate((figure) => parseFloat(getComputedStyle(figure).fontSize))).toBeGreaterThanOrEqual(48);
      await page.screenshot({ path: `${SHOTS}/room-${size.width}x${size.height}.png` });
      await page.keyboard.press("Tab");
      expect(await room.evaluate((dialog) => dialog.contains(document.activeElement))).toBe(true);
      await page.keyboard.press("Escape");
      await expect(room).toHaveCount(0);
      await expect(opener).toBeFocused();
      await page.keyboard.press("Escape");
      await expect(detail).toHaveCount(0);
    }
  });
});

const NAMES = ["Asha", "Baraka", "Neema", "Zawadi", "Mwanaidi", "Juma", "Rehema", "Halima", "Salma", "Khadija"];
const SURNAMES = ["Mollel", "Said", "Mushi", "Kimaro"];

test("the share-out sheet of thirty members prints on two landscape pages, the head on both", async ({ page, consoleErrors }) => {
  await openGroupMadeByHost(page);
  const [org] = await storedRows(page, "organizations");
  const [cycle] = await storedRows(page, "cycles");
  const people = Array.from({ length: 30 }, (_, index) => ({
    id: `m${index + 1}`,
    organization_id: org.id,
    member_no: `M-${String(index + 1).padStart(3, "0")}`,
    full_name: `${NAMES[index % NAMES.length]} ${SURNAMES[index % SURNAMES.length]}`,
    status: "active",
  }));
  await insertRows(page, "members", people);
  await insertRows(page, "share_out_cycles", [
    { id: "so1", organization_id: org.id, cycle_id: cycle.id, reference: "MGA-1", distributable_surplus: 46500, eligible_shares: 465, status: "approved" },
  ]);
  // Member n holds n + 1 shares of 10,000 and earns 100 a share; every fifth owes 5,000.
  const lines = people.map((member, index) => {
    const shares = index + 1;
    const capital = shares * 10000;
    const surplus = shares * 100;
    const deductions = (index + 1) % 5 === 0 ? 5000 : 0;
    return {
      id: `sl${index}`,
      organization_id: org.id,
      share_out_cycle_id: "so1",
      member_id: member.id,
      eligible_shares: shares,
      gross_payout: capital + surplus,
      deductions,
      final_payout: capital + surplus - deductions,
      calculation_details: { member_capital: capital, surplus_share: surplus },
    };
  });
  await insertRows(page, "share_out_lines", lines);
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));

  await showPage(page, "Mgao");
  await page.getByRole("button", { name: "Chapisha karatasi ya mgao" }).scrollIntoViewIfNeeded();
  await page.screenshot({ path: `${SHOTS}/share-out-page.png` });
  await page.getByRole("button", { name: "Chapisha karatasi ya mgao" }).click();
  const sheet = page.getByRole("article", { name: "Karatasi ya mgao" });
  await expect(sheet.locator("tbody tr")).toHaveCount(30);
  await page.screenshot({ path: `${SHOTS}/share-out-sheet-screen.png` });
  const rows = await cellTexts(sheet.locator("tbody tr"));
  expect(rows[0]).toEqual(["1", "Asha Mollel\nM-001", "1", "TZS 10,000", "TZS 100", "TZS 0", "TZS 10,100", ""]);
  expect(rows[4]).toEqual(["5", "Mwanaidi Mollel\nM-005", "5", "TZS 50,000", "TZS 500", "TZS 5,000", "TZS 45,500", ""]);
  expect(await cellTexts(sheet.locator("tfoot tr"))).toEqual([
    ["Jumla (30)", "465", "TZS 4,650,000", "TZS 46,500", "TZS 30,000", "TZS 4,666,500", ""],
  ]);
  const signatureColumn = await sheet.locator("thead th.paper-sign").boundingBox();
  const tableWidth = (await sheet.locator("table").boundingBox())!.width;
  expect(signatureColumn!.width / tableWidth).toBeGreaterThan(0.25);

  const pages = await printed(page, "share-out-sheet");
  expect(pages).toHaveLength(2);
  // The table head is set in capitals, as every table head.
  for (const text of pages) expect(text.toLowerCase()).toContain("sahihi / alama ya kidole");
  expect(pages[0]).toContain("Karatasi ya mgao");
  expect(pages[1]).toContain("Jumla (30)");
  expect(pages[1]).toContain("Katibu");
  expect(pages[1]).toContain("Ukurasa 2 kati ya 2");
  expect(consoleErrors).toEqual([]);
});
