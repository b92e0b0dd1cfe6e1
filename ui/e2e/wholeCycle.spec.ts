// A whole small saving cycle against the real host, entered through the window as a treasurer would:
// the group's settings, four members, three meetings (one member late), two loans and a repayment, a
// fine paid in part, an expense; then the share-out checked, approved and paid, the cycle closed with
// its Jamii money carried over, and the first meeting of the next cycle. After every step the
// dashboard, the cash book and the share-out page show the figures worked out by hand below; the
// closed cycle stays readable through the cycle selector and takes no entries. Screenshots of the
// share-out page in each state and of the close dialog, at 1366 × 768, go to test-results/screenshots/whole-cycle.
import { mkdir } from "node:fs/promises";
import type { Locator, Page } from "@playwright/test";
import { addDays } from "../model/cycleClosing";
import { formatDate, todayIso } from "../model/format";
import { expect, invoke, test } from "./fixtures";
import { UMOJA, fillCreateCard, openInterface, pageHeading } from "./foundationHelpers";
import {
  accountBalance,
  choose,
  expectNotice,
  field,
  fundFigure,
  listCells,
  metric,
  openDialog,
  openPage,
  saveDialog,
  viewCycle,
} from "./treasurerSteps";

const SHOTS = "test-results/screenshots/whole-cycle";
const FIRST = "Mzunguko wa kwanza";
const SECOND = "Mzunguko wa pili";

// Four members; Asha and Baraka buy 3 shares of 10,000 at each meeting, Chiku and Daudi 1.
const ASHA = "Asha Juma";
const BARAKA = "Baraka Mollel";
const CHIKU = "Chiku Salim";
const DAUDI = "Daudi Peter";
const MEMBERS: [string, string][] = [
  [ASHA, "KB-001"],
  [BARAKA, "KB-002"],
  [CHIKU, "KB-003"],
  [DAUDI, "KB-004"],
];
const SHARES_PER_MEETING: Record<string, number> = { [ASHA]: 3, [BARAKA]: 3, [CHIKU]: 1, [DAUDI]: 1 };

// The cycle began twelve weeks ago and meets every four weeks; it closes today, so the next one
// starts tomorrow.
const TODAY = todayIso();
const STARTS = addDays(TODAY, -84);
const MEETING_2 = addDays(STARTS, 28);
const MEETING_3 = addDays(STARTS, 56);
// The cycle closes two days back, so that the next one's first meeting is not in the future.
const CLOSED = addDays(TODAY, -2);
const NEXT_STARTS = addDays(TODAY, -1);

type Row = Record<string, unknown>;

function tzs(amount: number): string {
  return `TZS ${amount.toLocaleString("en-US")}`;
}

async function stored(page: Page, table: string): Promise<Row[]> {
  const snapshot = await invoke<{ records: Record<string, Row[]> }>(page, "desktop_snapshot");
  return snapshot.records[table] ?? [];
}

/** What the books must show, worked out by hand at each step. */
interface Books {
  /** Everything in the box: the loan fund and the Jamii money. */
  box: number;
  loanFund: number;
  jamii: number;
  /** The cash box account: it holds the group's opening cash, and every entry here names it, so it holds the whole box. */
  taslimu: number;
  shares: number;
  loans: number;
}

/** The dashboard, the cash book and the share-out page agree with the figures worked out by hand. */
async function expectBooks(page: Page, books: Books): Promise<void> {
  await openPage(page, "Muhtasari");
  await expect(metric(page, "Nafasi ya fedha")).toHaveText(tzs(books.box));
  await expect(metric(page, "Jumla ya hisa na akiba")).toHaveText(tzs(books.shares));
  await expect(metric(page, "Mikopo inayodaiwa")).toHaveText(tzs(books.loans));

  await openPage(page, "Kitabu cha fedha");
  await expect(fundFigure(page, "Jumla sandukuni")).toHaveText(tzs(books.box));
  await expect(fundFigure(page, "Mfuko wa mikopo")).toHaveText(tzs(books.loanFund));
  await expect(fundFigure(page, "Mfuko wa Jamii")).toHaveText(tzs(books.jamii));
  await expect(metric(page, "Nafasi ya fedha")).toHaveText(tzs(books.box));
  await expect(metric(page, "Hisa na akiba")).toHaveText(tzs(books.shares));
  await expect(accountBalance(page, "Taslimu")).toHaveText(tzs(books.taslimu));

  await openPage(page, "Mgao", "Mgao wa mzunguko");
  await expect(metric(page, "Hisa na akiba")).toHaveText(tzs(books.shares));
  await expect(metric(page, "Mfuko wa mikopo")).toHaveText(tzs(books.loanFund));
}

async function openSettingsSection(page: Page, section: string): Promise<void> {
  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  await page.getByRole("navigation", { name: "Sehemu za mipangilio" }).getByRole("button", { name: new RegExp(`^${section}`) }).click();
  await expect(page.getByRole("heading", { level: 2, name: section })).toBeVisible();
}

async function addMember(page: Page, name: string, number: string): Promise<void> {
  const dialog = await openDialog(page, "Ongeza mwanachama", "Ongeza mwanachama");
  await field(dialog, "Jina kamili").fill(name);
  await field(dialog, "Namba ya mwanachama").fill(number);
  await field(dialog, "Tarehe ya kujiunga").fill(STARTS);
  await saveDialog(dialog, "Hifadhi mwanachama", "Mwanachama ameongezwa kwenye kikundi.");
}

/**
 * A meeting of every member: each buys the shares of `SHARES_PER_MEETING` and pays the cycle's
 * Jamii of 2,000 (the table's own default); `savings` and `late` are the exceptions.
 */
async function recordMeeting(
  page: Page,
  date: string,
  collections: number,
  { savings = {}, late = [] }: { savings?: Record<string, number>; late?: string[] } = {},
): Promise<void> {
  await openPage(page, "Mikutano");
  const dialog = await openDialog(page, "Fungua mkutano", "Rekodi mkutano kamili");
  await field(dialog, "Tarehe ya mkutano").fill(date);
  for (const [name] of MEMBERS) {
    await expect(dialog.getByLabel(`Jamii ya ${name}`, { exact: true })).toHaveValue("2,000");
    await dialog.getByLabel(`Hisa za ${name}`, { exact: true }).fill(String(SHARES_PER_MEETING[name]));
    if (savings[name]) await dialog.getByLabel(`Akiba ya ${name}`, { exact: true }).fill(String(savings[name]));
    if (late.includes(name)) await dialog.getByLabel(`Mahudhurio ya ${name}`, { exact: true }).selectOption({ label: "Amechelewa" });
  }
  await expect(dialog.getByText(`Makusanyo ${tzs(collections)}`)).toBeVisible();
  await dialog.getByRole("button", { name: "Weka mkutano na makusanyo", exact: true }).click();
  await expect(dialog.getByRole("group", { name: "Thibitisha kabla ya kuweka" })).toContainText(tzs(collections));
  await saveDialog(dialog, "Thibitisha na weka", "Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");
}

/** An application at the cycle's 10 % for 6 months, paid out on `date` from the cash box. */
async function lend(page: Page, name: string, principal: number, date: string): Promise<void> {
  await openPage(page, "Mikopo");
  const dialog = await openDialog(page, "Ombi la mkopo", "Ombi la mkopo");
  await choose(dialog, "Mwanachama", new RegExp(`^${name} · `));
  await field(dialog, "Kiasi kinachoombwa (TZS)").fill(String(principal));
  await expect(dialog.getByText(`Jumla ya kurejesha: ${tzs(principal * 1.1)}`)).toBeVisible();
  await field(dialog, "Madhumuni").fill("Mtaji wa biashara");
  await saveDialog(dialog, "Wasilisha ombi", "Ombi la mkopo limewasilishwa.");

  const application = page.getByRole("table", { name: "Maombi ya mikopo" }).locator("tbody tr").filter({ hasText: name });
  await application.click();
  await page.getByRole("dialog").getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
  const confirm = page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" });
  await field(confirm, "Tarehe ya kutolewa").fill(date);
  await expect(confirm.locator(".dialog-figures")).toContainText(`Jumla ya kurejesha${tzs(principal * 1.1)}`);
  // The loan fund holds enough and the cycle sets no limit by savings: no warning.
  await expect(confirm.locator(".loan-confirm-warnings")).toHaveCount(0);
  await saveDialog(confirm, "Toa mkopo", `Mkopo wa ${name} umeidhinishwa na sasa unaweza kurejeshwa.`);
}

async function repay(page: Page, name: string, loanBalance: number, amount: number, date: string): Promise<void> {
  await openPage(page, "Marejesho");
  const dialog = await openDialog(page, "Rekodi marejesho", "Rekodi marejesho");
  await choose(dialog, "Mwanachama", new RegExp(`^${name} · `));
  await choose(dialog, "Mkopo", new RegExp(`^MKP-\\d+ · Salio ${tzs(loanBalance)}$`));
  await field(dialog, "Kiasi (TZS)").fill(String(amount));
  await field(dialog, "Tarehe ya malipo").fill(date);
  await saveDialog(dialog, "Weka marejesho", "Marejesho yamewekwa na salio limesasishwa.");
}

const stage = (page: Page) => page.getByRole("region", { name: "Mwisho wa mzunguko" });

/** The share-out page's rows of members' lines: name, shares, gross, deductions, still owed, payout. */
function lineCells(page: Page): Promise<string[][]> {
  return listCells(page, "Mgao wa wanachama");
}

async function totalsCells(scope: Locator): Promise<string[]> {
  return scope.getByRole("region", { name: "Jumla ya mgao" }).locator("td").allInnerTexts();
}

async function shot(page: Page, name: string, fullPage = true): Promise<void> {
  await page.screenshot({ path: `${SHOTS}/${name}.png`, fullPage });
}

test("a small cycle from its first meeting to the share-out, its closing and the next cycle's first meeting", async ({ page, consoleErrors }) => {
  // Some eighty dialogs and page visits on a small shared machine.
  test.setTimeout(600_000);
  await mkdir(SHOTS, { recursive: true });
  await page.setViewportSize({ width: 1366, height: 768 });
  await openInterface(page);
  await fillCreateCard(page, UMOJA);
  await expect(pageHeading(page)).toHaveText("Muhtasari");

  await test.step("the group's settings: opening cash, the cycle's dates and its Jamii", async () => {
    // The group had 20,000 in its box before keeping its books here. At the share-out this reserve
    // covers what Daudi's debt leaves unrecovered, so the payouts never exceed the loan fund.
    await openSettingsSection(page, "Taarifa za kikundi");
    await page.getByLabel("Salio la mwanzo (TZS)").fill("20000");
    await page.getByRole("button", { name: "Hifadhi taarifa" }).click();
    await expectNotice(page, "Taarifa za kikundi zimehifadhiwa.");

    await openSettingsSection(page, "Mzunguko");
    await page.getByLabel("Jina la mzunguko").fill(FIRST);
    await page.getByLabel("Tarehe ya kuanza").fill(STARTS);
    await page.getByRole("button", { name: "Hifadhi mzunguko" }).click();
    await expectNotice(page, "Taarifa za mzunguko zimehifadhiwa.");

    await openSettingsSection(page, "Mfuko wa Jamii");
    await page.getByLabel("Mchango kwa mkutano (TZS)").fill("2000");
    // The Jamii money is carried into the next cycle (the group's default).
    await expect(page.getByLabel("Salio mwisho wa mzunguko")).toHaveValue("carry_forward");
    await page.getByRole("button", { name: "Hifadhi Jamii" }).click();
    await expectNotice(page, "Mipangilio ya mfuko wa Jamii imehifadhiwa.");

    // Only the opening cash so far, held in the cash box.
    await expectBooks(page, { box: 20000, loanFund: 20000, jamii: 0, taslimu: 20000, shares: 0, loans: 0 });
  });

  await test.step("four members", async () => {
    await openPage(page, "Wanachama");
    for (const [name, number] of MEMBERS) await addMember(page, name, number);
    await expect(page.locator(".member-list tbody tr")).toHaveCount(4);
  });

  await test.step("the first meeting, and Chiku's loan paid out the same day", async () => {
    // Shares 8 × 10,000 = 80,000, Asha's savings 10,000, Jamii 4 × 2,000 = 8,000: 98,000 collected.
    await recordMeeting(page, STARTS, 98000, { savings: { [ASHA]: 10000 } });
    // Box = opening 20,000 + 98,000 = 118,000, of it Jamii 8,000; the cash box took the 98,000.
    await expectBooks(page, { box: 118000, loanFund: 110000, jamii: 8000, taslimu: 118000, shares: 90000, loans: 0 });

    await lend(page, CHIKU, 50000, STARTS);
    // 50,000 out of the box; Chiku owes 50,000 + 10 % = 55,000.
    await expectBooks(page, { box: 68000, loanFund: 60000, jamii: 8000, taslimu: 68000, shares: 90000, loans: 55000 });
  });

  await test.step("the second meeting, Baraka late and fined; he pays part of the fine; Daudi's loan", async () => {
    // Shares 80,000 and Jamii 8,000: 88,000 collected.
    await recordMeeting(page, MEETING_2, 88000, { late: [BARAKA] });
    const fines = await stored(page, "fines");
    expect(fines.map((fine) => [fine.fine_type, fine.amount])).toEqual([["Kuchelewa mkutano", 5000]]);
    const fineReference = String(fines[0].reference);
    // Box 68,000 + 88,000 = 156,000; Jamii 8,000 + 8,000 = 16,000.
    await expectBooks(page, { box: 156000, loanFund: 140000, jamii: 16000, taslimu: 156000, shares: 170000, loans: 55000 });

    await openPage(page, "Faini");
    const payment = await openDialog(page, "Rekodi malipo", "Rekodi malipo ya faini");
    await choose(payment, "Mwanachama", new RegExp(`^${BARAKA} · `));
    await choose(payment, "Faini", new RegExp(`^${fineReference} · Kuchelewa mkutano · Salio TZS 5,000$`));
    await field(payment, "Kiasi (TZS)").fill("2000");
    await field(payment, "Tarehe ya malipo").fill(MEETING_2);
    await saveDialog(payment, "Hifadhi malipo", `Malipo ya TZS 2,000 kwa faini ${fineReference} yamehifadhiwa.`);
    await expect(page.getByRole("table", { name: "Faini za wanachama" }).locator("tbody tr").first()).toContainText("TZS 3,000");
    // The 2,000 paid is income of the loan fund: box 158,000.
    await expectBooks(page, { box: 158000, loanFund: 142000, jamii: 16000, taslimu: 158000, shares: 170000, loans: 55000 });

    await lend(page, DAUDI, 40000, MEETING_2);
    // Box 158,000 − 40,000 = 118,000; loans 55,000 + 44,000 = 99,000.
    await expectBooks(page, { box: 118000, loanFund: 102000, jamii: 16000, taslimu: 118000, shares: 170000, loans: 99000 });
  });

  await test.step("the third meeting, Chiku's repayment and an expense", async () => {
    await recordMeeting(page, MEETING_3, 88000);
    // Box 118,000 + 88,000 = 206,000; shares and savings 3 × 80,000 + 10,000 = 250,000.
    await expectBooks(page, { box: 206000, loanFund: 182000, jamii: 24000, taslimu: 206000, shares: 250000, loans: 99000 });

    // 25,000: her 5,000 of interest first, then 20,000 of principal; she still owes 30,000.
    await repay(page, CHIKU, 55000, 25000, MEETING_3);
    const [repayment] = await stored(page, "repayments");
    expect([repayment.interest_amount, repayment.principal_amount]).toEqual([5000, 20000]);
    await expectBooks(page, { box: 231000, loanFund: 207000, jamii: 24000, taslimu: 231000, shares: 250000, loans: 74000 });

    await openPage(page, "Kitabu cha fedha");
    const expense = await openDialog(page, "Rekodi muamala", "Rekodi muamala wa fedha");
    await choose(expense, "Aina", /^Matumizi$/);
    await choose(expense, "Kundi", /^Matumizi ya uendeshaji$/);
    await field(expense, "Kiasi (TZS)").fill("2000");
    await field(expense, "Tarehe").fill(MEETING_3);
    await field(expense, "Maelezo").fill("Daftari na kalamu");
    await saveDialog(expense, "Hifadhi muamala", "Matumizi yamewekwa na kitabu cha fedha kimesasishwa.");
    await expectBooks(page, { box: 229000, loanFund: 205000, jamii: 24000, taslimu: 229000, shares: 250000, loans: 74000 });
  });

  await test.step("the share-out: ready, checked and approved", async () => {
    // The figures above left the share-out page open.
    // The loan fund holds 205,000, of which the opening cash 20,000 stays: the payouts are exactly
    // 185,000. Daudi owes 44,000, more than any gross, and Chiku's 30,000 loan is more than her
    // 30,000 capital less her part of a loss, so only Asha and Baraka are paid: their capital
    // 190,000 less Baraka's fine 3,000 less a loss of 2,000 (1,000 a share) is 185,000.
    //   Asha   100,000 − 9,000/9 = 99,000, nothing owed                 → 99,000
    //   Baraka  90,000 − 1,000 = 89,000 − fine 3,000                    → 86,000
    //   Chiku   30,000 − 333 = 29,667, all of it to her loan, owes 333  →      0
    //   Daudi   30,000 − 333 = 29,667 of his 44,000, still owes 14,333  →      0
    // The loss 2,666 is what was earned (interest 5,000 + 4,000 recovered, fines 2,000 + 3,000,
    // less the 2,000 spent) less the 14,666 of loan principal not recovered.
    await expect(stage(page)).toContainText("Hakikisho bado");
    await expect(page.locator(".readiness-panel")).toContainText("Data iko tayari kwa hakikisho");
    await expect(page.locator(".readiness-figures")).toContainText("Mikopo ya kukatwaTZS 59,334");
    await expect(page.locator(".readiness-figures")).toContainText("Faini za kukatwaTZS 3,000");
    expect(await totalsCells(page.locator("main"))).toEqual([tzs(250000), `\u2212${tzs(2666)}`, tzs(62334), tzs(185000), tzs(205000), tzs(20000)]);
    await expect(page.getByRole("region", { name: "Jumla ya mgao" })).toContainText(
      "Malipo ya mgao yanalipwa na mfuko wa mikopo; TZS 20,000 za mwanzo wa mzunguko zitabaki kwenye mfuko.",
    );
    await expect(page.getByRole("region", { name: "Jumla ya mgao" })).toContainText("Wanachama bado wanadaiwa TZS 14,666 zaidi ya mgao wao.");
    await shot(page, "1-shareout-before-check");

    const check = await openDialog(page, "Endesha hakikisho", "Hakikisho la mgao");
    expect(await totalsCells(check)).toEqual([tzs(250000), `\u2212${tzs(2666)}`, tzs(62334), tzs(185000), tzs(205000), tzs(20000)]);
    await saveDialog(check, "Endesha hakikisho", "Hakikisho la mgao limekamilika na mgao wa kila mwanachama umehesabiwa.");
    await expect(stage(page)).toContainText("Rasimu");
    expect(await lineCells(page)).toEqual([
      [ASHA, "9", tzs(99000), tzs(0), "—", tzs(99000)],
      [BARAKA, "9", tzs(89000), tzs(3000), "—", tzs(86000)],
      [CHIKU, "3", tzs(29667), tzs(29667), tzs(333), tzs(0)],
      [DAUDI, "3", tzs(29667), tzs(29667), tzs(14333), tzs(0)],
    ]);
    const [record] = await listCells(page, "Rasimu na machapisho ya mgao");
    expect(record.slice(2)).toEqual(["TZS -2,666", "24", "TZS -111.08", "Rasimu"]);
    await shot(page, "2-shareout-draft");

    await page.getByRole("button", { name: "Idhinisha mgao" }).click();
    await expectNotice(page, "Mgao umeidhinishwa; sasa unaweza kulipwa.");
    await expect(stage(page)).toContainText("Umeidhinishwa");
    await shot(page, "3-shareout-approved");
  });

  await test.step("the share-out paid from the cash box", async () => {
    await stage(page).getByRole("button", { name: "Lipa mgao" }).click();
    const pay = page.getByRole("dialog", { name: "Lipa mgao" });
    const figures = pay.locator(".dialog-figures");
    await expect(figures).toContainText(`Jumla ya malipo${tzs(185000)}`);
    await expect(figures).toContainText("Wanachama wanaolipwa2");
    // The cash box held 229,000 (the opening 20,000 included): 229,000 − 185,000 = 44,000 is left in it,
    // the loan fund keeping its opening 20,000 beside the Jamii 24,000.
    await expect(figures).toContainText(`Salio la akaunti baadaye${tzs(44000)}`);
    await expect(figures).toContainText(`Kitabaki kwenye mfuko wa mikopo${tzs(20000)}`);
    await expect(figures).toContainText(`Mikopo inayokatwa${tzs(59334)}`);
    await expect(figures).toContainText(`Faini zinazokatwa${tzs(3000)}`);
    await shot(page, "4-pay-dialog", false);
    await field(pay, "Tarehe ya malipo").fill(CLOSED);
    await saveDialog(pay, "Lipa mgao", "Mgao umelipwa: TZS 185,000 kwa wanachama 2.");

    await expect(stage(page)).toContainText("Umelipwa");
    await expect(stage(page)).toContainText(`TZS 185,000 zimelipwa kwa wanachama 2 tarehe ${formatDate(CLOSED)} kutoka Taslimu.`);
    // Once paid, the check is no longer offered: a new run could not change what was paid.
    await expect(page.getByRole("button", { name: "Endesha hakikisho" })).toHaveCount(0);
    await shot(page, "5-shareout-paid");

    // Baraka's fine is settled by what his line deducted; Chiku still owes 333 and Daudi 14,333.
    // Box 229,000 − 185,000 = 44,000: the Jamii 24,000 and the loan fund's opening 20,000.
    await expectBooks(page, { box: 44000, loanFund: 20000, jamii: 24000, taslimu: 44000, shares: 250000, loans: 14666 });
    await openPage(page, "Kitabu cha fedha");
    await expect(page.getByRole("table", { name: "Miamala ya kitabu cha fedha" }).locator("tbody tr").filter({ hasText: "Malipo ya mgao" })).toHaveCount(2);
    await openPage(page, "Mikopo");
    const loans = page.getByRole("table", { name: "Mikopo" }).locator("tbody tr");
    await expect(loans.filter({ hasText: CHIKU })).toContainText(tzs(333));
    await expect(loans.filter({ hasText: DAUDI })).toContainText(tzs(14333));
    await openPage(page, "Faini");
    await expect(page.getByRole("table", { name: "Faini za wanachama" }).locator("tbody tr").first()).toContainText("Imelipwa");
  });

  let nextCycleId = "";
  await test.step("the cycle closed, its Jamii money carried into the next", async () => {
    await openPage(page, "Mgao", "Mgao wa mzunguko");
    await stage(page).getByRole("button", { name: "Funga mzunguko" }).click();
    const close = page.getByRole("dialog", { name: "Funga mzunguko" });
    await expect(close).toContainText("Salio la Jamii ni TZS 24,000. TZS 24,000 za Jamii zitahamia mzunguko mpya kama salio la kuanzia.");
    await expect(field(close, "Tarehe ya kufunga")).toHaveValue(TODAY);
    await field(close, "Tarehe ya kufunga").fill(CLOSED);
    await expect(field(close, "Tarehe ya kuanza")).toHaveValue(NEXT_STARTS);
    // The next cycle starts with the money rules of this one.
    await expect(field(close, "Bei ya hisa (TZS)")).toHaveValue("10,000");
    await expect(field(close, "Mchango wa Jamii kwa mkutano (TZS)")).toHaveValue("2,000");
    await field(close, "Jina la mzunguko mpya").fill(SECOND);
    const opening = close.locator(".dialog-figures");
    await expect(opening).toContainText(`Fedha zote sandukuni${tzs(44000)}`);
    await expect(opening).toContainText(`Taslimu${tzs(44000)}`);
    await expect(opening).toContainText(`Salio la Jamii${tzs(24000)}`);
    await expect(opening).toContainText(`Mikopo inayodaiwa2 · ${tzs(14666)}`);
    await expect(opening).toContainText(`Faini zinazodaiwa0 · ${tzs(0)}`);
    await shot(page, "6-close-dialog", false);
    await close.locator(".dialog-body").evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await shot(page, "6b-close-dialog-end", false);
    await saveDialog(close, "Funga mzunguko", `Mzunguko "${FIRST}" umefungwa na "${SECOND}" umeanza.`);

    // The next cycle is current at once and opens with the cash that was left.
    await expect(stage(page)).toContainText(SECOND);
    await expect(stage(page)).toContainText("Hakikisho bado");
    await shot(page, "7-next-cycle-shareout");
    const next = (await stored(page, "cycles")).find((cycle) => cycle.name === SECOND)!;
    nextCycleId = String(next.id);
    const [taslimu] = await stored(page, "cash_accounts");
    expect(next).toMatchObject({
      status: "active",
      starts_on: NEXT_STARTS,
      opening_cash: 44000,
      opening_jamii_balance: 24000,
      opening_account_balances: { [String(taslimu.id)]: 44000 },
    });
    // No shares yet in the new cycle; Chiku's 333 and Daudi's 14,333 came along.
    await expectBooks(page, { box: 44000, loanFund: 20000, jamii: 24000, taslimu: 44000, shares: 0, loans: 14666 });
  });

  await test.step("the next cycle's first meeting, and Daudi repays part of the loan he carried over", async () => {
    await recordMeeting(page, NEXT_STARTS, 88000);
    // Box 44,000 + 88,000 = 132,000; the Jamii 24,000 carried + 8,000.
    await expectBooks(page, { box: 132000, loanFund: 100000, jamii: 32000, taslimu: 132000, shares: 80000, loans: 14666 });

    // His loan of the closed cycle is among this cycle's loans and repayment choices; its interest
    // was paid by the deduction, so 5,000 is all principal.
    await openPage(page, "Mikopo");
    const loans = page.getByRole("table", { name: "Mikopo" }).locator("tbody tr");
    await expect(loans).toHaveCount(2);
    await expect(loans.filter({ hasText: DAUDI })).toHaveCount(1);
    await repay(page, DAUDI, 14333, 5000, NEXT_STARTS);
    const repayment = (await stored(page, "repayments")).at(-1)!;
    expect([repayment.cycle_id, repayment.interest_amount, repayment.principal_amount]).toEqual([nextCycleId, 0, 5000]);
    await expectBooks(page, { box: 137000, loanFund: 105000, jamii: 32000, taslimu: 137000, shares: 80000, loans: 9666 });
  });

  await test.step("opened again, the group reads only what the new cycle needs, with the same figures", async () => {
    const scoped = await invoke<{ everyCycle: boolean; records: Record<string, Row[]> }>(page, "desktop_snapshot", { scope: "current" });
    expect(scoped.everyCycle).toBe(false);
    // The closed cycle's meetings and share entries stay behind; Daudi's loan, still owed, comes along.
    expect(scoped.records.meetings.map((meeting) => meeting.meeting_date)).toEqual([NEXT_STARTS]);
    expect(scoped.records.share_transactions.every((entry) => entry.cycle_id === nextCycleId)).toBe(true);
    expect(scoped.records.loans).toHaveLength(2);

    await page.reload();
    await page.getByRole("button", { name: /Fungua kikundi/ }).click();
    await expect(pageHeading(page)).toHaveText("Muhtasari");
    await expectBooks(page, { box: 137000, loanFund: 105000, jamii: 32000, taslimu: 137000, shares: 80000, loans: 9666 });
  });

  await test.step("the closed cycle shown read-only through the selector", async () => {
    await openPage(page, "Mgao", "Mgao wa mzunguko");
    await viewCycle(page, FIRST);
    const banner = page.getByRole("note").filter({ hasText: "Unatazama mzunguko uliofungwa" });
    await expect(banner).toHaveText(`Unatazama mzunguko uliofungwa: ${FIRST}. Rekodi mpya zinaingia mzunguko unaoendelea.Rudi kwenye mzunguko unaoendelea`);
    await expect(stage(page)).toContainText("Mzunguko umefungwa");
    await expect(stage(page).getByRole("button")).toHaveCount(0);
    await expect(page.locator(".page-actions").getByRole("button", { name: "Endesha hakikisho" })).toHaveCount(0);
    expect((await lineCells(page)).map((cells) => cells.at(-1))).toEqual([tzs(99000), tzs(86000), tzs(0), tzs(0)]);
    await shot(page, "8-closed-cycle-shareout");
    // The selector keeps the closed cycle's name and badge readable in a small window too.
    await page.setViewportSize({ width: 1024, height: 680 });
    await shot(page, "8b-closed-cycle-shareout-1024", false);
    await page.setViewportSize({ width: 1366, height: 768 });

    // Its own figures: the box as it closed, its shares; Daudi's loan balance counts his repayment of
    // the new cycle (14,333 − 5,000, with Chiku's 333).
    await openPage(page, "Muhtasari");
    await expect(metric(page, "Nafasi ya fedha")).toHaveText(tzs(44000));
    await expect(metric(page, "Jumla ya hisa na akiba")).toHaveText(tzs(250000));
    await expect(metric(page, "Mikopo inayodaiwa")).toHaveText(tzs(9666));
    await openPage(page, "Kitabu cha fedha");
    await expect(fundFigure(page, "Jumla sandukuni")).toHaveText(tzs(44000));
    await expect(accountBalance(page, "Taslimu")).toHaveText(tzs(44000));
    await expect(page.getByRole("button", { name: "Rekodi muamala" })).toHaveCount(0);
    await openPage(page, "Mikutano");
    await expect(page.getByRole("button", { name: "Fungua mkutano" })).toHaveCount(0);
    await expect(page.locator(".record-panel tbody tr")).toHaveCount(3);
    await shot(page, "9-closed-cycle-meetings");

    await page.getByRole("button", { name: "Rudi kwenye mzunguko unaoendelea" }).click();
    await expect(page.locator(".cycle-selector-name")).toHaveText(SECOND);
    await expect(page.getByRole("button", { name: "Fungua mkutano" })).toBeVisible();
  });
  expect(consoleErrors).toEqual([]);
});
