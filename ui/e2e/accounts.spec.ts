// More than one money account, against the real host: a bank account added in the settings, money
// moved to it from the cash box, each account's balance and its own book on the cash page, while the
// box total, income, expenses and profit stay as they were. Screenshots at 1024 × 680 go to
// test-results/screenshots/accounts.
import type { Page } from "@playwright/test";
import { buildLedgerView } from "../model/ledgerView";
import { computeShareOut } from "../model/shareOut";
import type { LedgerSnapshot, LedgerView } from "../model/types";
import { expect, test } from "./fixtures";
import { openGroupMadeByHost, pageHeading, showPage } from "./foundationHelpers";

const SHOTS = "test-results/screenshots/accounts";
type Row = Record<string, unknown>;

async function snapshot(page: Page): Promise<{ records: Record<string, Row[]>; view: LedgerView }> {
  const stored = (await page.evaluate(() => window.__FERNO_INVOKE__!("desktop_snapshot", {}))) as LedgerSnapshot;
  return { records: stored.records as Record<string, Row[]>, view: buildLedgerView(stored) };
}

/** Shares of 150000 and other income of 4000 into the cash box, an expense of 10000 paid from it. */
async function seedCashBox(page: Page) {
  const { view } = await snapshot(page);
  const organization_id = view.organization.id;
  const money = { organization_id, cycle_id: view.cycle!.id, cash_account_id: view.cashAccounts[0].id, status: "posted", transaction_date: view.cycle!.startsOn };
  const tables: Record<string, Row[]> = {
    members: [{ id: "m1", organization_id, member_no: "KB-001", full_name: "Asha Juma", status: "active" }],
    share_transactions: [{ ...money, id: "s1", reference: "HSA-1", member_id: "m1", kind: "shares", share_count: 15, amount: 150000 }],
    income_transactions: [{ ...money, id: "i1", reference: "MAP-1", category: "Riba ya benki", amount: 4000 }],
    expenses: [{ ...money, id: "e1", reference: "MTM-1", category: "Vifaa vya ofisi", amount: 10000 }],
  };
  await page.evaluate(async (all) => {
    for (const [table, payload] of Object.entries(all)) {
      await window.__FERNO_INVOKE__!("desktop_mutate", { request: { table, action: "insert", payload, filters: [], select: false, single: false } });
    }
    window.dispatchEvent(new Event("ferno:desktop-refresh"));
  }, tables);
  await expect.poll(async () => (await snapshot(page)).view.memberOptions.length).toBe(1);
}

async function openPage(page: Page, label: string) {
  await showPage(page, label);
  await expect(pageHeading(page)).toHaveText(label);
}

async function expectNotice(page: Page, text: string) {
  await expect(page.getByRole("status").filter({ hasText: text })).toBeVisible();
}

function metric(page: Page, label: string) {
  return page.locator(".metric-card").filter({ hasText: label }).locator(".metric-value");
}

function accountBalance(page: Page, name: string) {
  return page.locator(".account-card").filter({ has: page.locator(".account-name", { hasText: name }) }).locator(".account-balance");
}

/** The figures a transfer must leave alone: what the cash page shows and the cycle's profit. */
async function unchangedFigures(page: Page) {
  const { view } = await snapshot(page);
  return {
    box: await metric(page, "Nafasi ya fedha").textContent(),
    income: await metric(page, "Mapato mengine").textContent(),
    expenses: await metric(page, "Matumizi").textContent(),
    profit: computeShareOut(view, view.cycle!.id).surplus,
  };
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize({ width: 1024, height: 680 });
});

test("a bank account added in the settings takes money moved from the box, and the cash book shows each account", async ({ page, consoleErrors }) => {
  test.setTimeout(120_000);
  await openGroupMadeByHost(page);
  await seedCashBox(page);

  await openPage(page, "Kitabu cha fedha");
  await expect(metric(page, "Nafasi ya fedha")).toHaveText("TZS 144,000");
  const before = await unchangedFigures(page);
  expect(before).toEqual({ box: "TZS 144,000", income: "TZS 4,000", expenses: "TZS 10,000", profit: 4000 - 10000 });
  // One account: nothing to move money to, and no choice of account over the book.
  await expect(page.getByRole("group", { name: "Chuja kitabu cha fedha kwa akaunti" })).toHaveCount(0);

  // The settings: add the bank account.
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  await page.getByRole("navigation", { name: "Sehemu za mipangilio" }).getByRole("button", { name: /^Akaunti za fedha/ }).click();
  await expect(page.getByRole("heading", { level: 2, name: "Akaunti za fedha" })).toBeVisible();
  await page.getByLabel("Jina la akaunti").fill("NMB Kikundi");
  await page.getByLabel("Aina ya akaunti").selectOption("bank");
  await page.getByRole("button", { name: "Ongeza akaunti" }).click();
  await expectNotice(page, "Akaunti NMB Kikundi (Benki) imeongezwa.");
  const list = page.getByRole("list", { name: "Akaunti za fedha" });
  await expect(list.locator("li")).toHaveCount(2);
  await expect(list.locator("li").filter({ hasText: "NMB Kikundi" })).toContainText("Benki · Salio TZS 0");
  await expect(list.locator("li").filter({ hasText: "Taslimu" })).toContainText("Taslimu · Salio TZS 144,000");
  await expect(page.getByLabel("Jina la akaunti")).toHaveValue("");
  await page.getByLabel("Jina la akaunti").focus();
  await page.screenshot({ path: `${SHOTS}/settings-accounts-1024x680.png` });

  // The box cannot be switched off while it holds money.
  await page.getByRole("button", { name: "Simamisha: Taslimu" }).click();
  await expectNotice(page, "Taslimu bado ina TZS 144,000. Hamisha fedha hizo kwenda akaunti nyingine kabla ya kuisimamisha.");

  // Move 100,000 from the box to the bank.
  await openPage(page, "Kitabu cha fedha");
  await page.getByRole("button", { name: "Hamisha fedha", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Hamisha fedha" });
  await expect(dialog.getByLabel("Kutoka akaunti")).toHaveValue((await snapshot(page)).view.cashAccounts[0].id);
  await expect(dialog.getByLabel("Kwenda akaunti").locator("option:checked")).toHaveText("NMB Kikundi · Salio TZS 0");
  await dialog.getByLabel("Kiasi (TZS)").fill("200000");
  await dialog.getByRole("button", { name: "Hamisha fedha" }).click();
  await expect(dialog.getByText("Taslimu ina TZS 144,000 tu; TZS 200,000 haziwezi kutoka humo.")).toBeVisible();
  expect((await snapshot(page)).records.cash_transfers ?? []).toEqual([]);
  await dialog.getByLabel("Kiasi (TZS)").fill("100000");
  await expect(dialog.locator(".recording-callout")).toContainText("Baada ya kuhamisha: Taslimu TZS 44,000 · NMB Kikundi TZS 100,000");
  await dialog.getByLabel("Maelezo").fill("Kuweka benki");
  await page.screenshot({ path: `${SHOTS}/transfer-dialog-1024x680.png` });
  await dialog.getByRole("button", { name: "Hamisha fedha" }).click();
  await expectNotice(page, "TZS 100,000 zimehamishwa kutoka Taslimu kwenda NMB Kikundi.");
  await expect(dialog).toHaveCount(0);

  await page.screenshot({ path: `${SHOTS}/cashbook-accounts-1024x680.png` });
  // Both balances on the cash page; the box, income, expenses and profit as before.
  await expect(accountBalance(page, "NMB Kikundi")).toHaveText("TZS 100,000");
  await expect(accountBalance(page, "Taslimu")).toHaveText("TZS 44,000");
  expect(await unchangedFigures(page)).toEqual(before);

  const { records, view } = await snapshot(page);
  const bank = view.cashAccounts.find((account) => account.name === "NMB Kikundi")!;
  expect(records.cash_transfers).toHaveLength(1);
  expect(records.cash_transfers[0]).toMatchObject({
    organization_id: view.organization.id,
    cycle_id: view.cycle!.id,
    from_account_id: view.cashAccounts[0].id,
    to_account_id: bank.id,
    amount: 100000,
    notes: "Kuweka benki",
    status: "posted",
  });
  expect(String(records.cash_transfers[0].reference)).toMatch(/^HAM-\d{10}$/);
  expect(records.cash_accounts.find((account) => account.id === bank.id)).toMatchObject({ account_type: "bank", is_active: true });
  const actions = records.audit_logs.map((row) => row.action);
  expect(actions).toEqual(expect.arrayContaining(["cash_account.created", "cash_transfer.created"]));
  expect(records.audit_logs.find((row) => row.action === "cash_transfer.created")).toMatchObject({ entity_id: records.cash_transfers[0].id });

  // The book of the bank alone, with its own balance; then every account again.
  const filter = page.getByRole("group", { name: "Chuja kitabu cha fedha kwa akaunti" });
  await filter.getByRole("button", { name: "NMB Kikundi" }).click();
  await expect(filter.getByRole("button", { name: "NMB Kikundi" })).toHaveAttribute("aria-pressed", "true");
  const bankBook = page.getByRole("table", { name: "Miamala ya NMB Kikundi" });
  await expect(bankBook.locator("tbody tr")).toHaveCount(1);
  const cells = await bankBook.locator("tbody tr").first().locator("td").allTextContents();
  // Columns of one account's book: reference, description, date, in/out, amount, balance.
  expect([cells[1], cells[3], cells[4], cells[5]]).toEqual(["Uhamisho wa fedha kutoka Taslimu · Kuweka benki", "Imeingia", "+TZS 100,000", "TZS 100,000"]);
  await filter.getByRole("button", { name: "NMB Kikundi" }).focus();
  await page.screenshot({ path: `${SHOTS}/cashbook-filter-bank-1024x680.png` });

  await filter.getByRole("button", { name: "Taslimu" }).click();
  const boxBook = page.getByRole("table", { name: "Miamala ya Taslimu" });
  await expect(boxBook.locator("tbody tr")).toHaveCount(4);
  const newest = await boxBook.locator("tbody tr").first().locator("td").allTextContents();
  expect([newest[3], newest[4], newest[5]]).toEqual(["Imetoka", "\u2212TZS 100,000", "TZS 44,000"]);

  await filter.getByRole("button", { name: "Akaunti zote" }).click();
  await expect(page.getByRole("table", { name: "Miamala ya kitabu cha fedha" }).locator("tbody tr")).toHaveCount(5);
  expect(consoleErrors).toEqual([]);
});
