// Helpers shared by the browser tests: groups made through the host's own commands, and moving
// about the shell.
import type { Page } from "@playwright/test";
import { invoke } from "./fixtures";

export interface GroupValues {
  organizationName: string;
  email: string;
  phone: string;
}

export const UMOJA: GroupValues = { organizationName: "Umoja wa Wanawake Kibaha", email: "umoja@example.tz", phone: "+255 712 345 678" };
export const TUMAINI: GroupValues = { organizationName: "Tumaini Group", email: "tumaini@example.tz", phone: "+255 754 000 111" };

/** Opens the interface and waits until the host call function is there. */
export async function openInterface(page: Page): Promise<void> {
  await page.goto("/");
  await page.waitForFunction(() => typeof window.__FERNO_INVOKE__ === "function");
}

/** Registers groups in the given order, oldest first, and answers their ids. */
export async function createGroups(page: Page, groups: GroupValues[]): Promise<string[]> {
  const ids: string[] = [];
  for (const group of groups) {
    const created = await invoke<{ workspaceId: string }>(page, "desktop_create_workspace", { ...group });
    ids.push(created.workspaceId);
  }
  return ids;
}

/** Creates one group through the host, shows it in the interface and answers its id. */
export async function openGroupMadeByHost(page: Page, group: GroupValues = UMOJA): Promise<string> {
  await openInterface(page);
  const [workspaceId] = await createGroups(page, [group]);
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await page.locator(".app-shell").waitFor();
  return workspaceId;
}

/** Switches the shell to a page through its navigation (on narrow windows the sidebar opens first). */
export async function showPage(page: Page, label: string): Promise<void> {
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("navigation", { name: "Menyu ya mfumo" }).getByRole("button", { name: label, exact: true }).click();
}

/** Fills and sends the create card. */
export async function fillCreateCard(page: Page, group: GroupValues): Promise<void> {
  await page.getByLabel("Jina la kikundi").fill(group.organizationName);
  await page.getByLabel("Barua pepe").fill(group.email);
  await page.getByLabel("Namba ya simu").fill(group.phone);
  await page.getByRole("button", { name: "Fungua kikundi" }).click();
}

export function pageHeading(page: Page) {
  return page.getByRole("heading", { level: 1 });
}

/** The group button at the top of the sidebar (on narrow windows the sidebar opens first). */
export async function openOrganizationMenu(page: Page): Promise<void> {
  const menuButton = page.getByRole("button", { name: "Fungua menyu" });
  if (await menuButton.isVisible()) await menuButton.click();
  await page.getByRole("button", { name: /VICOBA ·/ }).click();
}
