// The end of a cycle against the real host: check, approve, pay and close from the share-out page,
// then the next cycle current at once and the closed one readable, and the host refusing new rows in
// it. Screenshots of each state go to test-results/screenshots/share-out-cycle.
import { mkdir } from "node:fs/promises";
import type { Page } from "@playwright/test";
import { expect, insertRows, invoke, storedRows, test } from "./fixtures";
import { openGroupMadeByHost, showPage } from "./foundationHelpers";

const SHOTS = "test-results/screenshots/share-out-cycle";
const CLOSED_TEXT = "Mzunguko huu umefungwa; rekodi mpya zinaingia mzunguko unaoendelea.";


/**
 * Three members with 3, 5 and 2 shares; Asha owes 17,000 of a loan whose interest is repaid; Baraka a
 * fine of 2,000; income 3,000, an expense of 1,000 and 1,000 of Jamii from each. Box 90,000, of which
 * 3,000 is Jamii money: the share-out pays out exactly the loan fund, 87,000.
 */
async function seed(page: Page): Promise<{ cycleId: string; today: string }> {
  const [org] = await storedRows(page, "organizations");
  const [cycle] = await storedRows(page, "cycles");
  const [account] = await storedRows(page, "cash_accounts");
  const today = String(cycle.starts_on);
  const money = { organization_id: org.id, cycle_id: cycle.id, cash_account_id: account.id, status: "posted" };
  await insertRows(page, "members", [
    { id: "m1", organization_id: org.id, member_no: "M-001", full_name: "Asha Juma", status: "active" },
    { id: "m2", organization_id: org.id, member_no: "M-002", full_name: "Baraka Mollel", status: "active" },
    { id: "m3", organization_id: org.id, member_no: "M-003", full_name: "Neema Said", status: "active" },
  ]);
  await insertRows(
    page,
    "share_transactions",
    [["m1", 3], ["m2", 5], ["m3", 2]].map(([member, count], index) => ({
      ...money,
      id: `s${index}`,
      reference: `HSA-${index}`,
      member_id: member,
      kind: "shares",
      share_count: count,
      share_price: 10000,
      amount: Number(count) * 10000,
      transaction_date: today,
    })),
  );
  await insertRows(page, "loans", [
    { ...money, id: "l1", reference: "MKP-1", member_id: "m1", principal: 20000, interest_rate: 10, interest_amount: 2000, total_due: 22000, disbursed_on: today, due_on: "2099-12-31", status: "active" },
  ]);
  await insertRows(page, "repayments", [
    { ...money, id: "r1", reference: "MRJ-1", member_id: "m1", loan_id: "l1", amount: 5000, interest_amount: 2000, principal_amount: 3000, payment_date: today },
  ]);
  await insertRows(page, "fines", [
    { organization_id: org.id, cycle_id: cycle.id, id: "f1", reference: "FNI-1", member_id: "m2", fine_type: "Kuchelewa", amount: 2000, payment_status: "unpaid" },
  ]);
  await insertRows(page, "income_transactions", [{ ...money, id: "i1", reference: "MAP-1", category: "Mapato mengine", amount: 3000, transaction_date: today }]);
  await insertRows(page, "expenses", [{ ...money, id: "e1", reference: "MTM-1", category: "Vifaa", amount: 1000, transaction_date: today }]);
  await insertRows(
    page,
    "jamii_contributions",
    ["m1", "m2", "m3"].map((member, index) => ({ ...money, id: `j${index}`, reference: `JAM-${index}`, member_id: member, amount: 1000, contribution_date: today })),
  );
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  return { cycleId: String(cycle.id), today };
}

/** The notice says it; it then goes (after a few seconds on its own, so a slow machine may not need to close it). */
async function expectNotice(page: Page, text: string) {
  const notice = page.getByRole("status");
  await expect(notice).toContainText(text);
  await page.getByRole("button", { name: "Funga ujumbe" }).click({ timeout: 2000 }).catch(() => undefined);
  await expect(notice).toBeHidden();
}

const stage = (page: Page) => page.getByRole("region", { name: "Mwisho wa mzunguko" });

async function runCheck(page: Page) {
  await page.getByRole("button", { name: "Endesha hakikisho" }).first().click();
  await page.getByRole("dialog").getByRole("button", { name: "Endesha hakikisho" }).click();
  await expectNotice(page, "Hakikisho la mgao limekamilika");
}

test("a cycle's share-out is checked, approved, paid, and the cycle closed into the next", async ({ page, consoleErrors }) => {
  // A whole cycle's end on a small, busy machine.
  test.setTimeout(180_000);
  await mkdir(SHOTS, { recursive: true });
  await page.setViewportSize({ width: 1366, height: 768 });
  await openGroupMadeByHost(page);
  const { cycleId } = await seed(page);
  await showPage(page, "Mgao");
  await expect(stage(page)).toContainText("Hakikisho bado");
  await page.screenshot({ path: `${SHOTS}/1-before-check.png`, fullPage: true });

  await runCheck(page);
  await expect(stage(page)).toContainText("Rasimu");
  await page.screenshot({ path: `${SHOTS}/2-draft.png`, fullPage: true });

  // Something recorded after the check: approval waits for a new one.
  const [org] = await storedRows(page, "organizations");
  await insertRows(page, "expenses", [{ organization_id: org.id, cycle_id: cycleId, id: "e2", reference: "MTM-2", category: "Vifaa", amount: 1000, transaction_date: (await storedRows(page, "cycles"))[0].starts_on, status: "posted" }]);
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await expect(stage(page).getByRole("alert")).toHaveText("Takwimu zimebadilika tangu hakikisho la mwisho; endesha hakikisho tena.");
  await expect(page.getByRole("button", { name: "Idhinisha mgao" })).toBeDisabled();
  await page.screenshot({ path: `${SHOTS}/2b-figures-changed.png`, fullPage: true });
  await invoke(page, "desktop_mutate", {
    request: { table: "expenses", action: "update", payload: { status: "reversed" }, filters: [{ column: "id", operator: "eq", value: "e2" }], select: false, single: false },
  });
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await runCheck(page);

  await page.getByRole("button", { name: "Idhinisha mgao" }).click();
  await expectNotice(page, "Mgao umeidhinishwa; sasa unaweza kulipwa.");
  await expect(stage(page)).toContainText("Umeidhinishwa");
  await page.screenshot({ path: `${SHOTS}/3-approved.png`, fullPage: true });

  await page.getByRole("button", { name: "Lipa mgao" }).click();
  const payDialog = page.getByRole("dialog", { name: "Lipa mgao" });
  await expect(payDialog).toContainText("TZS 87,000");
  await page.screenshot({ path: `${SHOTS}/4-pay-dialog.png` });
  await payDialog.getByRole("button", { name: "Lipa mgao" }).click();
  await expectNotice(page, "Mgao umelipwa: TZS 87,000 kwa wanachama 3.");
  await expect(stage(page)).toContainText("TZS 87,000 zimelipwa kwa wanachama 3");
  await page.screenshot({ path: `${SHOTS}/5-paid.png`, fullPage: true });

  // Stored: one payout per member, Asha's loan and Baraka's fine settled without cash.
  expect((await storedRows(page, "share_out_payouts")).map((row) => [row.member_id, row.amount])).toEqual([
    ["m1", 14800],
    ["m2", 51000],
    ["m3", 21200],
  ]);
  expect((await storedRows(page, "repayments")).filter((row) => row.share_out_cycle_id).map((row) => [row.amount, row.interest_amount, row.principal_amount, row.cash_account_id])).toEqual([
    [17000, 0, 17000, null],
  ]);
  await showPage(page, "Kitabu cha fedha");
  await expect(page.getByText("Malipo ya mgao").first()).toBeVisible();
  await showPage(page, "Mikopo");
  await expect(page.locator("tr", { hasText: "MKP-1" })).toContainText("Imelipwa");
  await showPage(page, "Mgao");

  await page.getByRole("button", { name: "Funga mzunguko" }).click();
  const closeDialog = page.getByRole("dialog", { name: "Funga mzunguko" });
  await expect(closeDialog).toContainText("TZS 3,000 za Jamii zitahamia mzunguko mpya kama salio la kuanzia.");
  await page.screenshot({ path: `${SHOTS}/6-close-dialog.png` });
  await closeDialog.locator(".dialog-body").evaluate((body) => body.scrollTo(0, body.scrollHeight));
  await page.screenshot({ path: `${SHOTS}/6b-close-dialog-end.png` });
  await closeDialog.getByLabel("Jina la mzunguko mpya").fill("Mzunguko wa pili");
  await closeDialog.getByLabel("Salio la Jamii mwisho wa mzunguko").selectOption("share_equally");
  await closeDialog.getByRole("button", { name: "Funga mzunguko" }).click();
  await expectNotice(page, "umefungwa na \"Mzunguko wa pili\" umeanza.");

  // The next cycle is current at once and starts with what was left in the box: the Jamii money.
  await expect(stage(page)).toContainText("Mzunguko wa pili");
  await expect(stage(page)).toContainText("Hakikisho bado");
  await page.screenshot({ path: `${SHOTS}/7-next-cycle.png`, fullPage: true });
  const next = (await storedRows(page, "cycles")).find((row) => row.name === "Mzunguko wa pili")!;
  expect(next).toMatchObject({
    status: "active",
    previous_cycle_id: cycleId,
    opening_cash: 3000,
    opening_jamii_balance: 3000,
    jamii_end_treatment: "share_equally",
  });

  // Closing the next cycle without a share-out asks for the confirmation; its Jamii money would be shared.
  await page.getByRole("button", { name: "Funga mzunguko" }).click();
  const nextClose = page.getByRole("dialog", { name: "Funga mzunguko" });
  await expect(nextClose).toContainText("TZS 3,000 zitagawiwa sawa kwa kila mwanachama: wanachama 3.");
  await nextClose.getByRole("button", { name: "Funga mzunguko" }).click();
  await expect(nextClose).toContainText("Lipa mgao kwanza, au thibitisha kuwa kikundi hakifanyi mgao mzunguko huu.");
  await page.screenshot({ path: `${SHOTS}/9-close-dialog-without-share-out.png` });
  await nextClose.getByRole("button", { name: "Ghairi" }).click();
  await expect(nextClose).toBeHidden();

  // The closed cycle stays readable, without any action.
  await page.locator(".cycle-selector button").first().click();
  await page.getByRole("menuitemradio").filter({ hasText: "Umefungwa" }).click();
  await expect(stage(page)).toContainText("Mzunguko umefungwa");
  await expect(stage(page).getByRole("button")).toHaveCount(0);
  await page.screenshot({ path: `${SHOTS}/8-closed-cycle.png`, fullPage: true });

  // The host itself refuses a new row in the closed cycle, and stores nothing.
  const refused = await page.evaluate(
    async ({ cycle, organization }) => {
      try {
        await window.__FERNO_INVOKE__!("desktop_mutate", {
          request: { table: "share_transactions", action: "insert", payload: { organization_id: organization, cycle_id: cycle, member_id: "m1", amount: 10000 }, filters: [], select: false, single: false },
        });
        return "stored";
      } catch (error) {
        return String(error);
      }
    },
    { cycle: cycleId, organization: String(org.id) },
  );
  expect(refused).toContain(CLOSED_TEXT);
  expect(await storedRows(page, "share_transactions")).toHaveLength(3);
  expect(consoleErrors).toEqual([]);
});
