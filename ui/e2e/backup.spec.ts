// Backups against the real host: a backup written while the group is open, a restore that
// replaces the group only after the user confirms and keeps what it replaced, and a restore on
// a computer that has no group yet. The test server saves backups into `exports/` of its data
// directory and restores the newest one there.
import { execFileSync } from "node:child_process";
import { readdir, rename, utimes } from "node:fs/promises";
import path from "node:path";
import type { Page } from "@playwright/test";
import { expect, invoke, test, type FernoServer } from "./fixtures";
import { openGroupMadeByHost, pageHeading, showPage, UMOJA } from "./foundationHelpers";

interface Snapshot {
  workspaceId: string;
  records: Record<string, { full_name?: string }[] | undefined>;
}

function memberNames(state: Snapshot): string[] {
  return (state.records.members ?? []).map((member) => member.full_name ?? "");
}

async function openBackupSection(page: Page): Promise<void> {
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("button", { name: "Mipangilio", exact: true }).click();
  await page.getByRole("navigation", { name: "Sehemu za mipangilio" }).getByRole("button", { name: /^Nakala rudufu/ }).click();
  await expect(page.getByRole("heading", { level: 2, name: "Nakala rudufu" })).toBeVisible();
}

async function expectNotice(page: Page, text: string | RegExp): Promise<void> {
  await expect(page.getByRole("status").filter({ hasText: text })).toBeVisible();
  await page.getByRole("button", { name: "Funga ujumbe" }).click();
}

async function addMember(page: Page, name: string): Promise<void> {
  await showPage(page, "Wanachama");
  await page.getByRole("button", { name: "Ongeza mwanachama", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Ongeza mwanachama" });
  await dialog.getByLabel("Jina kamili", { exact: true }).fill(name);
  await dialog.getByRole("button", { name: "Hifadhi mwanachama", exact: true }).click();
  await expectNotice(page, "Mwanachama ameongezwa kwenye kikundi.");
}

/** Full names of the members stored in a group file, read with the sqlite3 tool. */
function membersInFile(file: string): string[] {
  const output = execFileSync("sqlite3", [file, "SELECT json_extract(payload, '$.full_name') FROM records WHERE table_name = 'members'"]);
  return output.toString().split("\n").filter(Boolean);
}

function programDir(ferno: FernoServer): string {
  return path.join(ferno.dataDir, "tz.jaleko.ferno");
}

test("a backup restored over the group takes it back, and the replaced data stays in a safety copy", async ({ page, ferno, consoleErrors }) => {
  test.setTimeout(120_000);
  const workspaceId = await openGroupMadeByHost(page, UMOJA);
  await openBackupSection(page);
  await expect(page.getByText("Hakuna nakala rudufu bado")).toBeVisible();

  await page.getByRole("button", { name: "Hifadhi nakala", exact: true }).click();
  const today = new Date().toISOString().slice(0, 10);
  const exportsDir = path.join(ferno.dataDir, "exports");
  // The file is written under a temporary name first; it has its own name once the notice shows.
  await expect(page.getByRole("status").filter({ hasText: "Nakala imehifadhiwa:" })).toBeVisible();
  const [backupName] = await readdir(exportsDir);
  // The name carries the day and the time (hours and minutes), so the day's backups differ.
  expect(backupName).toMatch(new RegExp(`^FERNO-${UMOJA.organizationName}-${today}-\\d{4}\\.ferno$`));
  await expectNotice(page, `Nakala imehifadhiwa: ${backupName}`);

  await addMember(page, "Neema Mollel");
  expect(memberNames(await invoke<Snapshot>(page, "desktop_snapshot"))).toEqual(["Neema Mollel"]);

  // A second backup in the same minute goes beside the first, which stays as it was.
  const second = await invoke<{ fileName: string }>(page, "desktop_save_backup");
  expect(second.fileName).not.toBe(backupName);
  expect(membersInFile(path.join(exportsDir, backupName))).toEqual([]);
  expect(membersInFile(path.join(exportsDir, second.fileName))).toEqual(["Neema Mollel"]);
  // The test server restores the newest file: the first backup is made the newest again.
  const now = new Date();
  await utimes(path.join(exportsDir, backupName), now, new Date(now.getTime() + 60_000));

  await openBackupSection(page);
  // The member was the day's first write, so the group as it was before is kept already.
  await expect(page.getByRole("list", { name: "Nakala rudufu" }).getByRole("listitem")).toHaveCount(1);
  await page.getByRole("button", { name: "Rejesha nakala", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Rejesha nakala ya kikundi?" });
  await expect(dialog).toContainText(UMOJA.organizationName);
  await expect(dialog).toContainText(backupName);
  expect(memberNames(await invoke<Snapshot>(page, "desktop_snapshot"))).toEqual(["Neema Mollel"]);
  await page.screenshot({ path: "test-results/screenshots/backup-confirm-restore.png" });

  await dialog.getByRole("button", { name: "Ndiyo, rejesha" }).click();
  await expectNotice(page, `Nakala ya ${UMOJA.organizationName} imerejeshwa.`);
  await expect(dialog).toHaveCount(0);
  const restored = await invoke<Snapshot>(page, "desktop_snapshot");
  expect(restored.workspaceId).toBe(workspaceId);
  expect(memberNames(restored)).toEqual([]);
  await showPage(page, "Wanachama");
  await expect(page.getByText("Neema Mollel")).toHaveCount(0);

  const copiesDir = path.join(programDir(ferno), "backups", workspaceId);
  const kept = (await readdir(copiesDir)).filter((name) => name.startsWith("restore-"));
  expect(kept).toHaveLength(1);
  expect(membersInFile(path.join(copiesDir, kept[0]))).toEqual(["Neema Mollel"]);
  await openBackupSection(page);
  await expect(page.getByRole("list", { name: "Nakala rudufu" })).toContainText("Kabla ya kurejesha");
  // The restored group's history says which file came back and where the replaced data went.
  await page.getByRole("navigation", { name: "Sehemu za mipangilio" }).getByRole("button", { name: /^Historia ya ukaguzi/ }).click();
  await expect(page.getByRole("row").filter({ hasText: "Nakala ya kikundi imerejeshwa" })).toContainText(backupName);
  await expect(page.getByRole("row").filter({ hasText: "Nakala ya kikundi imerejeshwa" })).toContainText(kept[0]);
  expect(consoleErrors).toEqual([]);
});

test("a computer with no group starts from a backup on the access screen", async ({ page, ferno, consoleErrors }) => {
  await openGroupMadeByHost(page, UMOJA);
  await invoke(page, "desktop_mutate", {
    request: { table: "members", action: "insert", payload: { full_name: "Asha Juma" }, filters: [], select: false, single: false },
  });
  await invoke(page, "desktop_save_backup");
  // The program's data goes away, as on a new computer; the backup stays in exports/.
  await rename(programDir(ferno), path.join(ferno.dataDir, "kompyuta-ya-zamani"));

  await page.goto("/");
  await expect(page.getByRole("heading", { name: "Andaa kikundi chako" })).toBeVisible();
  await page.getByRole("button", { name: "Rejesha nakala", exact: true }).click();
  await expect(pageHeading(page)).toHaveText("Muhtasari");
  const restored = await invoke<Snapshot>(page, "desktop_snapshot");
  expect(memberNames(restored)).toEqual(["Asha Juma"]);
  const listed = await invoke<{ workspaces: { id: string; name: string }[] }>(page, "desktop_bootstrap");
  expect(listed.workspaces).toEqual([expect.objectContaining({ id: restored.workspaceId, name: UMOJA.organizationName })]);
  expect(consoleErrors).toEqual([]);
});
