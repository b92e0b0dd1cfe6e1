// The recording dialog against the real host, worked through as a treasurer would: members by
// hand and from files, a whole meeting, a loan from application to repayment, fines, cash,
// the social fund, a cash count and the share-out; every step checked in the stored rows and
// in the figures the ledger model derives from them.
import type { Locator, Page } from "@playwright/test";
import { buildWorkbook } from "../import/fixtures/workbookFixture";
import { buildLedgerView } from "../model/ledgerView";
import type { LedgerSnapshot, LedgerView } from "../model/types";
import { expect, test } from "./fixtures";
import { UMOJA, fillCreateCard, openInterface, pageHeading, showPage as switchPage } from "./foundationHelpers";

const SCREENSHOTS = "test-results/screenshots";
type Row = Record<string, unknown>;

interface Stored {
  records: Record<string, Row[]>;
  view: LedgerView;
}

/** The stored rows, read the way the interface reads them, and the model built from them. */
async function stored(page: Page): Promise<Stored> {
  const snapshot = (await page.evaluate(() => window.__FERNO_INVOKE__!("desktop_snapshot", {}))) as LedgerSnapshot;
  return { records: snapshot.records as Record<string, Row[]>, view: buildLedgerView(snapshot) };
}

function rows(data: Stored, table: string): Row[] {
  return data.records[table] ?? [];
}

async function openNewGroup(page: Page): Promise<void> {
  await openInterface(page);
  await fillCreateCard(page, UMOJA);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
}

/** Writes rows as the data client does and asks the open group to reload. */
async function mutate(page: Page, table: string, action: string, payload: unknown, filters: unknown[] = []): Promise<void> {
  await page.evaluate(
    async (request) => {
      await window.__FERNO_INVOKE__!("desktop_mutate", { request: { ...request, select: false, single: false } });
      window.dispatchEvent(new Event("ferno:desktop-refresh"));
    },
    { table, action, payload, filters },
  );
}

async function setCyclePolicy(page: Page, values: Row): Promise<void> {
  const { view } = await stored(page);
  await mutate(page, "cycles", "update", values, [{ column: "id", operator: "eq", value: view.cycle!.id }]);
}

async function seedMembers(page: Page, count: number): Promise<void> {
  const { view } = await stored(page);
  const members = Array.from({ length: count }, (_, index) => ({
    organization_id: view.organization.id,
    member_no: `KB-${String(index + 1).padStart(3, "0")}`,
    full_name: `Mwanachama ${["Asha", "Baraka", "Chiku", "Daudi", "Eliya"][index % 5]} ${index + 1}`,
    joined_on: "2026-01-05",
    status: "active",
  }));
  await mutate(page, "members", "insert", members);
  await expect.poll(async () => (await stored(page)).view.memberOptions.length).toBe(count);
}

async function showPage(page: Page, label: string, title = label): Promise<void> {
  await switchPage(page, label);
  await expect(pageHeading(page)).toHaveText(title);
}

/** Opens the recording dialog from a page action and answers the dialog. */
async function openRecording(page: Page, pageLabel: string, action: string, title: string, pageTitle?: string): Promise<Locator> {
  await showPage(page, pageLabel, pageTitle);
  await page.getByRole("button", { name: action, exact: true }).click();
  const dialog = page.getByRole("dialog", { name: title });
  await expect(dialog).toBeVisible();
  return dialog;
}

async function save(dialog: Locator, label: string, notice: string | RegExp): Promise<void> {
  await dialog.getByRole("button", { name: label, exact: true }).click();
  await expect(dialog.page().getByRole("status")).toContainText(notice);
  await expect(dialog).toHaveCount(0);
  await dialog.page().getByRole("button", { name: "Funga ujumbe" }).click();
}

/** Closes a dialog that holds typing: it asks first, and the changes are let go. */
async function discard(dialog: Locator, close: () => Promise<void>): Promise<void> {
  await close();
  await dialog.getByRole("button", { name: "Ondoa mabadiliko", exact: true }).click();
  await expect(dialog).toHaveCount(0);
}

function field(dialog: Locator, label: string): Locator {
  return dialog.getByLabel(label, { exact: true });
}

async function choose(dialog: Locator, label: string, optionLabel: string | RegExp): Promise<void> {
  const select = field(dialog, label);
  const options = await select.locator("option").allTextContents();
  const match = options.find((text) => (typeof optionLabel === "string" ? text === optionLabel : optionLabel.test(text)));
  expect(match, `option ${optionLabel} of ${label}`).toBeDefined();
  await select.selectOption({ label: match! });
}

async function validationMessage(input: Locator): Promise<string> {
  return input.evaluate((element) => (element as HTMLInputElement).validationMessage);
}

async function addMember(page: Page, name: string, number: string, phone: string): Promise<void> {
  const dialog = await openRecording(page, "Wanachama", "Ongeza mwanachama", "Ongeza mwanachama");
  await field(dialog, "Jina kamili").fill(name);
  await field(dialog, "Namba ya mwanachama").fill(number);
  await field(dialog, "Namba ya simu").fill(phone);
  await save(dialog, "Hifadhi mwanachama", "Mwanachama ameongezwa kwenye kikundi.");
}

async function importFile(page: Page, name: string, mimeType: string, buffer: Buffer, preview: string, notice: string) {
  const dialog = await openRecording(page, "Wanachama", "Pakia Excel", "Pakia wanachama kutoka Excel");
  await expect(dialog.getByRole("button", { name: "Ingiza wanachama" })).toBeDisabled();
  await dialog.locator("input[type=file]").setInputFiles({ name, mimeType, buffer });
  // The first workbook waits for the spreadsheet library, a large script, to load.
  await expect(dialog.getByText(preview)).toBeVisible({ timeout: 30_000 });
  await page.screenshot({ path: `${SCREENSHOTS}/recording-import-preview-${name}.png` });
  await save(dialog, "Ingiza wanachama", notice);
}

function memberByName(data: Stored, name: string): Row {
  const member = rows(data, "members").find((row) => row.full_name === name);
  expect(member, name).toBeDefined();
  return member!;
}

test("a treasurer records a whole cycle through the recording dialog", async ({ page }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1280, height: 800 });
  await openNewGroup(page);
  await setCyclePolicy(page, { jamii_contribution_per_meeting: 2000, max_jamii_payments_per_meeting: 2 });

  await test.step("three members added one by one", async () => {
    await addMember(page, "Asha Mussa", "  UM-001 ", "+255 712 000 001");
    await addMember(page, "Baraka Mollel", "", "");
    await addMember(page, "Chiku Salim", "UM-003", "0754 000 003");
    const data = await stored(page);
    expect(rows(data, "members").map((row) => [row.member_no, row.full_name, row.phone, row.status])).toEqual([
      ["UM-001", "Asha Mussa", "+255 712 000 001", "active"],
      [expect.stringMatching(/^MCH-\d{10}$/), "Baraka Mollel", null, "active"],
      ["UM-003", "Chiku Salim", "0754 000 003", "active"],
    ]);
    // Each member's audit row, stored in the same transaction, names that member.
    expect(rows(data, "audit_logs").filter((row) => row.action === "member.created").map((row) => row.entity_id)).toEqual(
      rows(data, "members").map((row) => row.id),
    );
    expect(data.view.totals.activeMembers).toBe(3);
  });

  await test.step("members imported from a workbook and from a CSV file", async () => {
    const workbook = buildWorkbook([
      { name: "Jalada", rows: [["Umoja wa Wanawake Kibaha"], ["Orodha ya wanachama 2026"]] },
      {
        name: "Wanachama",
        rows: [
          ["Orodha ya wanachama"],
          [],
          ["Imeandaliwa na katibu"],
          ["Namba", "Jina", "Simu", "Tarehe ya kujiunga", "Hali"],
          ["UM-004", "Daudi Peter", "0713 000 004", 45292, "Hai"],
          ["um-001", "Asha Mussa (nakala)", "", "", ""],
          ["UM-005", "Eliya Kweka", 255713000005, "2025-11-20", "Imesimamishwa"],
        ],
      },
    ]);
    await importFile(
      page,
      "wanachama.xlsx",
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
      Buffer.from(workbook),
      "Wanachama 2 tayari kuingizwa · Wanachama · vichwa kwenye mstari 4",
      "Wanachama 2 wameingizwa kutoka wanachama.xlsx; 1 walirukwa kwa sababu tayari wapo.",
    );
    const csv = "\uFEFFNamba ya mwanachama,Jina kamili,Namba ya simu,Wilaya,Mkoa\r\nUM-006,\"Fatuma, Said\",0714 000 006,Kibaha,Pwani\r\nUM-007,Gabriel Msuya,,,\r\n";
    await importFile(page, "orodha.csv", "text/csv", Buffer.from(csv, "utf8"), "Wanachama 2 tayari kuingizwa · CSV · vichwa kwenye mstari 1", "Wanachama 2 wameingizwa kutoka orodha.csv.");
    const data = await stored(page);
    expect(rows(data, "members")).toHaveLength(7);
    expect(memberByName(data, "Daudi Peter")).toMatchObject({ member_no: "UM-004", joined_on: "2024-01-01", status: "active" });
    expect(memberByName(data, "Eliya Kweka")).toMatchObject({ phone: "255713000005", joined_on: "2025-11-20", status: "suspended" });
    expect(memberByName(data, "Fatuma, Said")).toMatchObject({ address: "Kibaha, Pwani", phone: "0714 000 006" });
    expect(rows(data, "audit_logs").filter((row) => row.action === "import.created")).toHaveLength(2);
    expect(data.view.totals).toMatchObject({ totalMembers: 7, activeMembers: 6 });
  });

  await test.step("a meeting for every member, one of them late", async () => {
    const dialog = await openRecording(page, "Mikutano", "Fungua mkutano", "Rekodi mkutano kamili");
    await expect(dialog.locator(".meeting-batch-table tbody tr")).toHaveCount(7);
    await expect(dialog.getByText("Wanachama 7")).toBeVisible();
    await expect(dialog.getByText("Makusanyo TZS 14,000")).toBeVisible();
    await field(dialog, "Muda wa kuanza").fill("14:30");
    await field(dialog, "Mahali pa mkutano").fill("  Ofisi ya kikundi ");
    const amounts: [string, number, number][] = [
      ["Asha Mussa", 3, 10000],
      ["Baraka Mollel", 2, 0],
      ["Chiku Salim", 1, 5000],
      ["Daudi Peter", 5, 20000],
      ["Eliya Kweka", 0, 0],
      ["Fatuma, Said", 2, 2500],
      ["Gabriel Msuya", 1, 0],
    ];
    for (const [name, shares, savings] of amounts) {
      await dialog.getByLabel(`Hisa za ${name}`, { exact: true }).fill(String(shares));
      if (savings > 0) await dialog.getByLabel(`Akiba ya ${name}`, { exact: true }).fill(String(savings));
    }
    await dialog.getByLabel("Jamii ya Eliya Kweka", { exact: true }).fill("0");
    await dialog.getByLabel("Mahudhurio ya Baraka Mollel", { exact: true }).selectOption({ label: "Amechelewa" });
    await dialog.getByLabel("Mahudhurio ya Eliya Kweka", { exact: true }).selectOption({ label: "Ruhusa" });
    await dialog.getByLabel("Maelezo ya Chiku Salim", { exact: true }).fill("Amelipa kwa simu");
    // 14 shares at 10,000, savings 37,500 and Jamii 6 × 2,000.
    await expect(dialog.getByText("Hisa 14")).toBeVisible();
    await expect(dialog.getByText("Makusanyo TZS 189,500")).toBeVisible();
    await expect(dialog.getByText("Faini za kuchelewa au kutohudhuria zitatengenezwa moja kwa moja kulingana na Mipangilio.")).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/recording-meeting-filled.png` });
    await dialog.getByRole("button", { name: "Weka mkutano na makusanyo", exact: true }).click();
    await expect(dialog.getByRole("group", { name: "Thibitisha kabla ya kuweka" })).toContainText("TZS 189,500");
    await save(dialog, "Thibitisha na weka", "Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");

    const data = await stored(page);
    const [meeting] = rows(data, "meetings");
    expect(meeting).toMatchObject({ starts_at: "14:30", location: "Ofisi ya kikundi", status: "posted", expected_total: 189500 });
    expect(String(meeting.reference)).toMatch(/^MKT-/);
    expect(rows(data, "meeting_attendance")).toHaveLength(7);
    const shares = rows(data, "share_transactions");
    expect(shares.filter((row) => row.kind === "shares")).toHaveLength(6);
    expect(shares.filter((row) => row.kind === "savings").map((row) => row.amount)).toEqual([10000, 5000, 20000, 2500]);
    expect(rows(data, "jamii_contributions").map((row) => row.amount)).toEqual([2000, 2000, 2000, 2000, 2000, 2000]);
    expect(rows(data, "audit_logs").filter((row) => String(row.action).startsWith("meeting"))).toHaveLength(0);
    // The late member is fined automatically with the group's late fine; the excused one is not.
    const baraka = memberByName(data, "Baraka Mollel");
    expect(rows(data, "fines").map((row) => [row.member_id, row.fine_type, row.amount, row.reason])).toEqual([
      [baraka.id, "Kuchelewa mkutano", 5000, `Mkutano ${meeting.reference}`],
    ]);
    // The box holds the Jamii collected too; the loan fund does not.
    expect(data.view.totals).toMatchObject({ shares: 177500, loanFund: 177500, cashPosition: 189500, jamiiBalance: 12000, finesDue: 5000 });
    // The excused member is counted as excused, not as present.
    expect(data.view.meetings[0]).toMatchObject({ present: 5, late: 1, absent: 0, excused: 1 });
  });

  let loanBalance = 0;
  await test.step("a loan application, its disbursement from the loans list and a repayment", async () => {
    const dialog = await openRecording(page, "Mikopo", "Ombi la mkopo", "Ombi la mkopo");
    await choose(dialog, "Mwanachama", /^Daudi Peter · /);
    await field(dialog, "Kiasi kinachoombwa (TZS)").fill("150000");
    await expect(dialog.getByText("Sera ya kawaida inatumika")).toBeVisible();
    await expect(dialog.getByText("Jumla ya kurejesha: TZS 165,000")).toBeVisible();
    await field(dialog, "Madhumuni").fill("Kununua mbegu za mahindi");
    await save(dialog, "Wasilisha ombi", "Ombi la mkopo limewasilishwa.");
    let data = await stored(page);
    expect(rows(data, "loan_applications")).toEqual([
      expect.objectContaining({ requested_principal: 150000, requested_interest_rate: 10, requested_months: 6, status: "pending", purpose: "Kununua mbegu za mahindi" }),
    ]);

    await page.locator("tbody tr").filter({ hasText: String(rows(data, "loan_applications")[0].reference) }).click();
    await page.getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
    await page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" }).getByRole("button", { name: /^Toa mkopo/ }).click();
    await expect(page.getByRole("status")).toContainText("Mkopo wa Daudi Peter umeidhinishwa na sasa unaweza kurejeshwa.");
    data = await stored(page);
    expect(rows(data, "loans")).toEqual([expect.objectContaining({ principal: 150000, interest_amount: 15000, total_due: 165000, status: "active" })]);

    const repayment = await openRecording(page, "Marejesho", "Rekodi marejesho", "Rekodi marejesho");
    await choose(repayment, "Mwanachama", /^Daudi Peter · /);
    await choose(repayment, "Mkopo", /^MKP-\d+ · Salio TZS 165,000$/);
    await expect(repayment.getByText("Salio kabla ya malipo: TZS 165,000")).toBeVisible();
    await field(repayment, "Kiasi (TZS)").fill("50000");
    await field(repayment, "Kumbukumbu ya malipo").fill("MPESA-Q1");
    await page.screenshot({ path: `${SCREENSHOTS}/recording-repayment-filled.png` });
    await save(repayment, "Weka marejesho", "Marejesho yamewekwa na salio limesasishwa.");
    data = await stored(page);
    expect(rows(data, "repayments")).toEqual([
      expect.objectContaining({ amount: 50000, interest_amount: 15000, principal_amount: 35000, overpayment_amount: 0, provider_reference: "MPESA-Q1" }),
    ]);
    loanBalance = data.view.loans[0].balance;
    expect(loanBalance).toBe(115000);
    expect(data.view.totals.outstandingLoans).toBe(115000);

    // More than the balance is stopped by the amount field; nothing is written.
    const tooMuch = await openRecording(page, "Marejesho", "Rekodi marejesho", "Rekodi marejesho");
    await choose(tooMuch, "Mwanachama", /^Daudi Peter · /);
    await choose(tooMuch, "Mkopo", /· Salio TZS 115,000$/);
    await field(tooMuch, "Kiasi (TZS)").fill("115001");
    await tooMuch.getByRole("button", { name: "Weka marejesho" }).click();
    expect(await validationMessage(field(tooMuch, "Kiasi (TZS)"))).toBe("Kiasi kisizidi 115,000.");
    await discard(tooMuch, () => tooMuch.getByRole("button", { name: "Ghairi" }).click());
    expect(rows(await stored(page), "repayments")).toHaveLength(1);
  });

  await test.step("a fine and its partial payment", async () => {
    const dialog = await openRecording(page, "Faini", "Toza faini", "Toza faini");
    await choose(dialog, "Mwanachama", /^Gabriel Msuya · /);
    await expect(field(dialog, "Kiasi (TZS)")).toHaveValue("5,000");
    await choose(dialog, "Aina ya faini", "Kutohudhuria bila taarifa");
    await expect(field(dialog, "Kiasi (TZS)")).toHaveValue("10,000");
    await field(dialog, "Sababu").fill("Hakuhudhuria mkutano wa dharura");
    await save(dialog, "Hifadhi faini", "Faini imehifadhiwa.");
    let data = await stored(page);
    const fine = rows(data, "fines").find((row) => row.fine_type === "Kutohudhuria bila taarifa")!;
    expect(fine).toMatchObject({ amount: 10000, payment_status: "unpaid", reason: "Hakuhudhuria mkutano wa dharura", due_on: null });

    const payment = await openRecording(page, "Faini", "Rekodi malipo", "Rekodi malipo ya faini");
    await choose(payment, "Mwanachama", /^Gabriel Msuya · /);
    await choose(payment, "Faini", `${fine.reference} · Kutohudhuria bila taarifa · Salio TZS 10,000`);
    await expect(payment.getByText("Salio kabla ya malipo: TZS 10,000")).toBeVisible();
    await field(payment, "Kiasi (TZS)").fill("3000");
    await field(payment, "Kumbukumbu ya malipo").fill("RISITI-7");
    await page.screenshot({ path: `${SCREENSHOTS}/recording-fine-payment-filled.png` });
    await save(payment, "Hifadhi malipo", `Malipo ya TZS 3,000 kwa faini ${fine.reference} yamehifadhiwa.`);
    data = await stored(page);
    expect(rows(data, "income_transactions")).toEqual([
      expect.objectContaining({
        fine_id: fine.id,
        category: `Malipo ya faini: ${fine.reference}`,
        description: "Kutohudhuria bila taarifa · Gabriel Msuya · Kumbukumbu RISITI-7",
        amount: 3000,
      }),
    ]);
    expect(data.view.fines.find((row) => row.id === fine.id)).toMatchObject({ paidAmount: 3000, balance: 7000, status: "partial" });
  });

  await test.step("an income and an expense", async () => {
    const income = await openRecording(page, "Kitabu cha fedha", "Rekodi muamala", "Rekodi muamala wa fedha");
    await choose(income, "Kundi", "Mapato mengine");
    await field(income, "Kiasi (TZS)").fill("15000");
    await field(income, "Maelezo").fill("Riba ya akaunti ya benki");
    await save(income, "Hifadhi muamala", "Mapato yamewekwa na kitabu cha fedha kimesasishwa.");
    const expense = await openRecording(page, "Kitabu cha fedha", "Rekodi muamala", "Rekodi muamala wa fedha");
    await choose(expense, "Aina", "Matumizi");
    await expect(field(expense, "Kundi").locator("option")).toHaveText(["Chagua kundi", "Matumizi ya uendeshaji"]);
    await choose(expense, "Kundi", "Matumizi ya uendeshaji");
    await field(expense, "Kiasi (TZS)").fill("8000");
    await field(expense, "Muuzaji / mpokeaji").fill("Duka la Mama Rehema");
    await save(expense, "Hifadhi muamala", "Matumizi yamewekwa na kitabu cha fedha kimesasishwa.");
    const data = await stored(page);
    expect(rows(data, "expenses")).toEqual([expect.objectContaining({ category: "Matumizi ya uendeshaji", amount: 8000, vendor: "Duka la Mama Rehema" })]);
    expect(rows(data, "audit_logs").filter((row) => row.action === "cash.created")).toHaveLength(2);
    // 177,500 collected − 150,000 lent + 50,000 repaid + 3,000 + 15,000 income − 8,000 spent; Jamii 12,000 beside it.
    expect(data.view.totals).toMatchObject({ loanFund: 87500, cashPosition: 99500 });
  });

  await test.step("a Jamii contribution, an interest-free Jamii loan and its repayment", async () => {
    const contribution = await openRecording(page, "Mfuko wa Jamii", "Rekodi mchango", "Rekodi mchango wa Jamii");
    await choose(contribution, "Mwanachama", /^Eliya Kweka · /);
    await expect(field(contribution, "Kiasi (TZS)")).toHaveValue("2,000");
    await save(contribution, "Hifadhi mchango", "Mchango wa Jamii umehifadhiwa kwenye mfuko wake tofauti.");

    const payout = await openRecording(page, "Mfuko wa Jamii", "Toa msaada", "Toa msaada wa Jamii");
    await choose(payout, "Mwanachama", /^Chiku Salim · /);
    await choose(payout, "Sababu", "Dharura ya afya");
    await choose(payout, "Aina", "Mkopo bila riba");
    await field(payout, "Kiasi (TZS)").fill("10000");
    await save(payout, "Hifadhi msaada", "Msaada wa Jamii umehifadhiwa bila kuathiri faida ya kikundi.");

    const repayment = await openRecording(page, "Mfuko wa Jamii", "Rekodi marejesho", "Rekodi marejesho ya Jamii");
    await choose(repayment, "Mkopo wa Jamii", /· Chiku Salim · Salio TZS 10,000$/);
    await field(repayment, "Kiasi (TZS)").fill("4000");
    await save(repayment, "Hifadhi marejesho", "Marejesho ya Jamii yamehifadhiwa na salio limesasishwa.");

    const data = await stored(page);
    const chiku = memberByName(data, "Chiku Salim");
    expect(rows(data, "jamii_payouts")).toEqual([
      expect.objectContaining({ beneficiary_member_id: chiku.id, payout_type: "interest_free_loan", amount: 10000 }),
    ]);
    expect(rows(data, "jamii_repayments")).toEqual([expect.objectContaining({ member_id: chiku.id, amount: 4000 })]);
    expect(data.view.totals).toMatchObject({ jamiiCollected: 14000, jamiiPaidOut: 10000, jamiiRepayments: 4000, jamiiBalance: 8000, jamiiLoansOutstanding: 6000 });
  });

  await test.step("a cash count against the books", async () => {
    const dialog = await openRecording(page, "Kitabu cha fedha", "Hakiki fedha", "Hakiki fedha");
    const before = await stored(page);
    // By default the count is of everything in the box, Jamii included.
    const balance = before.view.totals.cashPosition;
    await expect(field(dialog, "Salio la mfumo")).toHaveValue(`TZS ${balance.toLocaleString("en-US")}`);
    await field(dialog, "Fedha zilizohesabiwa (TZS)").fill(String(balance - 1500));
    await field(dialog, "Sababu ya tofauti").fill("Chenji iliyopotea");
    await save(dialog, "Hifadhi hakikisho", "Fedha zimehesabiwa: tofauti TZS 1,500 (pungufu).");
    const data = await stored(page);
    expect(rows(data, "reconciliations")).toEqual([
      expect.objectContaining({ cash_account_id: null, system_balance: balance, counted_balance: balance - 1500, reason: "Chenji iliyopotea", status: "posted" }),
    ]);
    expect(data.view.reconciliations[0].variance).toBe(-1500);
  });

  await test.step("the share-out check", async () => {
    const dialog = await openRecording(page, "Mgao", "Endesha hakikisho", "Hakikisho la mgao", "Mgao wa mzunguko");
    await expect(dialog.getByText("6 wanastahili kuhesabiwa")).toBeVisible();
    await expect(dialog.getByText("Hakuna rasimu kwenye rekodi za fedha")).toBeVisible();
    await page.screenshot({ path: `${SCREENSHOTS}/recording-shareout-ready.png` });
    await save(dialog, "Endesha hakikisho", "Hakikisho la mgao limekamilika na mgao wa kila mwanachama umehesabiwa.");
    const data = await stored(page);
    expect(rows(data, "share_out_cycles")).toHaveLength(1);
    // Members with shares get a line; the member who only came excused has none.
    expect(rows(data, "share_out_lines")).toHaveLength(6);
    const daudi = memberByName(data, "Daudi Peter");
    const daudiLine = data.view.shareOutLines.find((line) => line.memberId === daudi.id)!;
    // His loan is more than his gross: all of the gross is taken and the rest stays owed.
    expect(daudiLine.deductions).toBe(daudiLine.grossPayout);
    expect([daudiLine.finalPayout, daudiLine.stillOwed]).toEqual([0, loanBalance - daudiLine.grossPayout]);
    expect(rows(data, "audit_logs").filter((row) => row.action === "share_out.verified")).toHaveLength(1);
  });
});

test("refused entries show their texts and write nothing", async ({ page }) => {
  test.setTimeout(120_000);
  await openNewGroup(page);
  await seedMembers(page, 2);
  const countRows = async () => {
    const { records } = await stored(page);
    return Object.values(records).reduce((sum, list) => sum + list.length, 0);
  };
  const before = await countRows();

  const shares = await openRecording(page, "Hisa na akiba", "Rekodi hisa", "Rekodi hisa au akiba");
  await choose(shares, "Mwanachama", /^Mwanachama Asha 1 · /);
  const count = field(shares, "Idadi ya hisa");
  await count.fill("11");
  await shares.getByRole("button", { name: "Weka muamala" }).click();
  expect(await validationMessage(count)).toBe("Hisa lazima ziwe kati ya 1 na 10.");
  await expect(shares).toBeVisible();
  await discard(shares, () => shares.getByRole("button", { name: "Ghairi" }).click());

  const cash = await openRecording(page, "Kitabu cha fedha", "Rekodi muamala", "Rekodi muamala wa fedha");
  await choose(cash, "Kundi", "Mapato mengine");
  await cash.getByRole("button", { name: "Hifadhi muamala" }).click();
  expect(await validationMessage(field(cash, "Kiasi (TZS)"))).toBe("Weka kiasi.");
  await expect(cash).toBeVisible();
  await discard(cash, () => page.keyboard.press("Escape"));

  const meeting = await openRecording(page, "Mikutano", "Fungua mkutano", "Rekodi mkutano kamili");
  const jamii = meeting.getByLabel("Jamii ya Mwanachama Asha 1", { exact: true });
  await jamii.fill("500");
  await meeting.getByRole("button", { name: "Weka mkutano na makusanyo" }).click();
  expect(await validationMessage(jamii)).toBe("Kiasi kisizidi 0.");
  await meeting.getByRole("button", { name: "Funga" }).click();

  expect(await countRows()).toBe(before);
});

test("posting a 100-member meeting from the table", async ({ page }) => {
  test.setTimeout(120_000);
  await openNewGroup(page);
  await seedMembers(page, 100);
  const dialog = await openRecording(page, "Mikutano", "Fungua mkutano", "Rekodi mkutano kamili");
  await expect(dialog.locator(".meeting-batch-table tbody tr")).toHaveCount(100);
  for (let index = 1; index <= 100; index += 10) {
    await dialog.getByLabel(`Hisa za Mwanachama ${["Asha", "Baraka", "Chiku", "Daudi", "Eliya"][(index - 1) % 5]} ${index}`, { exact: true }).fill("2");
  }
  await expect(dialog.getByText("Makusanyo TZS 200,000")).toBeVisible();
  await dialog.getByRole("button", { name: "Weka mkutano na makusanyo", exact: true }).click();
  await expect(dialog.getByRole("button", { name: "Thibitisha na weka", exact: true })).toBeFocused();

  // Timed inside the page, so the figure holds no test-runner polling: from the click that confirms
  // the totals until the meetings page, rebuilt from a fresh snapshot, lists the new meeting.
  const elapsed = await page.evaluate(
    () =>
      new Promise<number>((resolve) => {
        const started = performance.now();
        const observer = new MutationObserver(() => {
          if (!/MKT-/.test(document.querySelector("main")?.textContent ?? "")) return;
          observer.disconnect();
          resolve(performance.now() - started);
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true });
        document.querySelector<HTMLButtonElement>(".recording-dialog button[type=submit]")!.click();
      }),
  );
  console.log(`100-member meeting: ${Math.round(elapsed)} ms from the confirming click to the refreshed page`);
  await expect(page.getByRole("status")).toContainText("Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");

  const data = await stored(page);
  expect(rows(data, "meeting_attendance")).toHaveLength(100);
  expect(rows(data, "share_transactions")).toHaveLength(10);
  expect(data.view.totals.shares).toBe(200000);
});

test("screenshots of the meeting table with 30 members and of every form", async ({ page }) => {
  test.setTimeout(180_000);
  await page.setViewportSize({ width: 1024, height: 680 });
  await openNewGroup(page);
  await setCyclePolicy(page, { jamii_contribution_per_meeting: 1000, max_jamii_payments_per_meeting: 2 });
  await seedMembers(page, 30);

  const meeting = await openRecording(page, "Mikutano", "Fungua mkutano", "Rekodi mkutano kamili");
  await expect(meeting.locator(".meeting-batch-table tbody tr")).toHaveCount(30);
  await meeting.getByLabel("Hisa za Mwanachama Asha 1", { exact: true }).fill("3");
  await meeting.getByLabel("Akiba ya Mwanachama Asha 1", { exact: true }).fill("15000");
  await meeting.getByLabel("Mahudhurio ya Mwanachama Baraka 2", { exact: true }).selectOption({ label: "Amechelewa" });
  const header = meeting.locator(".meeting-batch-table thead th").first();
  const footerSave = meeting.getByRole("button", { name: "Weka mkutano na makusanyo" });
  await expect(footerSave).toBeInViewport();
  await page.screenshot({ path: `${SCREENSHOTS}/recording-meeting-30.png` });
  await meeting.locator(".meeting-batch-table-wrap").evaluate((wrap) => wrap.scrollTo(0, wrap.scrollHeight));
  await expect(header).toBeInViewport();
  await expect(meeting.getByLabel("Hisa za Mwanachama Eliya 30", { exact: true })).toBeInViewport();
  await page.screenshot({ path: `${SCREENSHOTS}/recording-meeting-30-scrolled.png` });
  await discard(meeting, () => page.keyboard.press("Escape"));

  const forms: [string, string, string, string?][] = [
    ["Wanachama", "Ongeza mwanachama", "member"],
    ["Wanachama", "Pakia Excel", "import"],
    ["Hisa na akiba", "Rekodi hisa", "shares"],
    ["Mikopo", "Ombi la mkopo", "loan"],
    ["Marejesho", "Rekodi marejesho", "repayment"],
    ["Faini", "Toza faini", "fine"],
    ["Faini", "Rekodi malipo", "fine_payment"],
    ["Kitabu cha fedha", "Rekodi muamala", "cash"],
    ["Mfuko wa Jamii", "Rekodi mchango", "jamii_contribution"],
    ["Mfuko wa Jamii", "Toa msaada", "jamii_payout"],
    ["Mfuko wa Jamii", "Rekodi marejesho", "jamii_repayment"],
    ["Kitabu cha fedha", "Hakiki fedha", "reconciliation"],
    ["Mgao", "Endesha hakikisho", "shareout", "Mgao wa mzunguko"],
  ];
  for (const [pageLabel, action, name, pageTitle] of forms) {
    await showPage(page, pageLabel, pageTitle);
    await page.getByRole("button", { name: action, exact: true }).click();
    const dialog = page.locator(".recording-dialog");
    await expect(dialog).toBeVisible();
    await expect(dialog.getByRole("button", { name: "Ghairi" })).toBeInViewport();
    await page.screenshot({ path: `${SCREENSHOTS}/recording-form-${name}.png` });
    await dialog.getByRole("button", { name: "Ghairi" }).click();
    await expect(dialog).toHaveCount(0);
  }
});
