// The review pages, the dashboard and the reports against the real host with a known group.
import { readFile } from "node:fs/promises";
import type { Locator, Page } from "@playwright/test";
import { expect, test } from "./fixtures";
import { openGroup, showPage } from "./pagesSeed";

const PAGE_LABELS = [
  "Muhtasari",
  "Wanachama",
  "Mikutano",
  "Hisa na akiba",
  "Mfuko wa Jamii",
  "Mikopo",
  "Marejesho",
  "Faini",
  "Kitabu cha fedha",
  "Mgao",
  "Ripoti",
];
const SIZES = [
  { width: 1440, height: 900 },
  { width: 1024, height: 680 },
];

function metric(page: Page, label: string): Locator {
  return page.locator(".metric-card").filter({ has: page.locator(".metric-label", { hasText: new RegExp(`^${label}$`) }) });
}

async function expectMetric(page: Page, label: string, value: string, detail: string) {
  const card = metric(page, label);
  await expect(card.locator(".metric-value")).toHaveText(value);
  await expect(card.locator(".metric-detail")).toHaveText(detail);
}

function panel(page: Page, title: string): Locator {
  return page.locator(".record-panel").filter({ has: page.getByRole("heading", { name: title, exact: true }) });
}

/** The texts of a row's cells, found by the text of its first cell. */
async function rowCells(list: Locator, firstCell: string): Promise<string[]> {
  const row = list.locator("tbody tr").filter({ has: list.page().locator("td:first-child", { hasText: firstCell }) });
  await expect(row).toHaveCount(1);
  return (await row.locator("td").allInnerTexts()).map((text) => text.trim());
}

async function headings(list: Locator): Promise<string[]> {
  return (await list.locator("thead th").allTextContents()).map((text) => text.trim());
}

/** Opens a row's dialog with the keyboard and reads its labelled values. */
async function openDialog(list: Locator, firstCell: string): Promise<{ dialog: Locator; fields: Record<string, string> }> {
  const row = list.locator("tbody tr").filter({ has: list.page().locator("td:first-child", { hasText: firstCell }) });
  await row.focus();
  await row.press("Enter");
  const dialog = list.page().getByRole("dialog");
  await expect(dialog).toBeVisible();
  const fields: Record<string, string> = {};
  for (const item of await dialog.locator(".detail-item").all()) {
    fields[(await item.locator("dt").innerText()).trim()] = (await item.locator("dd").innerText()).trim();
  }
  return { dialog, fields };
}

test.describe("with the known group", () => {
  test.beforeEach(async ({ page }) => {
    await openGroup(page, true);
  });

  test("dashboard shows the headline figures, the group, the checklist and the newest activity", async ({ page }) => {
    await expect(page.locator(".source-bar")).toContainText("Data ya kikundi chako Mzunguko wa sasa");
    await expectMetric(page, "Wanachama hai", "3", "4 jumla");
    await expectMetric(page, "Jumla ya hisa na akiba", "TZS 35,000", "3 miamala iliyowekwa");
    await expectMetric(page, "Mikopo inayodaiwa", "TZS 72,000", "2 mikopo hai");
    await expectMetric(page, "Nafasi ya fedha", "TZS 136,500", "1 akaunti za fedha");
    const group = page.locator(".info-grid");
    await expect(group).toContainText("Simu ya kikundi+255 700 000 001");
    await expect(group).toContainText("Bei ya hisaTZS 10,000");
    await expect(group).toContainText("Riba ya kawaida10%");
    await expect(page.locator(".check-item", { hasText: "Wanachama" })).toContainText("4 wamesajiliwa");
    await expect(page.locator(".check-item", { hasText: "Miamala ya kikundi" })).toContainText("16 imehifadhiwa");
    const activity = page.locator(".activity-item");
    await expect(activity).toHaveCount(4);
    await expect(activity.first()).toContainText("Faini imetozwa");
    await expect(activity.first()).toContainText("Faini");
    await expect(activity.first()).toContainText("24 Feb 2026");
    await metric(page, "Mikopo inayodaiwa").click();
    await expect(page.getByRole("heading", { name: "Maombi ya mikopo" })).toBeVisible();
  });

  test("members page lists, searches and opens members", async ({ page }) => {
    await showPage(page, "Wanachama");
    await expectMetric(page, "Wanachama wote", "4", "3 wako hai");
    await expectMetric(page, "Wastani wa akiba", "TZS 11,667", "Kwa mwanachama hai");
    const list = page.locator(".member-list");
    expect(await headings(list)).toEqual(["Mwanachama", "Simu", "Tarehe ya kujiunga", "Hisa na akiba", "Salio la mkopo", "Hali"]);
    expect((await rowCells(list, "Asha Juma")).slice(1)).toEqual(["+255 712 345 678", "05 Jan 2026", "TZS 25,000", "TZS 50,000", "Hai"]);
    expect((await rowCells(list, "Neema")).slice(1)).toEqual(["—", "—", "—", "—", "Amesimamishwa"]);
    await page.getByPlaceholder("Tafuta jina, namba au simu…").fill("754 000");
    await expect(list.locator("tbody tr")).toHaveCount(1);
    await expect(list.locator(".table-footer")).toHaveText("Inaonyesha 1 kati ya wanachama 4");
    await page.getByPlaceholder("Tafuta jina, namba au simu…").fill("");
    const { dialog, fields } = await openDialog(list, "Asha Juma");
    expect(fields).toEqual({
      "Namba ya mwanachama": "M-001",
      "Namba ya simu": "+255 712 345 678",
      "Tarehe ya kujiunga": "05 Jan 2026",
      Anwani: "Mtaa wa Uhuru",
      "Hisa na akiba": "TZS 25,000",
      "Salio la mkopo": "TZS 50,000",
      Hali: "Hai",
      Maelezo: "—",
    });
    await expect(dialog).toContainText("Mwanachama M-001");
    await page.keyboard.press("Escape");
    await expect(dialog).toBeHidden();
  });

  test("meetings page shows attendance and money", async ({ page }) => {
    await showPage(page, "Mikutano");
    await expectMetric(page, "Mikutano yote", "2", "Kwenye kikundi hiki");
    await expectMetric(page, "Mzunguko", "Inaendelea", "Mzunguko wa sasa");
    await expectMetric(page, "Miamala", "4", "Hisa na marejesho");
    const list = panel(page, "Mikutano ya kikundi");
    expect(await rowCells(list, "MKT-1")).toEqual(["MKT-1", "01 Feb 2026", "12 walihudhuria · 3 hawakufika", "TZS 50,000", "TZS 45,000", "Imewekwa"]);
    expect((await rowCells(list, "MKT-2")).at(-1)).toBe("Rasimu");
    const { fields } = await openDialog(list, "MKT-1");
    expect(fields).toMatchObject({ "Muda wa kuanza": "10:00", Mahali: "Ofisi ya kijiji", Waliohudhuria: "10", Waliochelewa: "2", Wasiokuwepo: "3", Hali: "Imewekwa" });
  });

  test("shares page lists every transaction with its status", async ({ page }) => {
    await showPage(page, "Hisa na akiba");
    await expectMetric(page, "Jumla ya hisa na akiba", "TZS 35,000", "3 miamala");
    await expectMetric(page, "Bei ya hisa", "TZS 10,000", "Mzunguko wa sasa");
    await expectMetric(page, "Wastani", "TZS 11,667", "Kwa mwanachama hai");
    const list = panel(page, "Miamala ya hisa na akiba");
    expect(await rowCells(list, "AKB-1")).toEqual(["AKB-1", "Asha Juma", "Akiba", "10 Jan 2026", "TZS 5,000", "Imewekwa"]);
    expect((await rowCells(list, "HSA-3")).at(-1)).toBe("Imebatilishwa");
    const { fields } = await openDialog(list, "HSA-1");
    expect(fields).toEqual({ Mwanachama: "Asha Juma", Aina: "Hisa", Tarehe: "10 Jan 2026", "Idadi ya hisa": "2", Kiasi: "TZS 20,000", Hali: "Imewekwa" });
  });

  test("loans page shows balances after repayments, overdue loans and pending applications", async ({ page }) => {
    await showPage(page, "Mikopo");
    await expectMetric(page, "Mikopo hai", "2", "Kwenye kikundi hiki");
    await expectMetric(page, "Maombi ya mkopo", "1", "Bado hayajatolewa");
    await expectMetric(page, "Salio linalodaiwa", "TZS 72,000", "Mtaji na riba ambavyo bado vinadaiwa");
    await expectMetric(page, "Riba ya kawaida", "10%", "Sera ya mzunguko");
    const loans = panel(page, "Mikopo");
    expect(await rowCells(loans, "MKP-1")).toEqual(["MKP-1", "Asha Juma", "TZS 100,000", "TZS 110,000", "TZS 60,000", "TZS 50,000", "31 Des 2099", "Hai"]);
    expect(await rowCells(loans, "MKP-2")).toEqual(["MKP-2", "Baraka Mollel", "TZS 20,000", "TZS 22,000", "TZS 0", "TZS 22,000", "30 Jun 2026", "Imechelewa"]);
    const applications = panel(page, "Maombi ya mikopo");
    await expect(applications.locator("tbody tr")).toHaveCount(1);
    expect(await rowCells(applications, "OMB-1")).toEqual(["OMB-1", "Baraka Mollel", "TZS 50,000", "10%", "3 miezi", "Inasubiri"]);
    const { fields, dialog } = await openDialog(loans, "MKP-1");
    expect(fields).toMatchObject({ Riba: "10% · TZS 10,000", "Salio baada ya marejesho": "TZS 50,000", "Tarehe ya kutolewa": "12 Jan 2026" });
    await dialog.getByRole("button", { name: "Funga" }).last().click();
    await expect(dialog).toBeHidden();
  });

  test("approving an application pays the loan out", async ({ page }) => {
    await showPage(page, "Mikopo");
    const { dialog } = await openDialog(panel(page, "Maombi ya mikopo"), "OMB-1");
    await dialog.getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
    const confirm = page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" });
    await confirm.getByRole("button", { name: "Toa mkopo" }).click();
    await expect(confirm).toBeHidden();
    await expect(page.getByRole("status")).toContainText("Mkopo wa Baraka Mollel umeidhinishwa na sasa unaweza kurejeshwa.");
    await expect(panel(page, "Maombi ya mikopo")).toHaveCount(0);
    await expectMetric(page, "Mikopo hai", "3", "Kwenye kikundi hiki");
    await expectMetric(page, "Maombi ya mkopo", "0", "Bado hayajatolewa");
    const newLoan = panel(page, "Mikopo").locator("tbody tr").last();
    await expect(newLoan.locator("td").nth(2)).toHaveText("TZS 50,000");
    await expect(newLoan.locator("td").nth(3)).toHaveText("TZS 55,000");
  });

  test("repayments page lists reversed repayments apart from the balance", async ({ page }) => {
    await showPage(page, "Marejesho");
    await expectMetric(page, "Marejesho yote", "TZS 60,000", "1 miamala");
    await expectMetric(page, "Salio la mikopo", "TZS 72,000", "Bado linadaiwa");
    const list = panel(page, "Historia ya marejesho");
    expect(await rowCells(list, "MRJ-2")).toEqual(["MRJ-2", "Asha Juma", "MKP-1", "02 Feb 2026", "TZS 50,000", "Imebatilishwa"]);
    const { fields } = await openDialog(list, "MRJ-1");
    expect(fields).toMatchObject({ Mkopo: "MKP-1", Kiasi: "TZS 60,000", Mtaji: "TZS 55,000", Riba: "TZS 5,000" });
  });

  test("fines page shows waiver, payment and balance", async ({ page }) => {
    await showPage(page, "Faini");
    await expectMetric(page, "Faini zote", "2", "Kwenye kikundi hiki");
    await expectMetric(page, "Kiasi kinachodaiwa", "TZS 7,500", "Haijalipwa");
    await expectMetric(page, "Siku za neema", "7", "Sera ya mzunguko");
    const list = panel(page, "Faini za wanachama");
    expect(await rowCells(list, "FNI-1")).toEqual(["FNI-1", "Baraka Mollel", "Kuchelewa mkutano", "TZS 5,000\nImesamehewa TZS 1,000", "TZS 1,500", "TZS 2,500", "Imelipwa sehemu"]);
    const { fields } = await openDialog(list, "FNI-2");
    expect(fields).toMatchObject({ Sababu: "—", "Kiasi cha faini": "TZS 5,000", Salio: "TZS 5,000", Hali: "Haijalipwa" });
  });

  test("share-out page shows readiness and the current cycle's share-out", async ({ page }) => {
    await showPage(page, "Mgao");
    await expectMetric(page, "Hali ya mzunguko", "Inaendelea", "Mzunguko wa sasa");
    const readiness = page.locator(".readiness-panel");
    await expect(readiness).toContainText("Data iko tayari kwa hakikisho");
    await expect(readiness).toContainText("Wanachama 2 watahesabiwa; mikopo na faini zitakatwa moja kwa moja.");
    // The share-out pays out the loan fund's whole cash, so each gross covers her debts: the loans
    // and fines still owed are deducted whole.
    await expect(readiness).toContainText("Mikopo ya kukatwaTZS 72,000");
    await expect(readiness).toContainText("Faini za kukatwaTZS 6,500");
    expect(await rowCells(panel(page, "Rasimu na machapisho ya mgao"), "MGA-1")).toEqual(["MGA-1", "22 Feb 2026", "TZS 10,500", "3", "TZS 3,500.00", "Rasimu"]);
    const lines = panel(page, "Mgao wa wanachama");
    expect(await headings(lines)).toEqual(["Mwanachama", "Hisa", "Jumla kabla ya makato", "Makato", "Bado anadaiwa", "Atakayolipwa"]);
    const { fields, dialog } = await openDialog(lines, "Asha Juma");
    await expect(dialog).toContainText("Hesabu ya mgao wa mwanachama");
    expect(fields).toMatchObject({ "Hisa zinazostahili": "2", "Jumla kabla ya makato": "TZS 32,000", "Mikopo na faini zilizokatwa": "TZS 55,000", "Atakayolipwa": "TZS 0" });
  });

  test("social fund page keeps the fund apart", async ({ page }) => {
    await showPage(page, "Mfuko wa Jamii");
    await expectMetric(page, "Salio la Jamii", "TZS 5,000", "Hesabu tofauti na faida");
    await expectMetric(page, "Michango iliyokusanywa", "TZS 30,000", "2 miamala");
    await expectMetric(page, "Misaada iliyotolewa", "TZS 30,000", "2 rekodi");
    await expectMetric(page, "Mikopo ya Jamii", "TZS 15,000", "1 inayodaiwa");
    await expect(page.locator(".note-panel")).toContainText("Mfuko wa Jamii umejitenga na faida");
    const payouts = panel(page, "Misaada na mikopo ya Jamii");
    expect(await rowCells(payouts, "MSJ-2")).toEqual(["MSJ-2", "Asha Juma", "Dharura ya afya", "Mkopo bila riba", "TZS 20,000", "TZS 15,000", "Imewekwa"]);
    expect((await rowCells(payouts, "MSJ-1")).slice(3, 6)).toEqual(["Msaada", "TZS 10,000", "TZS 0"]);
    const contributions = panel(page, "Michango ya Jamii");
    expect(await rowCells(contributions, "JAM-2")).toEqual(["JAM-2", "Baraka Mollel", "—", "04 Feb 2026", "TZS 10,000", "Imewekwa"]);
    const { fields } = await openDialog(payouts, "MSJ-2");
    expect(fields).toMatchObject({ Kilichorejeshwa: "TZS 5,000", "Tarehe ya mwisho": "08 Mei 2026", Maelezo: "Matibabu" });
  });

  test("cash book runs the balance from the opening cash", async ({ page }) => {
    await showPage(page, "Kitabu cha fedha");
    const account = page.locator(".account-card");
    await expect(account).toHaveCount(1);
    await expect(account).toContainText("Taslimu");
    // The cash box holds the opening cash and every entry, Jamii's 30,000 in, 30,000 out and 5,000
    // repaid included: with every entry on it, the account holds the whole box.
    await expect(account.locator(".account-balance")).toHaveText("TZS 136,500");
    await expectMetric(page, "Nafasi ya fedha", "TZS 136,500", "Mikopo na Jamii, kutokana na leja");
    await expectMetric(page, "Mapato mengine", "TZS 9,500", "2 miamala");
    await expectMetric(page, "Matumizi", "TZS 3,000", "1 miamala");
    const book = panel(page, "Miamala ya kitabu cha fedha");
    await expect(book.locator("tbody tr")).toHaveCount(14);
    expect(await rowCells(book, "MTM-1")).toEqual(["MTM-1", "Taslimu", "Vifaa vya ofisi", "06 Feb 2026", "Imetoka", "\u2212TZS 3,000", "TZS 161,500"]);
    expect(await rowCells(book, "MKP-2")).toEqual(["MKP-2", "Taslimu", "Mkopo umetolewa kwa mwanachama\nBaraka Mollel", "13 Jan 2026", "Imetoka", "\u2212TZS 20,000", "TZS 65,000"]);
    expect(await rowCells(book, "MLF-1")).toEqual(["MLF-1", "Taslimu", "Malipo ya faini: FNI-1", "03 Feb 2026", "Imeingia", "+TZS 1,500", "TZS 146,500"]);
    expect(await rowCells(book, "MSJ-2")).toEqual(["MSJ-2", "Taslimu", "Mkopo wa Jamii bila ribaJamii\nAsha Juma", "08 Feb 2026", "Imetoka", "\u2212TZS 20,000", "TZS 131,500"]);
    await expect(book.locator("tbody tr").filter({ hasText: "MTM-1" }).locator("td").nth(5).locator(".amount-out")).toHaveCSS("color", "rgb(180, 35, 24)");
    const { fields } = await openDialog(book, "MRJ-1");
    expect(fields).toMatchObject({ Chanzo: "repayments", Mwelekeo: "Imeingia", "Salio baada ya muamala": "TZS 125,000" });
    await page.keyboard.press("Escape");
    const counts = panel(page, "Hakikisho la fedha");
    expect(await rowCells(counts, "HKF-1")).toEqual(["HKF-1", "Taslimu", "21 Feb 2026", "TZS 131,500", "TZS 130,000", "TZS -1,500", "Imewekwa"]);
  });
});

const BOM = "\uFEFF";
const EXPECTED_REPORTS: [string, string, string[]][] = [
  ["Muhtasari wa fedha", "muhtasari-wa-fedha.csv", [
    '"Kipimo","Kiasi"',
    '"Nafasi ya fedha","136500"',
    '"Hisa na akiba","35000"',
    '"Riba ya mikopo iliyopokelewa","5000"',
    '"Mapato","9500"',
    '"Matumizi","3000"',
    '"Mikopo inayodaiwa","72000"',
  ]],
  ["Orodha ya wanachama", "orodha-ya-wanachama.csv", [
    '"Namba","Jina","Simu","Tarehe ya kujiunga","Hisa","Mkopo","Hali"',
    '"M-001","Asha Juma","+255 712 345 678","2026-01-05","25000","50000","Hai"',
    '"M-002","Baraka Mollel","+255 754 000 111","2026-01-06","10000","22000","Hai"',
    '"M-003","Neema ""Mama"" Said","—","","0","0","Amesimamishwa"',
    '"M-004","\'@Zawadi Ally","0755 222 333","2026-02-01","0","0","Hai"',
  ]],
  ["Ripoti ya mikopo", "ripoti-ya-mikopo.csv", [
    '"Kumbukumbu","Mwanachama","Mtaji","Salio","Hali"',
    '"MKP-1","Asha Juma","100000","50000","Hai"',
    '"MKP-2","Baraka Mollel","20000","22000","Imechelewa"',
  ]],
  ["Makusanyo ya marejesho", "marejesho.csv", [
    '"Kumbukumbu","Mwanachama","Mkopo","Tarehe","Kiasi","Mtaji","Riba","Hali"',
    '"MRJ-1","Asha Juma","MKP-1","2026-02-01","60000","55000","5000","Imewekwa"',
    '"MRJ-2","Asha Juma","MKP-1","2026-02-02","50000","50000","0","Imebatilishwa"',
  ]],
  ["Hisa na akiba", "hisa-na-akiba.csv", [
    '"Kumbukumbu","Mwanachama","Aina","Tarehe","Idadi ya hisa","Kiasi","Hali"',
    '"HSA-1","Asha Juma","Hisa","2026-01-10","2","20000","Imewekwa"',
    '"AKB-1","Asha Juma","Akiba","2026-01-10","0","5000","Imewekwa"',
    '"HSA-2","Baraka Mollel","Hisa","2026-01-11","1","10000","Imewekwa"',
    '"HSA-3","Baraka Mollel","Hisa","2026-01-12","1","10000","Imebatilishwa"',
  ]],
  ["Ripoti ya faini", "faini.csv", [
    '"Kumbukumbu","Mwanachama","Aina","Sababu","Tarehe ya mwisho","Faini","Imesamehewa","Imelipwa","Salio","Hali"',
    '"FNI-1","Baraka Mollel","Kuchelewa mkutano","Alichelewa dakika 30","2026-02-10","5000","1000","1500","2500","Imelipwa sehemu"',
    '"FNI-2","Asha Juma","Kuchelewa mchango","","2026-02-11","5000","0","0","5000","Haijalipwa"',
  ]],
  ["Historia ya ukaguzi", "historia-ya-ukaguzi.csv", [
    '"Kitendo","Eneo","Tarehe"',
    '"Faini imetozwa","Faini","2026-02-24T08:00:00.000Z"',
    '"Marejesho yamerekodiwa","Marejesho","2026-02-23T08:00:00.000Z"',
    '"Ombi la mkopo limewasilishwa","Maombi ya mikopo","2026-02-22T08:00:00.000Z"',
    '"Hisa au akiba imerekodiwa","Hisa na akiba","2026-02-21T08:00:00.000Z"',
    '"Mwanachama ameongezwa","Wanachama","2026-02-20T08:00:00.000Z"',
  ]],
];

test("each report downloads its file byte for byte", async ({ page }) => {
  await openGroup(page, true);
  await showPage(page, "Ripoti");
  const card = (title: string) => page.locator(".report-card").filter({ has: page.getByRole("heading", { name: title, exact: true }) });
  await expect(card("Muhtasari wa fedha").locator(".report-value")).toHaveText("TZS 136,500");
  await expect(card("Ripoti ya mikopo").locator(".report-detail")).toHaveText("2 mikopo hai");
  await expect(card("Historia ya ukaguzi").locator(".report-value")).toHaveText("5");
  for (const [title, fileName, lines] of EXPECTED_REPORTS) {
    const downloading = page.waitForEvent("download");
    await page.getByRole("button", { name: `Pakua ${title}` }).click();
    const download = await downloading;
    expect(download.suggestedFilename()).toBe(fileName);
    const bytes = await readFile(await download.path());
    expect(bytes.equals(Buffer.from(BOM + lines.join("\n"), "utf8")), fileName).toBe(true);
  }
});

test("an empty group shows every empty state", async ({ page }) => {
  await openGroup(page, false);
  await expect(page.locator(".check-item", { hasText: "Wanachama" })).toContainText("Bado hakuna mwanachama");
  await expect(page.locator(".check-item-pending", { hasText: "Miamala ya kikundi" })).toContainText("Bado hakuna muamala");
  await expect(page.getByText("Shughuli za hivi karibuni")).toHaveCount(0);
  const emptyStates: [string, string][] = [
    ["Wanachama", "Bado hakuna mwanachama"],
    ["Mikutano", "Bado hakuna mkutano"],
    ["Hisa na akiba", "Bado hakuna hisa au akiba"],
    ["Mfuko wa Jamii", "Mfuko wa Jamii bado hauna miamala"],
    ["Mikopo", "Bado hakuna mkopo"],
    ["Marejesho", "Bado hakuna marejesho"],
    ["Faini", "Bado hakuna faini"],
    ["Kitabu cha fedha", "Bado hakuna miamala ya kitabu cha fedha"],
    ["Mgao", "Mgao bado haujaandaliwa"],
  ];
  for (const [label, title] of emptyStates) {
    await showPage(page, label);
    await expect(page.locator(".empty-state-title")).toHaveText(title);
  }
  await expect(page.locator(".readiness-panel")).toContainText("Kuna data inayohitaji hatua");
  await showPage(page, "Kitabu cha fedha");
  await expect(page.locator(".account-balance")).toHaveText("TZS 0");
  await showPage(page, "Ripoti");
  const downloading = page.waitForEvent("download");
  await page.getByRole("button", { name: "Pakua Orodha ya wanachama" }).click();
  const bytes = await readFile(await (await downloading).path());
  expect(bytes.toString("utf8")).toBe(`${BOM}"Namba","Jina","Simu","Tarehe ya kujiunga","Hisa","Mkopo","Hali"`);
});

for (const withRecords of [true, false]) {
  for (const size of SIZES) {
    const state = withRecords ? "data" : "empty";
    test(`screenshots of every page (${state}, ${size.width}x${size.height})`, async ({ page, consoleErrors }) => {
      test.slow(); // a dozen full-page screenshots
      await page.setViewportSize(size);
      await openGroup(page, withRecords);
      for (const label of PAGE_LABELS) {
        await showPage(page, label);
        await expect(page.getByRole("heading", { level: 1 })).toBeVisible();
        const name = label.toLowerCase().replaceAll(" ", "-");
        await page.screenshot({ path: `test-results/screenshots/${state}-${size.width}x${size.height}-${name}.png`, fullPage: true });
      }
      if (withRecords) {
        await showPage(page, "Mikopo");
        await openDialog(panel(page, "Maombi ya mikopo"), "OMB-1");
        await page.screenshot({ path: `test-results/screenshots/${state}-${size.width}x${size.height}-dialog.png` });
      }
      expect(consoleErrors).toEqual([]);
    });
  }
}
