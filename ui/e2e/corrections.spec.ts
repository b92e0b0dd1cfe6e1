// Correcting mistakes against the real host: a wrongly typed repayment reversed with its reason,
// a loan that cannot be reversed while its repayments stand, and a member who left the group.
import { mkdir } from "node:fs/promises";
import type { Locator, Page } from "@playwright/test";
import { expect, invoke, test } from "./fixtures";
import { openGroup, showPage } from "./pagesSeed";

const SHOTS = "test-results/screenshots";

type Row = Record<string, unknown>;

async function records(page: Page, table: string): Promise<Row[]> {
  const snapshot = await invoke<{ records: Record<string, Row[]> }>(page, "desktop_snapshot");
  return snapshot.records[table] ?? [];
}

function panel(page: Page, title: string): Locator {
  return page.locator(".record-panel").filter({ has: page.getByRole("heading", { name: title, exact: true }) });
}

function row(list: Locator, firstCell: string): Locator {
  return list.locator("tbody tr").filter({ has: list.page().locator("td:first-child", { hasText: firstCell }) });
}

async function cells(list: Locator, firstCell: string): Promise<string[]> {
  return (await row(list, firstCell).locator("td").allInnerTexts()).map((text) => text.trim());
}

async function openRow(list: Locator, firstCell: string): Promise<Locator> {
  await row(list, firstCell).click();
  const dialog = list.page().getByRole("dialog");
  await expect(dialog).toBeVisible();
  return dialog;
}

async function expectNotice(page: Page, text: string) {
  await expect(page.getByRole("status")).toContainText(text);
  await page.getByRole("button", { name: "Funga ujumbe" }).click();
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openGroup(page, true);
});

test("a repayment typed wrongly is reversed with its reason and the loan balance comes back", async ({ page, consoleErrors }) => {
  const org = String((await records(page, "organizations"))[0].id);
  // 50,000 typed where 5,000 was paid: it clears the loan's last 50,000.
  await invoke(page, "desktop_mutate", {
    request: {
      table: "repayments",
      action: "insert",
      payload: { id: "r9", organization_id: org, reference: "MRJ-9", member_id: "m1", loan_id: "l1", amount: 50000, principal_amount: 45000, interest_amount: 5000, payment_date: "2026-03-01", status: "posted" },
      filters: [],
      select: false,
      single: false,
    },
  });
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));

  await showPage(page, "Mikopo");
  const loans = panel(page, "Mikopo");
  await expect(row(loans, "MKP-1").locator("td").nth(5)).toHaveText("TZS 0");
  await expect(row(loans, "MKP-1").locator("td").last()).toHaveText("Imelipwa");

  await showPage(page, "Marejesho");
  const repayments = panel(page, "Historia ya marejesho");
  const dialog = await openRow(repayments, "MRJ-9");
  await dialog.getByRole("button", { name: "Batilisha", exact: true }).click();
  const reason = dialog.getByLabel("Sababu");
  await expect(reason).toBeFocused();
  // Without a reason nothing is stored and the dialog says why.
  await dialog.getByRole("button", { name: "Batilisha rekodi" }).click();
  await expect(dialog.getByRole("alert")).toHaveText("Andika sababu.");
  await reason.fill("Kiasi kiliandikwa 50,000 badala ya 5,000");
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/reverse-dialog.png` });
  await dialog.getByRole("button", { name: "Batilisha rekodi" }).click();
  await expectNotice(page, "Rekodi imebatilishwa.");
  await expect(page.getByRole("dialog")).toHaveCount(0);
  await expect(row(repayments, "MRJ-9").locator("td").last()).toHaveText("Imebatilishwa");

  await showPage(page, "Mikopo");
  expect(await cells(panel(page, "Mikopo"), "MKP-1")).toEqual(["MKP-1", "Asha Juma", "TZS 100,000", "TZS 110,000", "TZS 60,000", "TZS 50,000", "31 Des 2099", "Hai"]);

  const [stored] = (await records(page, "repayments")).filter((repayment) => repayment.id === "r9");
  expect(stored).toMatchObject({ status: "reversed", reversal_reason: "Kiasi kiliandikwa 50,000 badala ya 5,000", amount: 50000 });
  expect(String(stored.reversed_at)).toMatch(/^\d{4}-\d{2}-\d{2}T/);
  const audit = (await records(page, "audit_logs")).filter((entry) => entry.action === "record.reversed");
  expect(audit).toHaveLength(1);
  expect(audit[0]).toMatchObject({ entity_type: "repayments", entity_id: "r9", old_data: { status: "posted" }, new_data: { status: "reversed" } });
  expect(consoleErrors).toEqual([]);
});

test("a loan with repayments standing cannot be reversed", async ({ page }) => {
  await showPage(page, "Mikopo");
  const dialog = await openRow(panel(page, "Mikopo"), "MKP-1");
  await dialog.getByRole("button", { name: "Batilisha", exact: true }).click();
  await expect(dialog.getByRole("alert")).toHaveText("Batilisha marejesho ya mkopo huu kwanza.");
  await expect(dialog.getByLabel("Sababu")).toHaveCount(0);
  await page.keyboard.press("Escape");
  expect((await records(page, "loans")).map((loan) => loan.status)).toEqual(["active", "active"]);
  expect((await records(page, "audit_logs")).some((entry) => entry.action === "record.reversed")).toBe(false);
});

test("a member who left is gone from the meeting table and the active count", async ({ page, consoleErrors }) => {
  await showPage(page, "Wanachama");
  const members = page.locator(".member-list");
  await expect(page.locator(".metric-card").filter({ hasText: "Wanachama wote" }).locator(".metric-detail")).toHaveText("3 wako hai");
  const detail = await openRow(members, "Asha Juma");
  await detail.getByRole("button", { name: "Hariri mwanachama" }).click();
  const edit = page.getByRole("dialog", { name: "Hariri mwanachama" });
  await expect(edit.getByLabel("Jina kamili")).toHaveValue("Asha Juma");
  await expect(edit.getByLabel("Namba ya mwanachama")).toHaveValue("M-001");
  // Another member's number is refused inside the dialog.
  await edit.getByLabel("Namba ya mwanachama").fill("m-002");
  await edit.getByRole("button", { name: "Hifadhi mabadiliko" }).click();
  await expect(edit.getByRole("alert")).toHaveText("Namba m-002 tayari ni ya mwanachama mwingine.");
  await edit.getByLabel("Namba ya mwanachama").fill("M-001");
  await edit.getByLabel("Hali").selectOption({ label: "Amejitoa" });
  await edit.getByLabel("Maelezo").fill("Amehamia Dodoma");
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/member-edit.png` });
  await edit.getByRole("button", { name: "Hifadhi mabadiliko" }).click();
  await expectNotice(page, "Taarifa za Asha Juma zimehifadhiwa.");
  await expect(row(members, "Asha Juma").locator("td").last()).toHaveText("Amejitoa");
  await expect(page.locator(".metric-card").filter({ hasText: "Wanachama wote" }).locator(".metric-detail")).toHaveText("2 wako hai");

  const audit = (await records(page, "audit_logs")).filter((entry) => entry.action === "member.updated");
  expect(audit).toHaveLength(1);
  expect(audit[0]).toMatchObject({ entity_id: "m1", old_data: { status: "active", notes: null }, new_data: { status: "left", notes: "Amehamia Dodoma" } });

  await showPage(page, "Mikutano");
  await page.getByRole("button", { name: "Fungua mkutano", exact: true }).click();
  const meeting = page.getByRole("dialog", { name: "Rekodi mkutano kamili" });
  const table = meeting.locator(".meeting-batch-table tbody");
  await expect(table.locator("tr")).toHaveCount(3);
  await expect(table).not.toContainText("Asha Juma");
  await expect(table.locator("tr").filter({ hasText: "Neema" })).toContainText("Amesimamishwa");
  expect(consoleErrors).toEqual([]);
});
