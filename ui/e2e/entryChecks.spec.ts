// Entries checked before they are stored, against the real host: each refusal shows its Swahili
// text beside the field inside the dialog, keeps what was typed and stores nothing. Also the
// search, the offered balances, adding members one after another and the members file.
import { readFile } from "node:fs/promises";
import type { Locator, Page } from "@playwright/test";
import { expect, invoke, test } from "./fixtures";
import { UMOJA, openInterface, pageHeading, showPage } from "./foundationHelpers";
import { openGroup } from "./pagesSeed";

const SHOTS = "test-results/screenshots";
type Row = Record<string, unknown>;

async function storedRows(page: Page): Promise<Record<string, Row[]>> {
  const snapshot = await invoke<{ records: Record<string, Row[]> }>(page, "desktop_snapshot");
  return snapshot.records;
}

/** How many rows each table holds, to show that a refusal stored nothing. */
async function rowCounts(page: Page): Promise<Record<string, number>> {
  const records = await storedRows(page);
  return Object.fromEntries(Object.entries(records).map(([table, rows]) => [table, rows.length]));
}

/** Sets the current cycle's dates and reloads the open group. */
async function setCycleDates(page: Page, startsOn: string, endsOn: string): Promise<void> {
  const cycleId = String((await storedRows(page)).cycles[0].id);
  await page.evaluate(
    async ({ id, starts_on, ends_on }) => {
      await window.__FERNO_INVOKE__!("desktop_mutate", {
        request: { table: "cycles", action: "update", payload: { starts_on, ends_on }, filters: [{ column: "id", operator: "eq", value: id }], select: false, single: false },
      });
      window.dispatchEvent(new Event("ferno:desktop-refresh"));
    },
    { id: cycleId, starts_on: startsOn, ends_on: endsOn },
  );
}

function dialog(page: Page): Locator {
  return page.locator("form.recording-dialog");
}

/** The text shown beside a field of the open dialog, found through the field's description. */
async function textBeside(field: Locator): Promise<string> {
  const ids = ((await field.getAttribute("aria-describedby")) ?? "").split(" ").filter(Boolean);
  const texts = await Promise.all(ids.map((id) => field.page().locator(`[id="${id}"][role=alert]`).allTextContents()));
  return texts.flat().join(" ");
}

async function openForm(page: Page, pageLabel: string, action: string): Promise<Locator> {
  await showPage(page, pageLabel);
  await page.getByRole("button", { name: action, exact: true }).click();
  return dialog(page);
}

test("each refused entry stays in its dialog with its text beside the field, and nothing is stored", async ({ page, consoleErrors }) => {
  await openGroup(page, true);
  await setCycleDates(page, "2026-01-01", "2026-12-31");
  const before = await rowCounts(page);

  // A date before the cycle's start.
  let form = await openForm(page, "Hisa na akiba", "Rekodi hisa");
  await form.getByLabel("Mwanachama").selectOption({ label: "Asha Juma · M-001" });
  await form.getByLabel("Idadi ya hisa").fill("2");
  const date = form.getByLabel("Tarehe", { exact: true });
  // Written day first, as people here write dates.
  await date.fill("31/12/2025");
  await form.getByRole("button", { name: "Weka muamala" }).click();
  await expect.poll(() => textBeside(date)).toBe("Tarehe iwe ndani ya mzunguko: kuanzia 01 Jan 2026 hadi 31 Des 2026.");
  await expect(date).toBeFocused();
  await expect(date).toHaveValue("31/12/2025");
  await expect(form.getByLabel("Idadi ya hisa")).toHaveValue("2");
  await page.setViewportSize({ width: 1024, height: 680 });
  await page.screenshot({ path: `${SHOTS}/entry-date-outside-cycle.png` });
  await page.setViewportSize({ width: 1440, height: 900 });
  // Before the member joined (5 January), within the cycle.
  await date.fill("02/01/2026");
  await form.getByRole("button", { name: "Weka muamala" }).click();
  await expect.poll(() => textBeside(date)).toBe("Tarehe isiwe kabla ya mwanachama kujiunga (05 Jan 2026).");
  // Fixed, it is stored, as the ISO date.
  await date.fill("02/03/2026");
  await expect.poll(() => textBeside(date)).toBe("");
  await form.getByRole("button", { name: "Weka muamala" }).click();
  await expect(form).toHaveCount(0);
  expect((await rowCounts(page)).share_transactions).toBe(before.share_transactions + 1);
  expect((await storedRows(page)).share_transactions.some((row) => row.transaction_date === "2026-03-02")).toBe(true);

  // A member number another member has.
  form = await openForm(page, "Wanachama", "Ongeza mwanachama");
  await form.getByLabel("Jina kamili").fill("Zuhura Said");
  const number = form.getByLabel("Namba ya mwanachama");
  await number.fill(" m-002 ");
  await form.getByRole("button", { name: "Hifadhi mwanachama" }).click();
  await expect.poll(() => textBeside(number)).toBe("Namba m-002 tayari ni ya mwanachama mwingine.");
  await expect(form.getByLabel("Jina kamili")).toHaveValue("Zuhura Said");
  await form.getByRole("button", { name: "Ghairi" }).click();
  await page.getByRole("button", { name: "Ondoa mabadiliko" }).click();

  // Nothing filled in the income form: the program's own texts, never the browser's bubble.
  form = await openForm(page, "Kitabu cha fedha", "Rekodi muamala");
  await expect(form).toHaveAttribute("novalidate", "");
  await form.getByRole("button", { name: "Hifadhi muamala" }).click();
  await expect.poll(() => textBeside(form.getByLabel("Kundi"))).toBe("Chagua kimojawapo.");
  await expect.poll(() => textBeside(form.getByLabel("Kiasi (TZS)"))).toBe("Weka kiasi.");
  await expect(form.getByLabel("Kundi")).toBeFocused();
  // A minus sign is refused, not dropped.
  await form.getByLabel("Kiasi (TZS)").fill("-27000");
  await form.getByRole("button", { name: "Hifadhi muamala" }).click();
  await expect(form.getByRole("alert").filter({ hasText: "bila alama ya kutoa" })).toHaveText("Weka kiasi kwa tarakimu tu, bila alama ya kutoa.");
  await expect(form.getByLabel("Kiasi (TZS)")).toHaveValue("-27000");
  await page.setViewportSize({ width: 1024, height: 680 });
  await page.screenshot({ path: `${SHOTS}/entry-income-refused.png` });
  await page.setViewportSize({ width: 1440, height: 900 });
  await form.getByRole("button", { name: "Ghairi" }).click();
  await page.getByRole("button", { name: "Ondoa mabadiliko" }).click();

  // More than a fine's balance, though the form offered the balance.
  form = await openForm(page, "Faini", "Rekodi malipo");
  await form.getByLabel("Mwanachama").selectOption({ label: "Baraka Mollel · M-002" });
  await form.getByLabel("Faini", { exact: true }).selectOption({ index: 1 });
  const amount = form.getByLabel("Kiasi (TZS)");
  await expect(amount).toHaveValue("2,500");
  await amount.fill("2,501");
  await form.getByRole("button", { name: "Hifadhi malipo" }).click();
  await expect.poll(() => textBeside(amount)).toBe("Kiasi kisizidi 2,500.");
  await expect(amount).toHaveValue("2,501");

  expect(await rowCounts(page)).toEqual({ ...before, share_transactions: before.share_transactions + 1, audit_logs: before.audit_logs + 1 });
  expect(consoleErrors).toEqual([]);
});

test("the repayment form offers the loan's balance and adding members can go on in the same dialog", async ({ page }) => {
  await openGroup(page, true);
  let form = await openForm(page, "Marejesho", "Rekodi marejesho");
  await form.getByLabel("Mwanachama").selectOption({ label: "Baraka Mollel · M-002" });
  await form.getByLabel("Mkopo", { exact: true }).selectOption({ index: 1 });
  await expect(form.getByLabel("Kiasi (TZS)")).toHaveValue("22,000");
  await form.getByRole("button", { name: "Ghairi" }).click();
  await page.getByRole("button", { name: "Ondoa mabadiliko" }).click();

  form = await openForm(page, "Wanachama", "Ongeza mwanachama");
  await expect(form.locator(".required-legend")).toHaveText("* lazima");
  for (const [name, memberNumber] of [
    ["Zuhura Said", "M-005"],
    ["Halima Omari", "M-006"],
  ]) {
    await form.getByLabel("Jina kamili").fill(name);
    await form.getByLabel("Namba ya mwanachama").fill(memberNumber);
    await form.getByRole("button", { name: "Hifadhi na ongeza mwingine" }).click();
    await expect(form.getByRole("status")).toHaveText("Mwanachama ameongezwa kwenye kikundi.");
    await expect(form.getByLabel("Jina kamili")).toHaveValue("");
    await expect(form.getByLabel("Jina kamili")).toBeFocused();
  }
  await page.setViewportSize({ width: 1024, height: 680 });
  await page.screenshot({ path: `${SHOTS}/member-add-another.png` });
  await page.setViewportSize({ width: 1440, height: 900 });
  // The number just stored is now in use.
  await form.getByLabel("Jina kamili").fill("Rehema Juma");
  await form.getByLabel("Namba ya mwanachama").fill("M-006");
  await form.getByRole("button", { name: "Hifadhi mwanachama" }).click();
  await expect.poll(() => textBeside(form.getByLabel("Namba ya mwanachama"))).toBe("Namba M-006 tayari ni ya mwanachama mwingine.");
  const members = (await storedRows(page)).members.map((member) => member.member_no);
  expect(members.filter((memberNumber) => memberNumber === "M-005" || memberNumber === "M-006")).toEqual(["M-005", "M-006"]);
});

test("the search finds members by number and entries by reference, and opens them", async ({ page }) => {
  await openGroup(page, true);
  await page.keyboard.press("Control+k");
  const palette = page.getByRole("dialog", { name: "Tafuta ndani ya FERNO" });
  await palette.getByRole("textbox").fill("m-002");
  await expect(palette.getByRole("button", { name: /^Baraka Mollel · M-002/ })).toBeVisible();
  await page.setViewportSize({ width: 1024, height: 680 });
  await page.screenshot({ path: `${SHOTS}/search-member.png` });
  await palette.getByRole("button", { name: /^Baraka Mollel · M-002/ }).click();
  await expect(pageHeading(page)).toHaveText("Wanachama");
  await expect(page.getByRole("dialog", { name: "Baraka Mollel" })).toBeVisible();
  await page.keyboard.press("Escape");

  await page.keyboard.press("Control+k");
  await palette.getByRole("textbox").fill("mrj-1");
  await expect(palette.getByRole("button", { name: /Fungua/ })).toHaveText([/^MRJ-1 · Marejesho · Asha Juma/]);
  await page.keyboard.press("Enter");
  await expect(pageHeading(page)).toHaveText("Marejesho");
  await expect(page.getByRole("dialog", { name: "MRJ-1" })).toBeVisible();
  await page.screenshot({ path: `${SHOTS}/search-opened-entry.png` });
});

test("settings and the first screen check their fields in Swahili and claim nothing", async ({ page }) => {
  await openInterface(page);
  const card = page.locator("form.desktop-access-form");
  await expect(card.locator(".field-required")).toHaveCount(3);
  await card.getByLabel("Barua pepe").fill("umoja");
  await card.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect.poll(() => textBeside(card.getByLabel("Jina la kikundi"))).toBe("Jaza sehemu hii.");
  await expect.poll(() => textBeside(card.getByLabel("Barua pepe"))).toBe("Andika barua pepe sahihi, mfano jina@mfano.co.tz.");
  await expect.poll(() => textBeside(card.getByLabel("Namba ya simu"))).toBe("Jaza sehemu hii.");
  await page.setViewportSize({ width: 1024, height: 680 });
  await page.screenshot({ path: `${SHOTS}/access-required.png` });
  await page.setViewportSize({ width: 1440, height: 900 });
  expect((await invoke<{ workspaces: unknown[] }>(page, "desktop_bootstrap")).workspaces).toEqual([]);
  await card.getByLabel("Jina la kikundi").fill(UMOJA.organizationName);
  await card.getByLabel("Barua pepe").fill(UMOJA.email);
  await card.getByLabel("Namba ya simu").fill(UMOJA.phone);
  await card.getByRole("button", { name: "Fungua kikundi" }).click();
  await expect(pageHeading(page)).toHaveText("Muhtasari");

  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  const name = page.getByLabel("Jina la kikundi");
  await name.fill("");
  await page.getByRole("button", { name: "Hifadhi taarifa" }).click();
  await expect.poll(() => textBeside(name)).toBe("Jaza sehemu hii.");
  await page.screenshot({ path: `${SHOTS}/settings-group-required.png` });
  expect((await storedRows(page)).organizations[0].name).toBe(UMOJA.organizationName);

  await page.getByRole("button", { name: /Sera za fedha/ }).click();
  await expect(page.getByLabel("Msingi wa uhasibu").locator("option")).toHaveText([
    "Taslimu (fedha zinapoingia au kutoka)",
    "Ulimbikizaji (mapato na gharama zinapostahili)",
  ]);
  await page.getByRole("button", { name: /Miunganisho/ }).click();
  await expect(page.getByRole("list", { name: "Miunganisho" })).toContainText("Haijaunganishwa");
  await expect(page.getByText("Imeunganishwa")).toHaveCount(0);
  await page.screenshot({ path: `${SHOTS}/settings-integrations.png` });
});

test("the members file holds amounts as numbers and dates as ISO dates", async ({ page }) => {
  await openGroup(page, true);
  await showPage(page, "Ripoti");
  const downloading = page.waitForEvent("download");
  await page.getByRole("button", { name: "Pakua Orodha ya wanachama" }).click();
  const text = (await readFile(await (await downloading).path())).toString("utf8");
  expect(text.split("\n")[1]).toBe('"M-001","Asha Juma","+255 712 345 678","2026-01-05","25000","50000","Hai"');
});
