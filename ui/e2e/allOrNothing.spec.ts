// Every action of the interface is stored whole or not at all. A trigger in the group's own file
// refuses every audit row, as a full disk or a damaged file could: an action whose audit row
// cannot be stored must then store nothing, keep what the user sees, and say why. With the
// trigger gone, the same action goes through with its audit row naming what it wrote.
import { execFileSync } from "node:child_process";
import path from "node:path";
import type { Locator, Page } from "@playwright/test";
import { expect, invoke, test, type FernoServer } from "./fixtures";
import { openGroupMadeByHost, pageHeading, showPage } from "./foundationHelpers";

type Row = Record<string, unknown>;
interface Snapshot {
  records: Record<string, Row[] | undefined>;
}

const REFUSAL = "ukaguzi umezuiwa na jaribio";
/** What the host answers when the trigger refuses a row. */
const HOST_REFUSAL = `Rekodi haijahifadhiwa: ${REFUSAL}`;

function workspaceFile(ferno: FernoServer, workspaceId: string): string {
  return path.join(ferno.dataDir, "tz.jaleko.ferno", "workspaces", `${workspaceId}.sqlite3`);
}

/** The host keeps no connection between commands, so the file can be changed beside it. */
function refuseAuditRows(ferno: FernoServer, workspaceId: string): void {
  execFileSync("sqlite3", [
    workspaceFile(ferno, workspaceId),
    `CREATE TRIGGER refuse_audit BEFORE INSERT ON records WHEN NEW.table_name = 'audit_logs' BEGIN SELECT RAISE(ABORT, '${REFUSAL}'); END;`,
  ]);
}

function allowAuditRows(ferno: FernoServer, workspaceId: string): void {
  execFileSync("sqlite3", [workspaceFile(ferno, workspaceId), "DROP TRIGGER refuse_audit;"]);
}

function snapshot(page: Page): Promise<Snapshot> {
  return invoke<Snapshot>(page, "desktop_snapshot");
}

function rows(state: Snapshot, table: string): Row[] {
  return state.records[table] ?? [];
}

async function refresh(page: Page): Promise<void> {
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
}

async function insert(page: Page, table: string, payload: Row[]): Promise<void> {
  await invoke(page, "desktop_mutate", { request: { table, action: "insert", payload, filters: [], select: false, single: false } });
}

async function expectNotice(page: Page, text: string): Promise<void> {
  await expect(page.getByRole("status")).toContainText(text);
  await page.getByRole("button", { name: "Funga ujumbe" }).click();
}

/** A member written straight to the host (no audit rows); answers her id. */
async function seedMember(page: Page): Promise<string> {
  const organizationId = rows(await snapshot(page), "organizations")[0].id;
  await insert(page, "members", [
    { id: "m-neema", organization_id: organizationId, member_no: "UM-001", full_name: "Neema Mollel", joined_on: "2026-01-05", status: "active" },
  ]);
  return "m-neema";
}

/** A member with a pending loan application, written straight to the host (no audit rows). */
async function seedApplication(page: Page): Promise<Row> {
  const memberId = await seedMember(page);
  const state = await snapshot(page);
  const organizationId = rows(state, "organizations")[0].id;
  const cycleId = rows(state, "cycles")[0].id;
  const application = {
    id: "app-neema",
    organization_id: organizationId,
    cycle_id: cycleId,
    member_id: memberId,
    reference: "OMB-2026000101",
    requested_principal: 100000,
    requested_interest_rate: 10,
    requested_months: 6,
    purpose: "Mbegu",
    status: "pending",
    submitted_at: "2026-02-01T08:00:00.000Z",
  };
  await insert(page, "loan_applications", [application]);
  await seedCash(page, memberId);
  return application;
}

/** The member's shares put 150,000 in the box, so the loan fund holds what the tests pay out. */
async function seedCash(page: Page, memberId: string): Promise<void> {
  const state = await snapshot(page);
  const [cycle] = rows(state, "cycles");
  await insert(page, "share_transactions", [
    {
      id: "s-fund",
      organization_id: rows(state, "organizations")[0].id,
      cycle_id: cycle.id,
      cash_account_id: rows(state, "cash_accounts")[0].id,
      member_id: memberId,
      kind: "shares",
      share_count: 15,
      amount: 150000,
      transaction_date: String(cycle.starts_on),
      status: "posted",
    },
  ]);
  await refresh(page);
}

async function openApplication(page: Page, reference: string): Promise<Locator> {
  await showPage(page, "Mikopo");
  await expect(pageHeading(page)).toHaveText("Mikopo");
  await page.locator("tbody tr").filter({ hasText: reference }).click();
  const dialog = page.getByRole("dialog", { name: reference });
  await expect(dialog).toBeVisible();
  return dialog;
}

test("a disbursement whose audit row is refused stores nothing and leaves the application pending", async ({ page, ferno, consoleErrors }) => {
  const workspaceId = await openGroupMadeByHost(page);
  const application = await seedApplication(page);
  const reference = String(application.reference);
  refuseAuditRows(ferno, workspaceId);
  const before = await snapshot(page);

  const applicationDialog = await openApplication(page, reference);
  await applicationDialog.getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
  // The loan goes out from its confirmation.
  const dialog = page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" });
  await dialog.getByRole("button", { name: "Toa mkopo", exact: true }).click();
  await expect(dialog.getByRole("alert")).toContainText(`Mkopo haujatolewa: ${HOST_REFUSAL}`);
  await expect(dialog).toBeVisible();
  await expect(dialog.getByRole("button", { name: "Toa mkopo", exact: true })).toBeEnabled();
  await page.screenshot({ path: "test-results/screenshots/all-or-nothing-disbursement-refused.png" });

  const after = await snapshot(page);
  expect(after.records).toEqual(before.records);
  expect(rows(after, "loans")).toEqual([]);
  expect(rows(after, "loan_decisions")).toEqual([]);
  expect(rows(after, "loan_applications")).toEqual([expect.objectContaining({ id: application.id, status: "pending" })]);
  // The page still offers the application for disbursement.
  await dialog.getByRole("button", { name: "Ghairi" }).click();
  await expect(page.locator("tbody tr").filter({ hasText: reference })).toBeVisible();

  allowAuditRows(ferno, workspaceId);
  const retry = await openApplication(page, reference);
  await retry.getByRole("button", { name: "Idhinisha na toa mkopo" }).click();
  await page.getByRole("dialog", { name: "Thibitisha kutoa mkopo" }).getByRole("button", { name: "Toa mkopo", exact: true }).click();
  await expect(page.getByRole("status")).toContainText("Mkopo wa Neema Mollel umeidhinishwa na sasa unaweza kurejeshwa.");
  const paid = await snapshot(page);
  const loans = rows(paid, "loans");
  expect(loans).toEqual([expect.objectContaining({ application_id: application.id, principal: 100000, status: "active" })]);
  expect(rows(paid, "loan_applications")).toEqual([expect.objectContaining({ id: application.id, status: "approved" })]);
  expect(rows(paid, "loan_decisions")).toHaveLength(1);
  expect(rows(paid, "audit_logs").filter((row) => row.entity_id === loans[0].id)).toHaveLength(1);
  expect(consoleErrors).toEqual([]);
});

test("a recording form and a settings change whose audit row is refused store nothing and say why", async ({ page, ferno, consoleErrors }) => {
  const workspaceId = await openGroupMadeByHost(page);
  await seedCash(page, await seedMember(page));
  refuseAuditRows(ferno, workspaceId);
  const before = await snapshot(page);

  const recordExpense = async () => {
    await showPage(page, "Kitabu cha fedha");
    await expect(pageHeading(page)).toHaveText("Kitabu cha fedha");
    await page.getByRole("button", { name: "Rekodi muamala", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Rekodi muamala wa fedha" });
    await dialog.getByLabel("Aina", { exact: true }).selectOption({ label: "Matumizi" });
    await dialog.getByLabel("Kundi", { exact: true }).selectOption({ label: "Matumizi ya uendeshaji" });
    await dialog.getByLabel("Kiasi (TZS)", { exact: true }).fill("8000");
    await dialog.getByLabel("Muuzaji / mpokeaji", { exact: true }).fill("Duka la Mama Rehema");
    await dialog.getByRole("button", { name: "Hifadhi muamala" }).click();
    return dialog;
  };

  // The refusal stays inside the dialog with everything typed; closing it then asks first.
  const refused = await recordExpense();
  await expect(refused.getByRole("alert")).toContainText(`Imeshindikana kuhifadhi: ${HOST_REFUSAL}`);
  await expect(refused.getByLabel("Muuzaji / mpokeaji", { exact: true })).toHaveValue("Duka la Mama Rehema");
  await page.screenshot({ path: "test-results/screenshots/all-or-nothing-expense-refused.png" });
  await refused.getByRole("button", { name: "Ghairi" }).click();
  await refused.getByRole("button", { name: "Ondoa mabadiliko" }).click();
  await expect(refused).toHaveCount(0);

  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  await page.getByLabel("Jina la kikundi").fill("Jina lisilohifadhiwa");
  await page.getByRole("button", { name: "Hifadhi taarifa" }).click();
  await expectNotice(page, `Imeshindikana kuhifadhi: ${HOST_REFUSAL}`);

  expect((await snapshot(page)).records).toEqual(before.records);

  allowAuditRows(ferno, workspaceId);
  await recordExpense();
  await expectNotice(page, "Matumizi yamewekwa na kitabu cha fedha kimesasishwa.");
  const after = await snapshot(page);
  const expenses = rows(after, "expenses");
  expect(expenses).toEqual([expect.objectContaining({ amount: 8000, vendor: "Duka la Mama Rehema" })]);
  expect(rows(after, "audit_logs")).toEqual([
    expect.objectContaining({ action: "cash.created", entity_type: "expenses", entity_id: expenses[0].id }),
  ]);
  expect(consoleErrors).toEqual([]);
});
