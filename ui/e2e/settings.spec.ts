// The settings page against the real host: saved changes come back after a reload and leave
// their audit rows; only the chairperson can change anything.
import { execFileSync } from "node:child_process";
import path from "node:path";
import type { Locator, Page } from "@playwright/test";
import { expect, test, type FernoServer } from "./fixtures";
import { openGroupMadeByHost } from "./foundationHelpers";

type Row = Record<string, unknown>;
interface Snapshot {
  user: { id: string; role: string };
  records: Record<string, Row[] | undefined>;
}

const SIZES = [
  { width: 1440, height: 900 },
  { width: 1024, height: 680 },
];
const SCREENSHOTS = "test-results/screenshots";

// Each test walks through every section with many host round trips.
test.describe.configure({ timeout: 240_000 });

async function openSettings(page: Page): Promise<void> {
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  await expect(page.getByRole("navigation", { name: "Sehemu za mipangilio" })).toBeVisible();
}


async function showSection(page: Page, label: string): Promise<void> {
  const nav = page.getByRole("navigation", { name: "Sehemu za mipangilio" });
  await nav.getByRole("button", { name: new RegExp(`^${label}`) }).click();
  await expect(page.getByRole("heading", { level: 2, name: label })).toBeVisible();
}

function settingsPanel(page: Page): Locator {
  return page.locator(".settings-panel");
}

async function expectNotice(page: Page, text: string): Promise<void> {
  await expect(page.getByRole("status").filter({ hasText: text })).toBeVisible();
}

function snapshot(page: Page): Promise<Snapshot> {
  return page.evaluate(() => window.__FERNO_INVOKE__!("desktop_snapshot", {}) as Promise<Snapshot>);
}

function rows(state: Snapshot, table: string): Row[] {
  return state.records[table] ?? [];
}

async function screenshots(page: Page, name: string): Promise<void> {
  for (const size of SIZES) {
    await page.setViewportSize(size);
    await page.screenshot({ path: `${SCREENSHOTS}/settings-${name}-${size.width}x${size.height}.png` });
  }
  await page.setViewportSize(SIZES[0]);
}

/** The host offers no command that adds users or changes a role, so the test edits the
 * group's own file, as another program on this computer could; the next snapshot reads it. */
function setRole(ferno: FernoServer, workspaceId: string, role: string): void {
  const file = path.join(ferno.dataDir, "tz.jaleko.ferno", "workspaces", `${workspaceId}.sqlite3`);
  execFileSync("sqlite3", [file, `UPDATE local_users SET role = '${role}'`]);
}

test("settings changes persist across a reload and write their audit rows", async ({ page, consoleErrors }) => {
  await openGroupMadeByHost(page);
  await openSettings(page);

  // Group details: the seeded "vicoba" type shows as the first choice and is saved as "continuous".
  await expect(page.getByLabel("Aina ya kikundi")).toHaveValue("continuous");
  await page.getByLabel("Jina la kikundi").fill("Umoja Kibaha VICOBA");
  await page.getByLabel("Namba ya usajili").fill("  REG-204 ");
  await page.getByLabel("Sarafu").fill("tzs");
  await page.getByLabel("Mwaka wa fedha").fill("");
  await page.getByLabel("Salio la mwanzo (TZS)").fill("150000");
  await expect(page.getByLabel("Salio la mwanzo (TZS)")).toHaveValue("150,000");
  await page.getByRole("button", { name: "Hifadhi taarifa" }).click();
  await expectNotice(page, "Taarifa za kikundi zimehifadhiwa.");
  await expect(page.getByRole("button", { name: /Umoja Kibaha VICOBA/ }).first()).toBeAttached();
  await screenshots(page, "group");

  await showSection(page, "Mzunguko");
  await page.getByLabel("Jina la mzunguko").fill("Mzunguko 2026/27");
  await page.getByLabel("Hali", { exact: true }).selectOption("closing");
  await page.getByRole("button", { name: "Hifadhi mzunguko" }).click();
  await expectNotice(page, "Taarifa za mzunguko zimehifadhiwa.");
  await expect(page.locator(".settings-callout")).toContainText("Mzunguko 2026/27");
  await expect(page.locator(".settings-callout")).toContainText("Inafungwa");

  await showSection(page, "Sera za fedha");
  await page.getByLabel("Bei ya hisa (TZS)").fill("2000");
  await page.getByLabel("Riba ya mkopo (%)").fill("12.5");
  await page.getByLabel("Msingi wa uhasibu").selectOption("accrual");
  await page.getByRole("button", { name: "Hifadhi sera" }).click();
  await expectNotice(page, "Sera za fedha zimehifadhiwa.");
  await expect(settingsPanel(page)).toContainText("Hakuna viwango bado; sera ya kawaida hapo juu itatumika.");
  await page.getByLabel("Kiasi cha chini (TZS)").fill("10000");
  await page.getByLabel("Kiasi cha juu (TZS)").fill("500000");
  await page.getByLabel("Muda (miezi)").fill("6");
  await page.getByLabel("Riba (%)", { exact: true }).fill("7.5");
  await page.getByRole("button", { name: "Ongeza kiwango" }).click();
  await expectNotice(page, "Kiwango cha mkopo kimeongezwa.");
  const bands = page.getByRole("list", { name: "Viwango vya mikopo" });
  await expect(bands).toContainText("TZS 10,000 — TZS 500,000");
  await expect(bands).toContainText("7.5% · miezi 6");
  await expect(bands).toContainText("Inatumika");
  await expect(page.getByLabel("Kiasi cha chini (TZS)")).toHaveValue("");
  await screenshots(page, "finance");

  await showSection(page, "Mfuko wa Jamii");
  await page.getByLabel("Mchango kwa mkutano (TZS)").fill("1000");
  await page.getByLabel("Salio mwisho wa mzunguko").selectOption("share_equally");
  await page.getByRole("button", { name: "Hifadhi Jamii" }).click();
  await expectNotice(page, "Mipangilio ya mfuko wa Jamii imehifadhiwa.");
  await page.getByRole("button", { name: "Simamisha: Dharura ya afya" }).click();
  await expectNotice(page, "Rekodi imesimamishwa.");
  const reasons = page.getByRole("list", { name: "Sababu za msaada" });
  await expect(reasons.getByRole("button", { name: "Washa: Dharura ya afya" })).toBeVisible();
  await expect(reasons).toContainText("Imesimamishwa");

  await showSection(page, "Makundi ya miamala");
  await page.getByLabel("Aina", { exact: true }).selectOption("expense");
  await page.getByLabel("Jina la kundi").fill("Usafiri");
  await page.getByRole("button", { name: "Ongeza kundi" }).click();
  await expectNotice(page, "Kundi la muamala limeongezwa.");
  await expect(page.getByRole("list", { name: "Makundi ya miamala" })).toContainText("Matumizi · Hakuna maelezo");

  await showSection(page, "Aina za faini");
  await page.getByLabel("Jina la aina").fill("KUCHELEWA MKUTANO");
  await page.getByLabel("Kiasi cha kawaida (TZS)").fill("3000");
  await page.getByRole("button", { name: "Ongeza aina ya faini" }).click();
  await expectNotice(page, "Aina ya faini yenye jina hili tayari ipo.");
  await page.getByLabel("Jina la aina").fill("Kelele kikaoni");
  await page.getByLabel("Matumizi ya moja kwa moja").selectOption("late_meeting");
  await page.getByRole("button", { name: "Ongeza aina ya faini" }).click();
  await expectNotice(page, "Aina mpya ya faini imeongezwa.");
  await expect(page.getByRole("heading", { level: 3, name: "Aina za faini 4" })).toBeVisible();
  await expect(page.getByLabel("Jina la aina")).toHaveValue("");
  await screenshots(page, "fines");

  // What the host stored.
  const stored = await snapshot(page);
  const userId = stored.user.id;
  expect(rows(stored, "organizations")[0]).toMatchObject({
    name: "Umoja Kibaha VICOBA",
    registration_number: "REG-204",
    address: null,
    group_type: "continuous",
    currency_code: "TZS",
    financial_year: 0,
    opening_cash: 150000,
  });
  expect(rows(stored, "cycles")[0]).toMatchObject({
    name: "Mzunguko 2026/27",
    status: "closing",
    share_price: 2000,
    default_interest_rate: 12.5,
    accounting_basis: "accrual",
    jamii_contribution_per_meeting: 1000,
    jamii_end_treatment: "share_equally",
  });
  const band = rows(stored, "loan_policy_bands")[0];
  expect(band).toMatchObject({ min_amount: 10000, max_amount: 500000, term_months: 6, interest_rate: 7.5, created_by: userId });
  expect(band).not.toHaveProperty("is_active");
  expect(rows(stored, "jamii_payout_reasons")[0]).toMatchObject({ name: "Dharura ya afya", is_active: false });
  expect(rows(stored, "transaction_categories").at(-1)).toMatchObject({ kind: "expense", name: "Usafiri", description: null });
  expect(rows(stored, "fine_types").map((fineType) => fineType.name)).toEqual([
    "Kuchelewa mkutano",
    "Kutohudhuria bila taarifa",
    "Kuchelewa mchango",
    "Kelele kikaoni",
  ]);
  expect(rows(stored, "fine_types")[3]).toMatchObject({ automation_code: "late_meeting", default_amount: 3000, is_active: true, created_by: userId });
  const organizationId = rows(stored, "organizations")[0].id;
  const cycleId = rows(stored, "cycles")[0].id;
  const audit = rows(stored, "audit_logs").map(({ action, entity_type, entity_id, actor_id, reason }) => ({
    action,
    entity_type,
    entity_id,
    actor_id,
    reason,
  }));
  expect(audit).toEqual([
    { action: "organization.updated", entity_type: "organization", entity_id: organizationId, actor_id: undefined, reason: undefined },
    { action: "cycle.updated", entity_type: "cycle", entity_id: cycleId, actor_id: undefined, reason: undefined },
    { action: "cycle.updated", entity_type: "cycle", entity_id: cycleId, actor_id: undefined, reason: undefined },
    { action: "fine_type.created", entity_type: "fine_type", entity_id: rows(stored, "fine_types")[3].id, actor_id: userId, reason: "Kelele kikaoni" },
  ]);

  // A reload starts at the access screen; opening the group again shows what was saved.
  await page.reload();
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
  await page.locator(".app-shell").waitFor();
  await openSettings(page);
  await expect(page.getByLabel("Jina la kikundi")).toHaveValue("Umoja Kibaha VICOBA");
  await expect(page.getByLabel("Mwaka wa fedha")).toHaveValue("");
  await expect(page.getByLabel("Salio la mwanzo (TZS)")).toHaveValue("150,000");
  await showSection(page, "Sera za fedha");
  await expect(page.getByLabel("Bei ya hisa (TZS)")).toHaveValue("2,000");
  await expect(page.getByLabel("Riba ya mkopo (%)")).toHaveValue("12.5");
  await expect(page.getByRole("list", { name: "Viwango vya mikopo" })).toContainText("TZS 10,000 — TZS 500,000");
  await showSection(page, "Mfuko wa Jamii");
  await expect(page.getByLabel("Salio mwisho wa mzunguko")).toHaveValue("share_equally");
  await expect(page.getByRole("button", { name: "Washa: Dharura ya afya" })).toBeVisible();

  await showSection(page, "Historia ya ukaguzi");
  await expect(page.getByRole("heading", { level: 3, name: "Matukio 4" })).toBeVisible();
  const auditTable = settingsPanel(page).getByRole("table");
  await expect(auditTable.locator("thead th")).toHaveText(["Kitendo", "Eneo", "Muda"]);
  await expect(auditTable.locator("tbody tr")).toHaveCount(4);
  await expect(auditTable.locator("tbody tr").first()).toContainText("Aina ya faini imeongezwa");
  await expect(auditTable).toContainText("Taarifa za kikundi zimebadilishwa");
  await expect(auditTable).toContainText("Mipangilio ya mzunguko imebadilishwa");
  await screenshots(page, "audit");

  expect(consoleErrors).toEqual([]);
});

test("a non-chairperson sees every settings button disabled and writes nothing", async ({ page, ferno, consoleErrors }) => {
  const workspaceId = await openGroupMadeByHost(page);
  setRole(ferno, workspaceId, "treasurer");
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await expect(page.getByRole("button", { name: "Fungua wasifu" })).toContainText("Mweka hazina");
  await openSettings(page);
  const before = await snapshot(page);
  expect(before.user.role).toBe("treasurer");

  const sections = ["Taarifa za kikundi", "Mzunguko", "Sera za fedha", "Mfuko wa Jamii", "Makundi ya miamala", "Viongozi na ruhusa", "Aina za faini", "Miunganisho", "Historia ya ukaguzi"];
  let buttons = 0;
  for (const label of sections) {
    await showSection(page, label);
    for (const button of await settingsPanel(page).getByRole("button").all()) {
      await expect(button).toBeDisabled();
      buttons += 1;
    }
  }
  // Save group, cycle, finance, Jamii; add band, reason, category, fine type; six seeded rows to switch.
  expect(buttons).toBe(14);
  await showSection(page, "Viongozi na ruhusa");
  await expect(settingsPanel(page)).toContainText("umoja@example.tz · Mweka hazina");

  // Enter in a field of a form whose button is disabled does not submit it.
  await showSection(page, "Taarifa za kikundi");
  await page.getByLabel("Jina la kikundi").fill("Jina jipya");
  await page.getByLabel("Jina la kikundi").press("Enter");
  await showSection(page, "Aina za faini");
  await page.getByLabel("Jina la aina").fill("Kelele");
  await page.getByLabel("Kiasi cha kawaida (TZS)").fill("1000");
  await page.getByLabel("Kiasi cha kawaida (TZS)").press("Enter");
  await screenshots(page, "treasurer");

  const after = await snapshot(page);
  expect(after.records).toEqual(before.records);
  expect(consoleErrors).toEqual([]);
});
