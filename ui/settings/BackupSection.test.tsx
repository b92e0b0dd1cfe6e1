// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { answerCommands, type HostAnswer, type HostCall } from "../foundation/testing/answeringHost";
import { formatDate } from "../model/format";
import { testView } from "../model/testing/testView";
import { BackupSection } from "./BackupSection";
import type { ActionContext } from "./settingsActions";

const COPIES = {
  copies: [
    { fileName: "daily-2026-05-04.ferno", kind: "daily", madeOn: "2026-05-04", bytes: 81920 },
    { fileName: "restore-2026-05-01-101500.ferno", kind: "restore", madeOn: "2026-05-01", bytes: 3 * 1024 * 1024 },
  ],
  notes: [{ date: "2026-05-03", text: "Nakala ya usalama ya 2026-05-03 haikuhifadhiwa: nafasi iliyobaki kwenye diski ni chini ya 100 MB." }],
};
const OFFER = { status: "confirm", token: "token-1", groupName: "Umoja Kikundi", fileName: "daily-2026-05-04.ferno" };
const RESTORED = { status: "restored", workspaceId: "w1", userId: "u1", displayName: "Umoja Kikundi", groupName: "Umoja Kikundi", safetyCopy: "restore-2026-05-04-120000.ferno" };

let calls: HostCall[];
let restoredEvents: number;
const countRestored = () => {
  restoredEvents += 1;
};

const fakeHost = (answers: Record<string, HostAnswer>) => answerCommands(answers, calls);

function renderSection(canEdit = true) {
  const notify = vi.fn();
  const context: ActionContext = { canEdit, client: {} as ActionContext["client"], notify, refresh: vi.fn(), setSaving: vi.fn() };
  render(<BackupSection data={testView()} context={context} saving={false} />);
  return notify;
}

beforeEach(() => {
  calls = [];
  restoredEvents = 0;
  window.addEventListener("ferno:desktop-restored", countRestored);
});
afterEach(() => {
  cleanup();
  window.removeEventListener("ferno:desktop-restored", countRestored);
  delete window.__FERNO_INVOKE__;
});

describe("backup section", () => {
  it("lists the safety copies with date, kind and size, and the note of a skipped copy", async () => {
    fakeHost({ desktop_list_safety_copies: COPIES });
    renderSection();
    const list = await screen.findByRole("list", { name: "Nakala rudufu" });
    const rows = within(list).getAllByRole("listitem").map((row) => row.textContent);
    expect(rows).toEqual([
      `${formatDate("2026-05-04")}80 KBYa kila sikuRejesha`,
      `${formatDate("2026-05-01")}3.0 MBKabla ya kurejeshaRejesha`,
    ]);
    expect(screen.getByRole("note").textContent).toBe(COPIES.notes[0].text);
    expect(screen.getByRole("heading", { name: "Nakala rudufu 2" })).toBeTruthy();
  });

  it("shows a spinner while the backup is written, then names the file; a closed dialog says nothing", async () => {
    let finish: (reply: unknown) => void = () => {};
    fakeHost({ desktop_list_safety_copies: COPIES, desktop_save_backup: () => new Promise((resolve) => (finish = resolve)) });
    const notify = renderSection();
    fireEvent.click(screen.getByRole("button", { name: "Hifadhi nakala" }));
    const busy = await screen.findByRole("button", { name: "Inahifadhi…" });
    expect(busy).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "Rejesha nakala" })).toHaveProperty("disabled", true);
    await act(async () => finish({ status: "saved", fileName: "FERNO-Umoja Kikundi-2026-05-04.ferno", bytes: 81920 }));
    expect(notify).toHaveBeenCalledWith("Nakala imehifadhiwa: FERNO-Umoja Kikundi-2026-05-04.ferno");

    fireEvent.click(screen.getByRole("button", { name: "Hifadhi nakala" }));
    await act(async () => finish({ status: "cancelled" }));
    expect(notify).toHaveBeenCalledTimes(1);
  });

  it("restores a safety copy only after the confirmation, then announces the restore", async () => {
    fakeHost({ desktop_list_safety_copies: COPIES, desktop_restore_safety_copy: OFFER, desktop_confirm_restore: RESTORED });
    const notify = renderSection();
    const list = await screen.findByRole("list", { name: "Nakala rudufu" });
    fireEvent.click(within(list).getAllByRole("button", { name: "Rejesha" })[0]);
    const dialog = await screen.findByRole("dialog", { name: "Rejesha nakala ya kikundi?" });
    expect(dialog.textContent).toContain("Umoja Kikundi");
    expect(calls.map((call) => call.command)).not.toContain("desktop_confirm_restore");
    expect(calls.find((call) => call.command === "desktop_restore_safety_copy")?.args).toEqual({ fileName: "daily-2026-05-04.ferno" });

    fireEvent.click(within(dialog).getByRole("button", { name: "Ndiyo, rejesha" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(calls.find((call) => call.command === "desktop_confirm_restore")?.args).toEqual({ token: "token-1", confirm: true });
    expect(notify).toHaveBeenCalledWith("Nakala ya Umoja Kikundi imerejeshwa. Data iliyobadilishwa imehifadhiwa kama nakala rudufu.");
    expect(restoredEvents).toBe(1);
  });

  it("reports a refused file and leaves the group as it is", async () => {
    fakeHost({ desktop_list_safety_copies: COPIES, desktop_restore_backup: () => Promise.reject("Faili hili si nakala ya FERNO: halina muundo wa hifadhidata.") });
    const notify = renderSection();
    fireEvent.click(screen.getByRole("button", { name: "Rejesha nakala" }));
    await waitFor(() =>
      expect(notify).toHaveBeenCalledWith("Nakala haijarejeshwa: Faili hili si nakala ya FERNO: halina muundo wa hifadhidata."),
    );
    expect(restoredEvents).toBe(0);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("keeps every button disabled for anyone but the chairperson", async () => {
    fakeHost({ desktop_list_safety_copies: COPIES });
    renderSection(false);
    await screen.findByRole("list", { name: "Nakala rudufu" });
    for (const button of screen.getAllByRole("button")) expect(button).toHaveProperty("disabled", true);
  });
});
