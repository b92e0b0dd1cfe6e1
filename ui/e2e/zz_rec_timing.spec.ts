import { expect, test } from "./fixtures";
import { UMOJA, fillCreateCard, openInterface, pageHeading } from "./foundationHelpers";
test("timing", async ({ page }) => {
  await openInterface(page);
  await fillCreateCard(page, UMOJA);
  await expect(pageHeading(page)).toHaveText("Muhtasari");
  await page.evaluate(async () => {
    const invoke = window.__FERNO_INVOKE__!;
    const snap = (await invoke("desktop_snapshot", {})) as any;
    const org = snap.records.organizations[0].id;
    const members = Array.from({ length: 100 }, (_, i) => ({ organization_id: org, member_no: `K-${i}`, full_name: `M ${i}`, status: "active" }));
    await invoke("desktop_mutate", { request: { table: "members", action: "insert", payload: members, filters: [], select: false, single: false } });
    window.dispatchEvent(new Event("ferno:desktop-refresh"));
  });
  await page.getByRole("button", { name: "Mikutano", exact: true }).click();
  await page.getByRole("button", { name: "Fungua mkutano" }).click();
  const dialog = page.getByRole("dialog", { name: "Rekodi mkutano kamili" });
  await expect(dialog.locator("tbody tr")).toHaveCount(100);
  for (let run = 0; run < 3; run++) {
    const t = await page.evaluate(() => new Promise<number[]>((resolve) => {
      const start = performance.now();
      const marks: number[] = [];
      const obs = new MutationObserver(() => {
        if (marks.length === 0 && document.querySelector("[role=status]")) marks.push(performance.now() - start);
        if (marks.length === 1 && /MKT-/.test(document.querySelector("main")?.textContent ?? "")) { marks.push(performance.now() - start); obs.disconnect(); resolve(marks); }
      });
      obs.observe(document.body, { subtree: true, childList: true, characterData: true });
      (document.querySelector("button[type=submit]") as HTMLButtonElement).click();
    }));
    console.log("toast, page", JSON.stringify(t));
    if (run < 2) {
      await page.getByRole("button", { name: "Funga ujumbe" }).click();
      await page.getByRole("button", { name: "Fungua mkutano" }).click();
      await expect(dialog.locator("tbody tr")).toHaveCount(100);
      await page.waitForTimeout(500);
    }
  }
});
