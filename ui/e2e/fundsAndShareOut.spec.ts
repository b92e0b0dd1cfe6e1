// The treasurer's walkthrough against the real host: each fund refuses what it does not hold, the
// share-out of a cycle where Neema's loan and fine exceed her gross pays exactly the loan fund and
// leaves the Jamii money alone, the cycle is closed, and the fine she could not cover is paid in
// the next cycle, whose check then shows no shortfall. Screenshots go to test-results/screenshots.
import type { Locator, Page } from "@playwright/test";
import { expect, insertRows, invoke, storedRows, test } from "./fixtures";
import { openGroupMadeByHost } from "./foundationHelpers";
import { choose, expectNotice, field, fundFigure, openDialog, openPage } from "./treasurerSteps";

const SHOTS = "test-results/screenshots/funds-and-share-out";
const LOAN_FUND_SHORT = (amount: string) =>
  `Mfuko wa mikopo una TZS 84,000 tu; TZS ${amount} haziwezi kutoka humo. Fedha za Jamii (TZS 27,000) si za mikopo, matumizi wala mgao.`;


/** The ISO date some days before today (UTC, as the books count days). */
const daysAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString().slice(0, 10);

const refresh = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));

/**
 * Asha, Juma and Neema with 5, 5 and 3 shares and 9,000 of Jamii each; Neema's loan of 40,000 at
 * 10 % and her fine of 3,000 (47,000 owed), Juma's fine of 2,000, an expense of 6,000, an empty
 * bank account and a waiting application of Asha's for 100,000. Box 111,000: the loan fund 84,000
 * and the Jamii fund 27,000.
 */
async function seed(page: Page): Promise<{ opened: string }> {
  const [org] = await storedRows(page, "organizations");
  const [cycle] = await storedRows(page, "cycles");
  const [account] = await storedRows(page, "cash_accounts");
  // The cycle began a month ago, so that it can close before today and the next one's entries
  // are not in the future.
  const opened = daysAgo(30);
  await invoke(page, "desktop_mutate", {
    request: { table: "cycles", action: "update", payload: { starts_on: opened }, filters: [{ column: "id", operator: "eq", value: cycle.id }], select: false, single: false },
  });
  const money = { organization_id: org.id, cycle_id: cycle.id, cash_account_id: account.id, status: "posted" };
  await insertRows(page, "cash_accounts", [{ id: "bank-1", organization_id: org.id, name: "Benki", account_type: "bank", is_active: true }]);
  await insertRows(page, "members", [
    { id: "m1", organization_id: org.id, member_no: "M-001", full_name: "Asha Juma", status: "active", joined_on: opened },
    { id: "m2", organization_id: org.id, member_no: "M-002", full_name: "Juma Said", status: "active", joined_on: opened },
    { id: "m3", organization_id: org.id, member_no: "M-003", full_name: "Neema Mollel", status: "active", joined_on: opened },
  ]);
  const counts: [string, number][] = [["m1", 5], ["m2", 5], ["m3", 3]];
  await insertRows(
    page,
    "share_transactions",
    counts.map(([member, count], index) => ({ ...money, id: `s${index}`, reference: `HSA-${index}`, member_id: member, kind: "shares", share_count: count, share_price: 10000, amount: count * 10000, transaction_date: opened })),
  );
  await insertRows(
    page,
    "jamii_contributions",
    counts.map(([member], index) => ({ ...money, id: `j${index}`, reference: `JAM-${index}`, member_id: member, amount: 9000, contribution_date: opened })),
  );
  await insertRows(page, "loans", [
    { ...money, id: "l1", reference: "MKP-1", member_id: "m3", principal: 40000, interest_rate: 10, interest_amount: 4000, total_due: 44000, disbursed_on: opened, due_on: "2099-12-31", status: "active" },
  ]);
  await insertRows(page, "fines", [
    { organization_id: org.id, cycle_id: cycle.id, id: "f1", reference: "FNI-1", member_id: "m3", fine_type: "Kuchelewa", amount: 3000, payment_status: "unpaid" },
    { organization_id: org.id, cycle_id: cycle.id, id: "f2", reference: "FNI-2", member_id: "m2", fine_type: "Kuchelewa", amount: 2000, payment_status: "unpaid" },
  ]);
  await insertRows(page, "expenses", [{ ...money, id: "e1", reference: "MTM-1", category: "Vifaa", amount: 6000, transaction_date: opened }]);
  await insertRows(page, "loan_applications", [
    { organization_id: org.id, cycle_id: cycle.id, id: "a1", reference: "OMB-1", member_id: "m1", requested_principal: 100000, requested_interest_rate: 10, requested_months: 3, status: "pending" },
  ]);
  await refresh(page);
  return { opened };
}

async function shot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

/** The three figures of the box panel on the cash page. */
async function expectFunds(page: Page, funds: { loan: string; jamii: string; box: string }): Promise<void> {
  await openPage(page, "Kitabu cha fedha");
  await expect(fundFigure(page, "Mfuko wa mikopo")).toHaveText(funds.loan);
  await expect(fundFigure(page, "Mfuko wa Jamii")).toHaveText(funds.jamii);
  await expect(fundFigure(page, "Jumla sandukuni")).toHaveText(funds.box);
}

/** Closes a recording dialog whose typing is left behind on purpose. */
async function discard(dialog: Locator): Promise<void> {
  await dialog.getByRole("button", { name: "Ghairi" }).click();
  await dialog.page().getByRole("button", { name: "Ondoa mabadiliko" }).click();
  await expect(dialog).toHaveCount(0);
}

/** Saving the open recording dialog is refused beside its amount, which keeps what was typed. */
async function expectAmountRefused(dialog: Locator, save: string, typed: string, text: string): Promise<void> {
  await dialog.getByRole("button", { name: save, exact: true }).click();
  await expect(dialog.getByRole("alert").filter({ hasText: text })).toBeVisible();
  await expect(field(dialog, "Kiasi (TZS)")).toHaveValue(typed);
}

const stage = (page: Page) => page.getByRole("region", { name: "Mwisho wa mzunguko" });
const totals = (page: Page) => page.getByRole("region", { name: "Jumla ya mgao" });

async function runCheck(page: Page): Promise<void> {
  const check = await openDialog(page, "Endesha hakikisho", "Hakikisho la mgao");
  await check.getByRole("button", { name: "Endesha hakikisho" }).click();
  await expectNotice(page, "Hakikisho la mgao limekamilika");
}

test("each fund pays only what it holds, and a share-out with a debt beyond a gross pays exactly the loan fund", async ({ page, consoleErrors }) => {
  test.setTimeout(240_000);
  await page.setViewportSize({ width: 1366, height: 768 });
  await openGroupMadeByHost(page);
  const { opened } = await seed(page);
  await expectFunds(page, { loan: "TZS 84,000", jamii: "TZS 27,000", box: "TZS 111,000" });

  await test.step("each refusal names the fund and what it holds", async () => {
    // A loan of 100,000 with 84,000 in the loan fund: refused, never paid from the Jamii money.
    await openPage(page, "Mikopo");
    await page.locator("tbody tr").filter({ hasText: "OMB-1" }).click();
    await page.getByRole("dialog", { name: "OMB-1" }).getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
    const loan = page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" });
    await expect(loan.getByRole("alert")).toHaveText(LOAN_FUND_SHORT("100,000"));
    await expect(loan.getByRole("button", { name: "Toa mkopo" })).toBeDisabled();
    await shot(page, "refused-1-loan");
    await loan.getByRole("button", { name: "Ghairi" }).click();

    await openPage(page, "Kitabu cha fedha");
    const expense = await openDialog(page, "Rekodi muamala", "Rekodi muamala wa fedha");
    await choose(expense, "Aina", /^Matumizi$/);
    await choose(expense, "Kundi", /^Matumizi ya uendeshaji$/);
    await field(expense, "Kiasi (TZS)").fill("90000");
    await field(expense, "Tarehe").fill(opened);
    await expectAmountRefused(expense, "Hifadhi muamala", "90,000", LOAN_FUND_SHORT("90,000"));
    await shot(page, "refused-2-expense");
    await discard(expense);

    const transfer = await openDialog(page, "Hamisha fedha", "Hamisha fedha");
    await choose(transfer, "Kutoka akaunti", /^Benki/);
    await field(transfer, "Kiasi (TZS)").fill("5000");
    await expectAmountRefused(transfer, "Hamisha fedha", "5,000", "Benki ina TZS 0 tu; TZS 5,000 haziwezi kutoka humo.");
    await shot(page, "refused-3-transfer");
    await discard(transfer);

    await openPage(page, "Mfuko wa Jamii");
    const payout = await openDialog(page, "Toa msaada", "Toa msaada wa Jamii");
    await choose(payout, "Mwanachama", /Neema Mollel/);
    await payout.getByLabel("Sababu").selectOption({ index: 1 });
    await field(payout, "Kiasi (TZS)").fill("30000");
    await expectAmountRefused(payout, "Hifadhi msaada", "30,000", "Mfuko wa Jamii una TZS 27,000 tu; TZS 30,000 haziwezi kutoka humo.");
    await shot(page, "refused-4-jamii-payout");
    await discard(payout);
    // Nothing of it was stored.
    expect([await storedRows(page, "loans"), await storedRows(page, "expenses"), await storedRows(page, "jamii_payouts")].map((rows) => rows.length)).toEqual([1, 1, 0]);
  });

  await test.step("the check: Neema's debts exceed her gross; the payouts are exactly the loan fund", async () => {
    await openPage(page, "Mgao", "Mgao wa mzunguko");
    await runCheck(page);
    await expect(totals(page)).toContainText("Malipo ya mgao ni sawa na fedha zote za mfuko wa mikopo; mfuko utabaki na TZS 0.");
    await expect(totals(page)).toContainText("Wanachama bado wanadaiwa TZS 21,200 zaidi ya mgao wao.");
    expect(await totals(page).locator("td").allInnerTexts()).toEqual(["TZS 130,000", "\u2212TZS 18,200", "TZS 27,800", "TZS 84,000", "TZS 84,000", "TZS 0"]);
    const neema = page.getByRole("table", { name: "Mgao wa wanachama" }).locator("tbody tr").filter({ hasText: "Neema Mollel" });
    await expect(neema).toContainText("TZS 25,800");
    await expect(neema).toContainText("TZS 21,200");
    await totals(page).scrollIntoViewIfNeeded();
    await shot(page, "shareout-debts-beyond-gross");
    await page.getByRole("table", { name: "Mgao wa wanachama" }).scrollIntoViewIfNeeded();
    await shot(page, "shareout-debts-beyond-gross-lines");
  });

  await test.step("approve, refuse paying from an account that does not hold it, pay from the box", async () => {
    await page.getByRole("button", { name: "Idhinisha mgao" }).click();
    await expectNotice(page, "Mgao umeidhinishwa; sasa unaweza kulipwa.");
    await page.getByRole("button", { name: "Lipa mgao" }).click();
    const pay = page.getByRole("dialog", { name: "Lipa mgao" });
    await choose(pay, "Akaunti inayotoa fedha", /^Benki/);
    await expect(pay.getByRole("alert")).toContainText("Benki ina TZS 0 tu; TZS 84,000 haziwezi kutoka humo.");
    await expect(pay.getByRole("button", { name: "Lipa mgao" })).toBeDisabled();
    await shot(page, "refused-5-shareout-payment");
    await pay.getByLabel("Akaunti inayotoa fedha").selectOption({ index: 0 });
    await pay.getByLabel("Tarehe ya malipo").fill(daysAgo(3));
    await expect(pay).toContainText("Kitabaki kwenye mfuko wa mikopoTZS 0");
    await pay.getByRole("button", { name: "Lipa mgao" }).click();
    await expectNotice(page, "Mgao umelipwa: TZS 84,000 kwa wanachama 2.");
    // The loan fund is empty, never below zero; the Jamii money is all still there.
    await expectFunds(page, { loan: "TZS 0", jamii: "TZS 27,000", box: "TZS 27,000" });
  });

  await test.step("close, then Neema pays her carried fine and the rest of her loan in the next cycle", async () => {
    await openPage(page, "Mgao", "Mgao wa mzunguko");
    await page.getByRole("button", { name: "Funga mzunguko" }).click();
    const close = page.getByRole("dialog", { name: "Funga mzunguko" });
    await expect(close.getByLabel("Salio la Jamii la mzunguko huu")).toHaveValue("carry_forward");
    await expect(close).toContainText("TZS 27,000 za Jamii zitahamia mzunguko mpya kama salio la kuanzia.");
    await shot(page, "close-dialog-jamii");
    await close.getByLabel("Tarehe ya kufunga").fill(daysAgo(2));
    await close.getByLabel("Jina la mzunguko mpya").fill("Mzunguko wa pili");
    await close.getByRole("button", { name: "Funga mzunguko" }).click();
    await expectNotice(page, 'umefungwa na "Mzunguko wa pili" umeanza.');
    const next = (await storedRows(page, "cycles")).find((row) => row.name === "Mzunguko wa pili")!;
    expect(next).toMatchObject({ opening_cash: 27000, opening_jamii_balance: 27000 });
    const day = String(next.starts_on);

    // Asha and Juma buy shares in the new cycle.
    const [org] = await storedRows(page, "organizations");
    const [account] = await storedRows(page, "cash_accounts");
    await insertRows(
      page,
      "share_transactions",
      ["m1", "m2"].map((member, index) => ({ organization_id: org.id, cycle_id: next.id, cash_account_id: account.id, status: "posted", id: `n${index}`, reference: `HSA-N${index}`, member_id: member, kind: "shares", share_count: 5, share_price: 10000, amount: 50000, transaction_date: day })),
    );
    await refresh(page);

    await openPage(page, "Faini");
    const payment = await openDialog(page, "Rekodi malipo", "Rekodi malipo ya faini");
    await choose(payment, "Mwanachama", /^Neema Mollel · /);
    await choose(payment, "Faini", /^FNI-1 · Kuchelewa · Salio TZS 3,000$/);
    await field(payment, "Kiasi (TZS)").fill("3000");
    await field(payment, "Tarehe ya malipo").fill(day);
    await payment.getByRole("button", { name: "Hifadhi malipo", exact: true }).click();
    await expectNotice(page, "Malipo ya TZS 3,000 kwa faini FNI-1 yamehifadhiwa.");

    await openPage(page, "Marejesho");
    const repayment = await openDialog(page, "Rekodi marejesho", "Rekodi marejesho");
    await choose(repayment, "Mwanachama", /^Neema Mollel/);
    await choose(repayment, "Mkopo", /MKP-1/);
    await field(repayment, "Kiasi (TZS)").fill("18200");
    await field(repayment, "Tarehe ya malipo").fill(day);
    await repayment.getByRole("button", { name: "Weka marejesho", exact: true }).click();
    await expectNotice(page, /Marejesho/);
    await expectFunds(page, { loan: "TZS 121,200", jamii: "TZS 27,000", box: "TZS 148,200" });
  });

  await test.step("the next cycle's check: no debt, no shortfall, the fine counted here once", async () => {
    await openPage(page, "Mgao", "Mgao wa mzunguko");
    await expect(page.locator(".readiness-panel")).toContainText("Data iko tayari kwa hakikisho");
    expect(await totals(page).locator("td").allInnerTexts()).toEqual(["TZS 100,000", "TZS 21,200", "TZS 0", "TZS 121,200", "TZS 121,200", "TZS 0"]);
    await expect(totals(page)).not.toContainText("Upungufu");
    await runCheck(page);
    await expect(stage(page)).toContainText("Rasimu");
    await expect(page.getByRole("button", { name: "Idhinisha mgao" })).toBeEnabled();
    await shot(page, "next-cycle-check");
  });
  expect(consoleErrors).toEqual([]);
});
