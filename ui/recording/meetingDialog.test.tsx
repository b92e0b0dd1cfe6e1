// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LedgerView } from "../model/types";
import { draftKey } from "./meetingDraft";
import { MEETING_POSTED_TEXT } from "./meetingEntry";
import { RecordingModal } from "./RecordingModal";
import type { RecordingModalProps } from "./recordingTypes";
import { meetingViewWith, viewWith } from "./testing/recordingFixtures";

const hostCalls: { command: string; args: unknown }[] = [];
let hostRefusal: string | null = null;

beforeEach(() => {
  hostCalls.length = 0;
  hostRefusal = null;
  window.localStorage.clear();
  window.__FERNO_DESKTOP_USER__ = { id: "user-1", displayName: "Mwanaidi", email: "", phone: "", role: "treasurer" };
  window.__FERNO_INVOKE__ = async (command, args) => {
    hostCalls.push({ command, args });
    if (hostRefusal) throw hostRefusal;
    return { data: null };
  };
});

afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
  window.__FERNO_DESKTOP_USER__ = null;
});

function open(type: RecordingModalProps["type"], data: LedgerView = viewWith(), extra: Partial<RecordingModalProps> = {}) {
  const onClose = vi.fn();
  const notify = vi.fn();
  render(<RecordingModal type={type} data={data} onClose={onClose} notify={notify} {...extra} />);
  return { onClose, notify };
}

const cell = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(cell(label), { target: { value } });
const button = (name: string) => screen.getByRole("button", { name });

async function press(name: string) {
  await act(async () => {
    fireEvent.click(button(name));
  });
}

// A whole meeting table is drawn and typed into; on a busy machine that takes a few seconds.
describe("typing a meeting", { timeout: 20_000 }, () => {
  it("moves Enter down the same column and never posts", () => {
    open("meeting");
    const first = cell("Hisa za Asha Mussa");
    first.focus();
    type("Hisa za Asha Mussa", "2");
    fireEvent.keyDown(first, { key: "Enter" });
    expect(document.activeElement).toBe(cell("Hisa za Juma Ali"));
    fireEvent.keyDown(cell("Hisa za Juma Ali"), { key: "Enter" });
    expect(document.activeElement).toBe(cell("Hisa za Neema Joseph"));
    fireEvent.keyDown(cell("Hisa za Neema Joseph"), { key: "Enter", shiftKey: true });
    expect(document.activeElement).toBe(cell("Hisa za Juma Ali"));
    expect(hostCalls).toEqual([]);
  });

  it("shows the totals to confirm before anything is written", async () => {
    const { notify, onClose } = open("meeting");
    type("Hisa za Asha Mussa", "2");
    type("Akiba ya Asha Mussa", "5000");
    fireEvent.change(cell("Mahudhurio ya Juma Ali"), { target: { value: "late" } });
    fireEvent.change(cell("Mahudhurio ya Neema Joseph"), { target: { value: "absent" } });
    expect(cell("Jamii ya Neema Joseph").value).toBe("0");

    await press("Weka mkutano na makusanyo");
    expect(hostCalls).toEqual([]);
    const confirmation = screen.getByRole("group", { name: "Thibitisha kabla ya kuweka" });
    const figures = Object.fromEntries(
      within(confirmation)
        .getAllByRole("definition")
        .map((value) => [value.previousElementSibling?.textContent, value.textContent]),
    );
    expect(figures).toEqual({
      Waliofika: "1",
      Waliochelewa: "1",
      Hawakuwepo: "1",
      Ruhusa: "0",
      Hisa: "2 · TZS 20,000",
      Akiba: "TZS 5,000",
      Jamii: "TZS 2,000",
      Makusanyo: "TZS 27,000",
    });
    expect(cell("Hisa za Asha Mussa").matches(":disabled")).toBe(true);
    expect(notify).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it("goes back to the table from the confirmation, and posts once confirmed after Ctrl+Enter", async () => {
    const { notify, onClose } = open("meeting");
    type("Hisa za Asha Mussa", "2");
    fireEvent.change(cell("Mahudhurio ya Juma Ali"), { target: { value: "late" } });
    await press("Weka mkutano na makusanyo");
    await press("Rudi kwenye jedwali");
    expect(cell("Hisa za Asha Mussa").matches(":disabled")).toBe(false);
    await act(async () => {
      fireEvent.keyDown(cell("Hisa za Asha Mussa"), { key: "Enter", ctrlKey: true });
    });
    await press("Thibitisha na weka");
    expect(hostCalls.map((call) => call.command)).toEqual(["desktop_post_meeting_batch"]);
    expect(hostCalls[0].args).toMatchObject({
      payload: { p_entries: [{ member_id: "m1", share_count: 2 }, { attendance_status: "late" }, { member_id: "m3" }] },
    });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(notify).toHaveBeenCalledWith(MEETING_POSTED_TEXT);
    expect(window.localStorage.length).toBe(0);
  });

  it("never passes the review on a held or repeated Ctrl+Enter, nor its question about the date", async () => {
    // A meeting is held on that date already: the review asks about it.
    open("meeting", meetingViewWith());
    type("Tarehe ya mkutano", "2026-07-04");
    type("Hisa za Asha Mussa", "2");
    const ctrlEnter = async (target: Element, repeat = false) =>
      act(async () => {
        fireEvent.keyDown(target, { key: "Enter", ctrlKey: true, repeat });
      });
    await ctrlEnter(cell("Hisa za Asha Mussa"));
    expect(button("Thibitisha na weka")).toBeTruthy();
    expect(document.querySelector(".meeting-confirmation-warning")).not.toBeNull();
    await ctrlEnter(document.activeElement!, true);
    await ctrlEnter(document.activeElement!);
    expect(hostCalls).toEqual([]);
    await press("Thibitisha na weka");
    expect(hostCalls.map((call) => call.command)).toEqual(["desktop_post_meeting_batch"]);
  });

  it("keeps every line typed and says why inside the dialog when the host refuses", async () => {
    hostRefusal = "Mzunguko umefungwa.";
    const { notify, onClose } = open("meeting");
    type("Hisa za Juma Ali", "3");
    type("Maelezo ya Juma Ali", "Atalipa kesho");
    await press("Weka mkutano na makusanyo");
    await press("Thibitisha na weka");
    expect(screen.getByRole("alert").textContent).toBe("Mkutano haujahifadhiwa: Mzunguko umefungwa.");
    expect(cell("Hisa za Juma Ali").value).toBe("3");
    expect(cell("Maelezo ya Juma Ali").value).toBe("Atalipa kesho");
    expect(notify).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    expect(button("Weka mkutano na makusanyo")).toBeTruthy();
  });

  // Three members at Jamii 1,000 each; at most 5 shares and Jamii 2,000 per member.
  it.each([
    ["Hisa za Juma Ali", "6", "Juma Ali: hisa ziwe kati ya 0 na 5 kwa mkutano.", "Makusanyo TZS 3,000", "2", "Makusanyo TZS 23,000"],
    ["Jamii ya Juma Ali", "5000", "Juma Ali: Jamii isizidi TZS 2,000 kwa mkutano.", "Makusanyo TZS 2,000", "2000", "Makusanyo TZS 4,000"],
  ])("marks %s over its limit as typed, leaves it out of the total and refuses to post it", async (label, over, text, without, fixed, withFixed) => {
    open("meeting");
    type(label, over);
    const note = screen.getByText(text, { selector: ".meeting-cell-limit" });
    expect(cell(label).getAttribute("aria-invalid")).toBe("true");
    expect(cell(label).getAttribute("aria-describedby")).toBe(note.id);
    expect(note.closest("tr")).toBe(cell(label).closest("tr"));
    expect(screen.getByText(/^Makusanyo/).textContent).toBe(without);

    await press("Weka mkutano na makusanyo");
    expect(screen.getByRole("alert").textContent).toBe(text);
    expect(screen.queryByRole("group", { name: "Thibitisha kabla ya kuweka" })).toBeNull();
    expect(hostCalls).toEqual([]);

    type(label, fixed);
    expect(cell(label).getAttribute("aria-invalid")).toBeNull();
    expect(document.querySelector(".meeting-cell-limit")).toBeNull();
    expect(screen.getByText(/^Makusanyo/).textContent).toBe(withFixed);
  });

  it.each([
    ["2026-07-04", "Tayari kuna mkutano MKT-501 tarehe "],
    ["2026-07-11", null],
  ])("on %s warns in the confirmation of a meeting already held that day", async (date, warning) => {
    open("meeting", meetingViewWith());
    fireEvent.change(screen.getByLabelText("Tarehe ya mkutano"), { target: { value: date } });
    await press("Weka mkutano na makusanyo");
    const confirmation = screen.getByRole("group", { name: "Thibitisha kabla ya kuweka" });
    const shown = confirmation.querySelector(".meeting-confirmation-warning");
    if (warning === null) expect(shown).toBeNull();
    else expect(shown?.textContent).toMatch(new RegExp(`^${warning}.*Weka mkutano mwingine siku hiyo hiyo\\?$`));
    expect(hostCalls).toEqual([]);
  });
});

describe("the meeting kept on this computer", () => {
  const key = draftKey("org-1", "cycle-1");

  it("is kept as it is typed and offered when the dialog opens again", () => {
    open("meeting");
    type("Hisa za Asha Mussa", "3");
    type("Maelezo ya Asha Mussa", "Amelipa kwa simu");
    fireEvent.change(screen.getByLabelText("Mahali pa mkutano"), { target: { value: "Kwa mwenyekiti" } });
    expect(window.localStorage.getItem(key)).toContain("Kwa mwenyekiti");
    // The window closes (or the program stops) without an answer.
    cleanup();

    open("meeting");
    expect(screen.getByText("Kuna mkutano ambao haukuwekwa")).toBeTruthy();
    expect((document.querySelector("button[type=submit]") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button("Endelea na mkutano huu"));
    expect(cell("Hisa za Asha Mussa").value).toBe("3");
    expect(cell("Maelezo ya Asha Mussa").value).toBe("Amelipa kwa simu");
    expect((screen.getByLabelText("Mahali pa mkutano") as HTMLInputElement).value).toBe("Kwa mwenyekiti");
  });

  it("is forgotten when the user starts afresh or discards the changes", () => {
    open("meeting");
    type("Hisa za Asha Mussa", "3");
    cleanup();
    open("meeting");
    fireEvent.click(button("Anza upya"));
    expect(window.localStorage.getItem(key)).toBeNull();
    expect(cell("Hisa za Asha Mussa").value).toBe("0");

    type("Hisa za Asha Mussa", "4");
    expect(window.localStorage.getItem(key)).not.toBeNull();
    fireEvent.click(button("Ghairi"));
    fireEvent.click(button("Ondoa mabadiliko"));
    expect(window.localStorage.getItem(key)).toBeNull();
  });
});

describe("closing a dialog with changes", () => {
  const ways: [string, () => void][] = [
    ["Escape", () => fireEvent.keyDown(document, { key: "Escape" })],
    ["the close button", () => fireEvent.click(button("Funga"))],
    ["a press on the overlay", () => fireEvent.mouseDown(document.querySelector(".overlay")!)],
    ["Ghairi", () => fireEvent.click(button("Ghairi"))],
  ];

  it.each(ways)("%s closes at once when nothing was typed", (_way, close) => {
    const { onClose } = open("member");
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each(ways)("%s asks first when something was typed", (_way, close) => {
    const { onClose } = open("fine");
    type("Mwanachama", "m1");
    close();
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("alertdialog", { name: "Ondoa mabadiliko?" })).toBeTruthy();
    fireEvent.click(button("Endelea kuandika"));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(cell("Mwanachama").value).toBe("m1");
    close();
    fireEvent.click(button("Ondoa mabadiliko"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each<[string, string]>([
    ["a field of a form", "fine"],
    ["a cell of the meeting table", "meeting"],
  ])("gives the focus back to %s after “Endelea kuandika”, so Ctrl+Enter saves again", async (_case, kind) => {
    open(kind as RecordingModalProps["type"]);
    const field = kind === "meeting" ? cell("Akiba ya Juma Ali") : cell("Kiasi (TZS)");
    field.focus();
    fireEvent.change(field, { target: { value: "3000" } });
    fireEvent.keyDown(document, { key: "Escape" });
    expect(document.activeElement).toBe(button("Endelea kuandika"));
    fireEvent.click(button("Endelea kuandika"));
    expect(document.activeElement).toBe(field);
    expect(field.value).toBe("3,000");
  });

  it("keeps Escape from the shell, which would close the dialog unasked", () => {
    const shell = vi.fn();
    window.addEventListener("keydown", shell);
    open("member");
    fireEvent.keyDown(document, { key: "Escape" });
    window.removeEventListener("keydown", shell);
    expect(shell).not.toHaveBeenCalled();
  });
});

describe("correcting a posted meeting", () => {
  const view = meetingViewWith();
  const corrected = view.meetings[0];

  it("starts from what the meeting recorded", () => {
    open("meeting", view, { corrected });
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Rekebisha mkutano MKT-501");
    expect(screen.getAllByRole("row")).toHaveLength(3);
    expect(cell("Mahudhurio ya Asha Mussa").value).toBe("late");
    expect(cell("Hisa za Asha Mussa").value).toBe("2");
    expect(cell("Akiba ya Asha Mussa").value).toBe("5,000");
    expect(cell("Maelezo ya Asha Mussa").value).toBe("Alifika saa nane");
    expect(cell("Mahudhurio ya Juma Ali").value).toBe("absent");
    expect((screen.getByLabelText("Tarehe ya mkutano") as HTMLInputElement).value).toBe("04/07/2026");
  });

  it("asks for the reason beside its field and posts the replacement once given", async () => {
    const { notify } = open("meeting", view, { corrected });
    type("Hisa za Asha Mussa", "3");
    await press("Weka marekebisho");
    const reason = screen.getByLabelText(/Sababu ya kurekebisha/);
    expect(reason.closest(".field")?.textContent).toContain("Andika sababu ya kurekebisha mkutano huu.");
    expect(document.activeElement).toBe(reason);
    expect(hostCalls).toEqual([]);

    fireEvent.change(reason, { target: { value: "Hisa za Asha zilikosewa" } });
    await press("Weka marekebisho");
    expect(screen.getByText("Mkutano MKT-501 utabatilishwa na huu utawekwa mahali pake.", { exact: false })).toBeTruthy();
    // The meeting being corrected is not "another meeting on the same date".
    expect(document.querySelector(".meeting-confirmation-warning")).toBeNull();
    await press("Thibitisha na weka");
    expect(hostCalls[0].args).toMatchObject({
      payload: { p_replaces_meeting_id: "mt-1", p_correction_reason: "Hisa za Asha zilikosewa", p_meeting_date: "2026-07-04" },
    });
    expect(notify).toHaveBeenCalledWith("Mkutano MKT-501 umebatilishwa na marekebisho yake yamewekwa kwa pamoja.");
  });
});
