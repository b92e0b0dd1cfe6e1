// Books that reconcile, against the real host: the box with its two funds and a cash count that
// differs from it, a loan that goes out only once confirmed, and a share-out whose payouts the loan
// fund cannot cover. Screenshots at 1366 × 768 go to test-results/screenshots.
import type { Locator, Page } from "@playwright/test";
import { buildLedgerView } from "../model/ledgerView";
import type { LedgerSnapshot, LedgerView } from "../model/types";
import { expect, test } from "./fixtures";
import { openGroupMadeByHost, pageHeading, showPage } from "./foundationHelpers";

const SHOTS = "test-results/screenshots";
type Row = Record<string, unknown>;

async function snapshot(page: Page): Promise<{ records: Record<string, Row[]>; view: LedgerView }> {
  const stored = (await page.evaluate(() => window.__FERNO_INVOKE__!("desktop_snapshot", {}))) as LedgerSnapshot;
  return { records: stored.records as Record<string, Row[]>, view: buildLedgerView(stored) };
}

/**
 * Three members with shares (Asha 5, Baraka 4, Chiku 1: 100000 in the loan fund) and 36000 of
 * Jamii, written as the data client writes them; `extra` adds rows per table.
 */
async function seedBooks(page: Page, extra: (money: Row) => Record<string, Row[]> = () => ({})) {
  const { view } = await snapshot(page);
  const money = { organization_id: view.organization.id, cycle_id: view.cycle!.id, cash_account_id: view.cashAccounts[0].id, status: "posted" };
  const shares = (id: string, member: string, count: number) => ({
    ...money,
    id,
    reference: `HSA-${id}`,
    member_id: member,
    kind: "shares",
    share_count: count,
    amount: count * 10000,
    transaction_date: view.cycle!.startsOn,
  });
  const jamii = (id: string, member: string) => ({ ...money, id, reference: `JAM-${id}`, member_id: member, amount: 12000, contribution_date: view.cycle!.startsOn });
  const tables: Record<string, Row[]> = {
    members: [
      { id: "m1", organization_id: view.organization.id, member_no: "KB-001", full_name: "Asha Juma", status: "active" },
      { id: "m2", organization_id: view.organization.id, member_no: "KB-002", full_name: "Baraka Mollel", status: "active" },
      { id: "m3", organization_id: view.organization.id, member_no: "KB-003", full_name: "Chiku Salim", status: "active" },
    ],
    share_transactions: [shares("s1", "m1", 5), shares("s2", "m2", 4), shares("s3", "m3", 1)],
    jamii_contributions: [jamii("j1", "m1"), jamii("j2", "m2"), jamii("j3", "m3")],
  };
  const organization = { organization_id: view.organization.id };
  for (const [table, rows] of Object.entries(extra(money))) tables[table] = [...(tables[table] ?? []), ...rows.map((row) => ({ ...organization, ...row }))];
  await page.evaluate(async (all) => {
    for (const [table, payload] of Object.entries(all)) {
      await window.__FERNO_INVOKE__!("desktop_mutate", { request: { table, action: "insert", payload, filters: [], select: false, single: false } });
    }
    window.dispatchEvent(new Event("ferno:desktop-refresh"));
  }, tables);
  await expect.poll(async () => (await snapshot(page)).view.memberOptions.length).toBe(3);
}

async function openPage(page: Page, label: string, title = label): Promise<void> {
  await showPage(page, label);
  await expect(pageHeading(page)).toHaveText(title);
}

function fundFigure(page: Page, label: string): Locator {
  return page.getByRole("region", { name: "Fedha za kikundi" }).locator(".funds-figure").filter({ hasText: label }).locator("strong");
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
});

test("the box holds the loan fund and Jamii, and a count that differs needs its reason", async ({ page, consoleErrors }) => {
  await openGroupMadeByHost(page);
  await seedBooks(page);
  await openPage(page, "Kitabu cha fedha");
  await expect(fundFigure(page, "Mfuko wa mikopo")).toHaveText("TZS 100,000");
  await expect(fundFigure(page, "Mfuko wa Jamii")).toHaveText("TZS 36,000");
  await expect(fundFigure(page, "Jumla sandukuni")).toHaveText("TZS 136,000");
  const jamiiLine = page.getByRole("row", { name: /JAM-j1/ });
  await expect(jamiiLine.locator(".fund-tag")).toHaveText("Jamii");
  await expect(jamiiLine).toContainText("Asha Juma");
  await page.screenshot({ path: `${SHOTS}/cash-page.png` });
  await jamiiLine.scrollIntoViewIfNeeded();
  await page.screenshot({ path: `${SHOTS}/cash-book-lines.png` });

  await page.getByRole("button", { name: "Hakiki fedha", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Hakiki fedha" });
  await expect(dialog.getByLabel("Linganisha na", { exact: true })).toHaveValue("whole_box");
  await expect(dialog.getByLabel("Salio la mfumo", { exact: true })).toHaveValue("TZS 136,000");
  await dialog.getByLabel("Fedha zilizohesabiwa (TZS)", { exact: true }).fill("130000");
  await expect(dialog.getByText("Fedha zimehesabiwa: tofauti TZS 6,000 (pungufu).")).toBeVisible();

  // Without a reason nothing is stored and the dialog keeps what was typed.
  const before = await snapshot(page);
  await dialog.getByRole("button", { name: "Hifadhi hakikisho", exact: true }).click();
  await expect(dialog.getByText("Andika sababu ya tofauti ya TZS 6,000 kabla ya kuhifadhi.")).toBeVisible();
  await expect(dialog.getByLabel("Fedha zilizohesabiwa (TZS)", { exact: true })).toHaveValue("130,000");
  expect((await snapshot(page)).records).toEqual(before.records);
  await page.screenshot({ path: `${SHOTS}/count-dialog-difference.png` });

  await dialog.getByLabel("Sababu ya tofauti", { exact: true }).fill("Chenji ya mchango iliyotolewa");
  await dialog.getByRole("button", { name: "Hifadhi hakikisho", exact: true }).click();
  await expect(page.getByRole("status")).toContainText("Fedha zimehesabiwa: tofauti TZS 6,000 (pungufu).");
  await expect(dialog).toHaveCount(0);
  const after = await snapshot(page);
  expect(after.records.reconciliations).toEqual([
    expect.objectContaining({ cash_account_id: null, system_balance: 136000, counted_balance: 130000, reason: "Chenji ya mchango iliyotolewa" }),
  ]);
  expect(after.view.reconciliations[0].variance).toBe(-6000);

  await openPage(page, "Muhtasari");
  const funds = page.getByRole("region", { name: "Fedha za kikundi" });
  await expect(funds).toContainText("Fedha zimehesabiwa: tofauti TZS 6,000 (pungufu)");
  await expect(funds).not.toContainText("Fedha zimehakikiwa");
  await expect(fundFigure(page, "Jumla sandukuni")).toHaveText("TZS 136,000");
  await funds.scrollIntoViewIfNeeded();
  await page.screenshot({ path: `${SHOTS}/dashboard-funds.png` });
  await page.setViewportSize({ width: 1024, height: 680 });
  await page.screenshot({ path: `${SHOTS}/dashboard-funds-1024.png` });
  expect(consoleErrors).toEqual([]);
});

test("a loan goes out only once confirmed, with its day, its account and the warnings", async ({ page, consoleErrors }) => {
  await openGroupMadeByHost(page);
  const { view } = await snapshot(page);
  await page.evaluate(
    async ({ cycle }) => {
      await window.__FERNO_INVOKE__!("desktop_mutate", {
        request: { table: "cycles", action: "update", payload: { loan_savings_multiple: 3 }, filters: [{ column: "id", operator: "eq", value: cycle }], select: false, single: false },
      });
    },
    { cycle: view.cycle!.id },
  );
  await seedBooks(page, (money) => ({
    cash_accounts: [{ id: "bank-1", name: "Benki ya Kijiji", account_type: "bank", is_active: true }],
    loan_applications: [
      { id: "a1", cycle_id: money.cycle_id, reference: "OMB-1", member_id: "m3", requested_principal: 90000, requested_interest_rate: 10, requested_months: 6, purpose: "Mbegu", status: "pending", submitted_at: `${view.cycle!.startsOn}T08:00:00.000Z` },
    ],
  }));
  await openPage(page, "Mikopo");
  await page.locator("tbody tr").filter({ hasText: "OMB-1" }).click();
  await page.getByRole("dialog", { name: "OMB-1" }).getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
  const confirm = page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" });
  await expect(confirm).toBeVisible();
  expect((await snapshot(page)).records.loans ?? []).toEqual([]);

  await confirm.getByLabel("Tarehe ya kutolewa").fill(view.cycle!.startsOn);
  // The bank account holds nothing: the loan cannot leave it. The box holds the loan fund's 100,000.
  await confirm.getByLabel("Akaunti inayotoa fedha").selectOption("bank-1");
  await expect(confirm.getByRole("alert")).toHaveText("Benki ya Kijiji ina TZS 0 tu; TZS 90,000 haziwezi kutoka humo.");
  await expect(confirm.getByRole("button", { name: "Toa mkopo hata hivyo" })).toBeDisabled();
  await confirm.getByLabel("Akaunti inayotoa fedha").selectOption(view.cashAccounts[0].id);
  await expect(confirm.locator(".dialog-figures")).toContainText("MtajiTZS 90,000");
  await expect(confirm.locator(".dialog-figures")).toContainText("Riba (10% ya mkopo wote)TZS 9,000");
  await expect(confirm.locator(".dialog-figures")).toContainText("Jumla ya kurejeshaTZS 99,000");
  await expect(confirm).toContainText("Mtaji unazidi kikomo cha sera: mara 3 ya hisa na akiba za Chiku Salim (TZS 10,000) ni TZS 30,000.");
  await page.screenshot({ path: `${SHOTS}/loan-confirmation.png` });

  await confirm.getByRole("button", { name: "Toa mkopo hata hivyo" }).click();
  await expect(page.getByRole("status")).toContainText("Mkopo wa Chiku Salim umeidhinishwa na sasa unaweza kurejeshwa.");
  await expect(confirm).toHaveCount(0);
  const after = await snapshot(page);
  expect(after.records.loans).toEqual([
    expect.objectContaining({ application_id: "a1", cash_account_id: view.cashAccounts[0].id, disbursed_on: view.cycle!.startsOn, principal: 90000, total_due: 99000 }),
  ]);
  expect(after.view.totals.loanFund).toBe(10000);
  expect(consoleErrors).toEqual([]);
});

test("a share-out with a loss and a debt beyond a gross pays exactly the loan fund and leaves the rest owed", async ({ page, consoleErrors }) => {
  await openGroupMadeByHost(page);
  // Chiku (1 share) borrowed 40000 at 10 % and owes a fine of 4000; the cycle spent 20000.
  await seedBooks(page, (money) => ({
    loans: [{ ...money, id: "l1", reference: "MKP-1", member_id: "m3", principal: 40000, interest_rate: 10, interest_amount: 4000, total_due: 44000, disbursed_on: "2026-01-10", due_on: "2099-12-31", status: "active" }],
    fines: [{ id: "f1", cycle_id: money.cycle_id, reference: "FNI-1", member_id: "m3", fine_type: "Kuchelewa", amount: 4000, payment_status: "unpaid" }],
    expenses: [{ ...money, id: "e1", reference: "MTM-1", category: "Matumizi ya uendeshaji", amount: 20000, transaction_date: "2026-01-20" }],
  }));
  await openPage(page, "Mgao", "Mgao wa mzunguko");
  await expect(page.locator(".readiness-panel")).toContainText("Data iko tayari kwa hakikisho");

  await page.getByRole("button", { name: "Endesha hakikisho", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Hakikisho la mgao" });
  const totals = dialog.getByRole("region", { name: "Jumla ya mgao" });
  await expect(totals.locator("th")).toHaveText(["Mtaji", "Hasara ya mzunguko", "Makato", "Malipo ya mgao", "Fedha za mfuko wa mikopo", "Kitabaki kwenye mfuko"]);
  // The loan fund holds 40000: the other members' 90000 of capital less a loss of 50000 (5555.56
  // a share). Chiku's one share at that rate leaves her gross 4445, all of it deducted; the loss is
  // the 20000 spent and the 35555 of her loan's principal not recovered, less the 4445 recovered.
  await expect(totals.locator("td")).toHaveText(["TZS 100,000", "\u2212TZS 55,555", "TZS 4,445", "TZS 40,000", "TZS 40,000", "TZS 0"]);
  await expect(totals).toContainText("Wanachama bado wanadaiwa TZS 43,555 zaidi ya mgao wao.");
  await expect(dialog.getByText("Zinatosha (malipo TZS 40,000, fedha TZS 40,000)")).toBeVisible();
  await page.screenshot({ path: `${SHOTS}/shareout-check-loss.png` });

  await dialog.getByRole("button", { name: "Endesha hakikisho", exact: true }).click();
  await expect(page.getByRole("status")).toContainText("Hakikisho la mgao limekamilika");
  const after = await snapshot(page);
  const chiku = after.view.shareOutLines.find((line) => line.memberId === "m3")!;
  expect([chiku.grossPayout, chiku.deductions, chiku.finalPayout, chiku.stillOwed]).toEqual([4445, 4445, 0, 43555]);
  expect(after.records.share_out_cycles).toEqual([expect.objectContaining({ distributable_surplus: -55555, total_payout: 40000, loan_fund_cash: 40000, shortfall: 0 })]);
  await expect(page.getByRole("row", { name: /Chiku Salim/ }).last()).toContainText("TZS 43,555");
  expect(consoleErrors).toEqual([]);
});
