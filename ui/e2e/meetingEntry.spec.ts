// The meeting dialog against the real host: a meeting corrected in one step, one taken back, Enter
// that moves down instead of posting, closing that asks first, a refusal that keeps thirty typed
// rows, and a whole meeting entered with the keyboard alone.
import { mkdir } from "node:fs/promises";
import type { Locator, Page } from "@playwright/test";
import { buildLedgerView } from "../model/ledgerView";
import type { LedgerSnapshot } from "../model/types";
import { expect, invoke, test } from "./fixtures";
import { openGroup, showPage } from "./pagesSeed";

const SHOTS = "test-results/screenshots";
const NAMES = ["Asha", "Baraka", "Chiku", "Daudi", "Eliya", "Fatuma"];

type Row = Record<string, unknown>;

async function records(page: Page, table: string): Promise<Row[]> {
  const snapshot = await invoke<{ records: Record<string, Row[]> }>(page, "desktop_snapshot");
  return snapshot.records[table] ?? [];
}

/** Members "Asha 1", "Baraka 2", … written as the data client writes them; the group reloads. */
async function addMembers(page: Page, count: number): Promise<string[]> {
  const org = String((await records(page, "organizations"))[0].id);
  const names = Array.from({ length: count }, (_, index) => `${NAMES[index % NAMES.length]} ${index + 1}`);
  await invoke(page, "desktop_mutate", {
    request: {
      table: "members",
      action: "insert",
      payload: names.map((name, index) => ({
        id: `m${index + 1}`,
        organization_id: org,
        member_no: `KB-${String(index + 1).padStart(3, "0")}`,
        full_name: name,
        status: "active",
      })),
      filters: [],
      select: false,
      single: false,
    },
  });
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  return names;
}

async function openMeetingDialog(page: Page): Promise<Locator> {
  await showPage(page, "Mikutano");
  await page.getByRole("button", { name: "Fungua mkutano", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Rekodi mkutano kamili" });
  await expect(dialog).toBeVisible();
  return dialog;
}

function shares(dialog: Locator, name: string): Locator {
  return dialog.getByLabel(`Hisa za ${name}`, { exact: true });
}

async function expectNotice(page: Page, text: string) {
  await expect(page.getByRole("status")).toContainText(text);
  await page.getByRole("button", { name: "Funga ujumbe" }).click();
}

type Box = { x: number; y: number; width: number; height: number };

/** Whether the notice's box lies over part of another element's box. */
function covers(notice: Box, box: Box | null): boolean {
  if (!box) return false;
  return box.x < notice.x + notice.width && notice.x < box.x + box.width && box.y < notice.y + notice.height && notice.y < box.y + box.height;
}

async function confirmAndPost(dialog: Locator, save = "Weka mkutano na makusanyo") {
  await dialog.getByRole("button", { name: save, exact: true }).click();
  await expect(dialog.getByRole("group", { name: "Thibitisha kabla ya kuweka" })).toBeVisible();
  await dialog.getByRole("button", { name: "Thibitisha na weka", exact: true }).click();
}

test.beforeEach(async ({ page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openGroup(page, false);
});

test("a meeting corrected for one member's shares: one meeting stands, the totals follow, the old one is reversed", async ({ page, consoleErrors }) => {
  await addMembers(page, 3);
  const dialog = await openMeetingDialog(page);
  await shares(dialog, "Asha 1").fill("2");
  await shares(dialog, "Baraka 2").fill("1");
  await confirmAndPost(dialog);
  const notice = page.getByRole("status");
  await expect(notice).toContainText("Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");
  const [original] = await records(page, "meetings");
  const price = Number((await records(page, "cycles"))[0].share_price);

  // On the page the notice covers none of the table's columns and none of the page's buttons.
  const onPage = (await notice.boundingBox())!;
  for (const target of [...(await page.locator("main th").all()), ...(await page.locator("main button").all())]) {
    expect(covers(onPage, await target.boundingBox()), await target.innerText()).toBe(false);
  }
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/meetings-page-with-notice.png` });

  // The notice is still up while the meeting's dialog opens: it covers none of its buttons.
  await page.locator("tbody tr").filter({ hasText: String(original.reference) }).click();
  const detail = page.getByRole("dialog", { name: String(original.reference) });
  await expect(notice).toBeVisible();
  const toast = (await notice.boundingBox())!;
  for (const button of await detail.getByRole("button").all()) {
    expect(covers(toast, await button.boundingBox()), await button.innerText()).toBe(false);
  }
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/meeting-detail-with-notice.png` });
  await detail.getByRole("button", { name: "Rekebisha mkutano", exact: true }).click();
  const correction = page.getByRole("dialog", { name: `Rekebisha mkutano ${original.reference}` });
  await expect(shares(correction, "Asha 1")).toHaveValue("2");
  await expect(shares(correction, "Baraka 2")).toHaveValue("1");
  await shares(correction, "Asha 1").fill("4");
  await correction.getByRole("button", { name: "Weka marekebisho", exact: true }).click();
  // The reason is asked for beside its field before anything else.
  await expect(correction.getByText("Andika sababu ya kurekebisha mkutano huu.")).toBeVisible();
  await expect(correction.getByLabel("Sababu ya kurekebisha")).toBeFocused();
  await page.screenshot({ path: `${SHOTS}/meeting-correction-reason.png` });
  await correction.getByLabel("Sababu ya kurekebisha").fill("Hisa za Asha ziliandikwa 2 badala ya 4");
  await confirmAndPost(correction, "Weka marekebisho");
  await expectNotice(page, `Mkutano ${original.reference} umebatilishwa na marekebisho yake yamewekwa kwa pamoja.`);

  const meetings = await records(page, "meetings");
  const live = meetings.filter((meeting) => meeting.status === "posted");
  expect(live).toHaveLength(1);
  expect(live[0].expected_total).toBe(Number(original.expected_total) + 2 * price);
  const old = meetings.find((meeting) => meeting.id === original.id)!;
  expect(old).toMatchObject({ status: "reversed", reversal_reason: "Hisa za Asha ziliandikwa 2 badala ya 4" });
  const liveShares = (await records(page, "share_transactions")).filter((row) => row.status === "posted");
  expect(liveShares.map((row) => [row.member_id, row.share_count, row.meeting_id])).toEqual([
    ["m1", 4, live[0].id],
    ["m2", 1, live[0].id],
  ]);
  const audit = (await records(page, "audit_logs")).filter((entry) => entry.action === "meeting.corrected");
  expect(audit).toEqual([expect.objectContaining({ old_data: expect.objectContaining({ meeting_id: original.id }), new_data: expect.objectContaining({ meeting_id: live[0].id }) })]);

  const list = page.locator(".record-panel tbody");
  await expect(list.locator("tr").filter({ hasText: String(original.reference) })).toContainText("Imebatilishwa");
  await expect(list.locator("tr").filter({ hasText: String(live[0].reference) })).toContainText("Imewekwa");
  const view = buildLedgerView(await invoke<LedgerSnapshot>(page, "desktop_snapshot"));
  expect(view.totals.shares).toBe(5 * price);
  await page.screenshot({ path: `${SHOTS}/meeting-corrected-shares.png` });
  expect(consoleErrors).toEqual([]);
});

test("a meeting taken back: it, its attendance and its money are reversed by the host with one audit row", async ({ page, consoleErrors }) => {
  await addMembers(page, 2);
  const dialog = await openMeetingDialog(page);
  await shares(dialog, "Asha 1").fill("2");
  await confirmAndPost(dialog);
  await expectNotice(page, "Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");
  const [meeting] = await records(page, "meetings");

  await page.locator("tbody tr").filter({ hasText: String(meeting.reference) }).click();
  const detail = page.getByRole("dialog", { name: String(meeting.reference) });
  await detail.getByRole("button", { name: "Batilisha mkutano", exact: true }).click();
  const reason = detail.getByLabel("Sababu");
  await expect(reason).toBeFocused();
  await reason.fill("Mkutano uliwekwa mara mbili");
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/meeting-reverse-reason.png` });
  await detail.getByRole("button", { name: "Batilisha mkutano", exact: true }).click();
  await expectNotice(page, `Mkutano ${meeting.reference} umebatilishwa pamoja na mahudhurio, makusanyo na faini zake.`);

  const marks = { status: "reversed", reversal_reason: "Mkutano uliwekwa mara mbili" };
  expect((await records(page, "meetings"))[0]).toMatchObject(marks);
  for (const table of ["meeting_attendance", "share_transactions"]) {
    const rows = await records(page, table);
    expect(rows.length, table).toBeGreaterThan(0);
    for (const row of rows) expect(row, table).toMatchObject(marks);
  }
  const audit = (await records(page, "audit_logs")).filter((entry) => entry.action === "meeting.reversed");
  expect(audit).toEqual([
    expect.objectContaining({ entity_id: meeting.id, reason: "Mkutano uliwekwa mara mbili", new_data: { status: "reversed" } }),
  ]);
  await expect(page.locator(".record-panel tbody tr").filter({ hasText: String(meeting.reference) })).toContainText("Imebatilishwa");
  const view = buildLedgerView(await invoke<LedgerSnapshot>(page, "desktop_snapshot"));
  expect(view.totals.shares).toBe(0);
  expect(consoleErrors).toEqual([]);
});

test("Enter moves down the share column and posts nothing; Escape with changes asks first", async ({ page }) => {
  await addMembers(page, 3);
  const dialog = await openMeetingDialog(page);
  await shares(dialog, "Asha 1").fill("2");
  await shares(dialog, "Asha 1").press("Enter");
  await expect(shares(dialog, "Baraka 2")).toBeFocused();
  await page.keyboard.type("3");
  await page.keyboard.press("Enter");
  await expect(shares(dialog, "Chiku 3")).toBeFocused();
  await dialog.getByLabel("Mahali pa mkutano").fill("Ofisini");
  await dialog.getByLabel("Mahali pa mkutano").press("Enter");
  await expect(dialog.getByRole("group", { name: "Thibitisha kabla ya kuweka" })).toHaveCount(0);
  expect(await records(page, "meetings")).toEqual([]);

  await shares(dialog, "Chiku 3").focus();
  await page.keyboard.press("Escape");
  const question = dialog.getByRole("alertdialog", { name: "Ondoa mabadiliko?" });
  await expect(question).toBeVisible();
  await expect(question.getByRole("button", { name: "Endelea kuandika" })).toBeFocused();
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/meeting-discard-question.png` });
  await page.keyboard.press("Enter");
  await expect(question).toHaveCount(0);
  await expect(shares(dialog, "Baraka 2")).toHaveValue("3");
  // Writing goes on where it stopped: the field left has the focus, so Ctrl+Enter saves again.
  await expect(shares(dialog, "Chiku 3")).toBeFocused();
  await page.keyboard.press("Control+Enter");
  await expect(dialog.getByRole("group", { name: "Thibitisha kabla ya kuweka" })).toBeVisible();
  await dialog.getByRole("button", { name: "Rudi kwenye jedwali", exact: true }).click();

  // From the last row, Tab reaches the save button before "Ghairi".
  await dialog.getByLabel("Maelezo ya Chiku 3").focus();
  await page.keyboard.press("Tab");
  await expect(dialog.getByRole("button", { name: "Weka mkutano na makusanyo" })).toBeFocused();
  await page.keyboard.press("Tab");
  await expect(dialog.getByRole("button", { name: "Ghairi" })).toBeFocused();
  // Focus stays inside the dialog: on from its last button to its first.
  await page.keyboard.press("Tab");
  await expect(dialog.getByRole("button", { name: "Funga" })).toBeFocused();

  await page.mouse.click(5, 5);
  await expect(question).toBeVisible();
  await question.getByRole("button", { name: "Ondoa mabadiliko" }).click();
  await expect(dialog).toHaveCount(0);
  expect(await records(page, "meetings")).toEqual([]);
  // Nothing is offered next time: the changes were let go.
  const again = await openMeetingDialog(page);
  await expect(shares(again, "Baraka 2")).toHaveValue("0");
});

test("a host refusal keeps the thirty rows typed, and the meeting is posted once the cause is gone", async ({ page }) => {
  test.setTimeout(180_000);
  const names = await addMembers(page, 30);
  const dialog = await openMeetingDialog(page);
  for (const [index, name] of names.entries()) await shares(dialog, name).fill(String((index % 3) + 1));
  await dialog.getByLabel(`Maelezo ya ${names[29]}`, { exact: true }).fill("Atalipa akiba wiki ijayo");
  // The session ends behind the dialog's back: the host refuses the meeting.
  const login = await invoke<{ workspaces: { id: string }[] }>(page, "desktop_bootstrap");
  await invoke(page, "desktop_logout");
  await confirmAndPost(dialog);
  await expect(dialog.getByRole("alert")).toContainText("Mkutano haujahifadhiwa: ");
  await expect(dialog).toBeVisible();
  for (const [index, name] of names.entries()) await expect(shares(dialog, name)).toHaveValue(String((index % 3) + 1));
  await expect(dialog.getByLabel(`Maelezo ya ${names[29]}`, { exact: true })).toHaveValue("Atalipa akiba wiki ijayo");
  expect(await page.evaluate(() => Object.keys(window.localStorage).some((key) => key.startsWith("ferno.meeting-draft")))).toBe(true);
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/meeting-host-refusal.png` });

  await invoke(page, "desktop_login", { workspaceId: login.workspaces[0].id });
  await confirmAndPost(dialog);
  await expectNotice(page, "Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");
  const attendance = await records(page, "meeting_attendance");
  expect(attendance).toHaveLength(30);
  expect(attendance.find((row) => row.member_id === "m30")).toMatchObject({ notes: "Atalipa akiba wiki ijayo" });
  expect((await records(page, "share_transactions")).reduce((sum, row) => sum + Number(row.share_count), 0)).toBe(60);
  expect(await page.evaluate(() => Object.keys(window.localStorage).some((key) => key.startsWith("ferno.meeting-draft")))).toBe(false);
});

test("a 30-member meeting entered with the keyboard alone", async ({ page }) => {
  test.setTimeout(180_000);
  const names = await addMembers(page, 30);
  await showPage(page, "Mikutano");
  let keystrokes = 0;
  const press = async (key: string, times = 1) => {
    for (let count = 0; count < times; count += 1) {
      await page.keyboard.press(key);
      keystrokes += 1;
    }
  };
  const type = async (text: string) => {
    await page.keyboard.type(text);
    keystrokes += text.length;
  };

  await page.getByRole("button", { name: "Fungua mkutano", exact: true }).focus();
  await press("Enter");
  const dialog = page.getByRole("dialog", { name: "Rekodi mkutano kamili" });
  await expect(dialog.getByLabel("Tarehe ya mkutano")).toBeFocused();
  // Enter goes from field to field (a date or time field is several Tab stops): the date stays
  // today, then the start time and the place; the account stays the first one.
  await press("Enter");
  await type("1430");
  await press("Enter");
  await type("Ofisini");
  await press("Enter", 2);
  await expect(shares(dialog, names[0])).toBeFocused();
  // Shares down the column: a digit and Enter per member.
  for (const [index] of names.entries()) {
    await type(String((index % 3) + 1));
    if (index < names.length - 1) await press("Enter");
  }
  // Savings for every member, up the next column.
  await press("Tab");
  await expect(dialog.getByLabel(`Akiba ya ${names[29]}`, { exact: true })).toBeFocused();
  for (let index = names.length - 1; index >= 0; index -= 1) {
    await type("5000");
    if (index > 0) await press("Shift+Enter");
  }
  // Two members absent: up to the attendance column, down to their rows, "h" picks "Hayupo".
  await press("Shift+Tab", 2);
  await expect(dialog.getByLabel(`Mahudhurio ya ${names[0]}`, { exact: true })).toBeFocused();
  await press("Enter", 4);
  await press("h");
  await press("Enter", 5);
  await press("h");
  await expect(dialog.getByLabel(`Mahudhurio ya ${names[4]}`, { exact: true })).toHaveValue("absent");
  await expect(dialog.getByLabel(`Mahudhurio ya ${names[9]}`, { exact: true })).toHaveValue("absent");
  await expect(dialog.getByLabel(`Jamii ya ${names[4]}`, { exact: true })).toHaveValue("0");
  await expect(dialog.getByLabel(`Akiba ya ${names[4]}`, { exact: true })).toHaveValue("0");
  // Ctrl+Enter saves from anywhere; the totals are confirmed with Enter.
  await press("Control+Enter");
  await expect(dialog.getByRole("button", { name: "Thibitisha na weka" })).toBeFocused();
  await mkdir(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/meeting-keyboard-confirm.png` });
  // Pressed again, the shortcut does not pass the review: only its own confirming press does.
  await press("Control+Enter");
  await expect(dialog.getByRole("button", { name: "Thibitisha na weka" })).toBeFocused();
  expect(await records(page, "meetings")).toHaveLength(0);
  await press("Enter");
  await expectNotice(page, "Mkutano, mahudhurio na makusanyo yote yamewekwa kwa pamoja.");
  console.log(`Keyboard-only 30-member meeting: ${keystrokes} keystrokes`);

  const [meeting] = await records(page, "meetings");
  expect(meeting).toMatchObject({ starts_at: "14:30", location: "Ofisini" });
  expect((await records(page, "meeting_attendance")).filter((row) => row.attendance_status === "absent")).toHaveLength(2);
  const savings = (await records(page, "share_transactions")).filter((row) => row.kind === "savings");
  expect(savings).toHaveLength(28);
});
