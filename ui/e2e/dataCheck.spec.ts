// "Kagua data" against the real host: a sound group says so; a backup whose file holds rows that
// break the stored-row rules is still restored, and the check then lists those rows, each opening
// where it can be reversed.
import { execFileSync } from "node:child_process";
import { readdir } from "node:fs/promises";
import path from "node:path";
import type { Page } from "@playwright/test";
import { expect, invoke, test } from "./fixtures";
import { openGroupMadeByHost, UMOJA } from "./foundationHelpers";

const SHOTS = "test-results/screenshots/data-check";

interface Stored {
  records: Record<string, { id: string }[] | undefined>;
}

async function openSettingsSection(page: Page, section: RegExp): Promise<void> {
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  await page.getByRole("navigation", { name: "Sehemu za mipangilio" }).getByRole("button", { name: section }).click();
}

async function runCheck(page: Page): Promise<void> {
  await openSettingsSection(page, /^Kagua data/);
  await expect(page.getByRole("heading", { level: 2, name: "Kagua data" })).toBeVisible();
  await page.getByRole("button", { name: "Kagua data", exact: true }).click();
}

/** Adds rows to a group file with the sqlite3 tool, as an older program could have stored them. */
function storeRows(file: string, rows: { table: string; id: string; payload: object }[]): void {
  // The id is kept in the payload too, as every stored row has it.
  const values = rows
    .map(({ table, id, payload }) => `('${table}', '${id}', '${JSON.stringify({ id, ...payload })}', '2026-02-01T08:00:00+00:00', '2026-02-01T08:00:00+00:00')`)
    .join(", ");
  execFileSync("sqlite3", [file, `INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES ${values}`]);
}

test("a sound group is checked and said to be sound", async ({ page, consoleErrors }) => {
  await openGroupMadeByHost(page, UMOJA);
  await runCheck(page);
  await expect(page.getByText("Data yote iko sawa")).toBeVisible();
  await expect(page.getByText(/^Rekodi \d+ zimekaguliwa; hakuna inayovunja kanuni za hifadhi\.$/)).toBeVisible();
  await page.screenshot({ path: `${SHOTS}/kagua-data-sound.png` });
  expect(consoleErrors).toEqual([]);
});

test("a restored backup with rows breaking the rules is listed, and a listed entry opens to be reversed", async ({ page, ferno, consoleErrors }) => {
  test.setTimeout(120_000);
  await openGroupMadeByHost(page, UMOJA);
  const stored = await invoke<Stored>(page, "desktop_snapshot");
  const organization = stored.records.organizations![0].id;
  const cycle = stored.records.cycles![0].id;
  await invoke(page, "desktop_mutate", {
    request: {
      table: "members",
      action: "insert",
      payload: { id: "m1", organization_id: organization, member_no: "M-001", full_name: "Asha Juma", joined_on: "2026-01-05", status: "active" },
      filters: [],
      select: false,
      single: false,
    },
  });
  await invoke(page, "desktop_save_backup");
  const exports = path.join(ferno.dataDir, "exports");
  const [backup] = await readdir(exports);
  const money = { organization_id: organization, cycle_id: cycle, member_id: "m1", status: "posted" };
  storeRows(path.join(exports, backup), [
    { table: "share_transactions", id: "s-old", payload: { ...money, reference: "HSA-7", kind: "savings", amount: 10.5, share_count: 0, share_price: 0, transaction_date: "2026-02-01" } },
    { table: "repayments", id: "r-old", payload: { ...money, reference: "MRJ-7", loan_id: "mkopo-usiokuwepo", amount: 5000, payment_date: "2026-02-30" } },
  ]);

  await openSettingsSection(page, /^Nakala rudufu/);
  await page.getByRole("button", { name: "Rejesha nakala", exact: true }).click();
  const confirm = page.getByRole("dialog", { name: "Rejesha nakala ya kikundi?" });
  await confirm.getByRole("button", { name: "Ndiyo, rejesha" }).click();
  await expect(page.getByRole("status").filter({ hasText: `Nakala ya ${UMOJA.organizationName} imerejeshwa.` })).toBeVisible();
  await page.getByRole("button", { name: "Funga ujumbe" }).click();

  await runCheck(page);
  await expect(page.getByRole("status").filter({ hasText: "Rekodi 2 kati ya" })).toBeVisible();
  const table = page.locator(".data-check-table");
  await expect(table.getByRole("row", { name: /HSA-7/ })).toContainText("kiasi lazima kiwe shilingi nzima (amount)");
  const repayment = table.getByRole("row", { name: /MRJ-7/ });
  await expect(repayment).toContainText("tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD) (payment_date)");
  await expect(repayment).toContainText("inataja rekodi ya Mkopo ambayo haipo kwenye kikundi hiki (loan_id)");
  await page.screenshot({ path: `${SHOTS}/kagua-data-restored-backup.png` });

  await table.getByRole("button", { name: "Fungua HSA-7" }).click();
  const detail = page.getByRole("dialog").filter({ hasText: "HSA-7" });
  await expect(detail).toBeVisible();
  await expect(detail.getByRole("button", { name: "Batilisha" })).toBeVisible();
  await page.screenshot({ path: `${SHOTS}/kagua-data-open-entry.png` });
  expect(consoleErrors).toEqual([]);
});
