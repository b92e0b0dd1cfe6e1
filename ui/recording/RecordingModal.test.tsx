// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_REFRESH_EVENT } from "../foundation/desktopRouter";
import { RECORDING_TEXTS } from "./recordingCatalog";
import { RecordingModal } from "./RecordingModal";
import type { RecordingType } from "./recordingTypes";
import { viewWith } from "./testing/recordingFixtures";

const hostCalls: { command: string; args: unknown }[] = [];

beforeEach(() => {
  hostCalls.length = 0;
  window.__FERNO_DESKTOP_USER__ = { id: "user-1", displayName: "Mwanaidi", email: "", phone: "", role: "treasurer" };
  window.__FERNO_INVOKE__ = async (command, args) => {
    hostCalls.push({ command, args });
    return { data: null };
  };
});

afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
  window.__FERNO_DESKTOP_USER__ = null;
});

function open(type: string, data = viewWith()) {
  const onClose = vi.fn();
  const notify = vi.fn();
  render(<RecordingModal type={type as RecordingType} data={data} onClose={onClose} notify={notify} />);
  return { onClose, notify };
}

function saveButton(): HTMLButtonElement {
  return document.querySelector<HTMLButtonElement>("button[type=submit]")!;
}

describe("recording dialog frame", () => {
  it.each(Object.entries(RECORDING_TEXTS))("shows the texts of %s", (type, texts) => {
    open(type);
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe(texts.title);
    expect(screen.getByText(texts.subtitle)).toBeTruthy();
    expect(saveButton().textContent).toBe(texts.saveLabel);
    expect(screen.getByRole("button", { name: "Ghairi" })).toBeTruthy();
  });

  it("shows an unknown type as the income and expense form", () => {
    open("mchango_maalum");
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("Rekodi muamala wa fedha");
    expect(screen.getByText("Chagua kundi")).toBeTruthy();
  });

  it("blocks every form but the member ones without a cycle", () => {
    const noCycle = viewWith({ cycles: [] });
    open("meeting", noCycle);
    expect(screen.getByText("Mzunguko unahitajika")).toBeTruthy();
    expect(screen.getByText("Weka mzunguko kwenye Mipangilio kabla ya kuhifadhi rekodi hii.")).toBeTruthy();
    expect(saveButton().disabled).toBe(true);
    cleanup();
    open("member", noCycle);
    expect(screen.queryByText("Mzunguko unahitajika")).toBeNull();
    expect(saveButton().disabled).toBe(false);
  });

  it.each<[string, Record<string, unknown[]>]>([
    ["fine", { fine_types: [] }],
    ["jamii_payout", { jamii_payout_reasons: [] }],
    ["reconciliation", { cash_accounts: [] }],
    ["shareout", { share_transactions: [] }],
    ["meeting", { members: [] }],
  ])("disables saving %s when the group lacks what it needs", (type, records) => {
    open(type, viewWith(records));
    expect(saveButton().disabled).toBe(true);
  });

  it("enables the repayment save only once a loan is chosen", () => {
    open("repayment");
    expect(saveButton().disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Mwanachama"), { target: { value: "m2" } });
    fireEvent.change(screen.getByLabelText("Mkopo"), { target: { value: "loan-1" } });
    expect(saveButton().disabled).toBe(false);
    expect(screen.getByText("Salio kabla ya malipo: TZS 68,000")).toBeTruthy();
  });

  it("clears the chosen loan and blocks saving again when another member is chosen", () => {
    open("repayment");
    fireEvent.change(screen.getByLabelText("Mwanachama"), { target: { value: "m2" } });
    fireEvent.change(screen.getByLabelText("Mkopo"), { target: { value: "loan-1" } });
    fireEvent.change(screen.getByLabelText("Mwanachama"), { target: { value: "m1" } });
    expect((screen.getByLabelText("Mkopo") as HTMLSelectElement).value).toBe("");
    expect(saveButton().disabled).toBe(true);
  });

  it("closes on a press on the overlay, not inside the dialog", () => {
    const { onClose } = open("member");
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector(".overlay")!);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("opens the meeting table with every member present and the cycle's Jamii", () => {
    open("meeting");
    expect(screen.getAllByRole("row")).toHaveLength(4);
    expect(screen.getByText("Wanachama 3")).toBeTruthy();
    expect(screen.getByText("Makusanyo TZS 3,000")).toBeTruthy();
    expect((screen.getByLabelText("Jamii ya Asha Mussa") as HTMLInputElement).value).toBe("1,000");
    fireEvent.change(screen.getByLabelText("Hisa za Asha Mussa"), { target: { value: "2" } });
    expect(screen.getByText("Makusanyo TZS 23,000")).toBeTruthy();
  });

  it("prefills the fine amount from the chosen type", () => {
    open("fine");
    const amount = () => (screen.getByLabelText("Kiasi (TZS)", { selector: "input[type=text]" }) as HTMLInputElement).value;
    expect(amount()).toBe("2,000");
    fireEvent.change(screen.getByLabelText("Aina ya faini"), { target: { value: "ft-noise" } });
    expect(amount()).toBe("");
  });
});

describe("saving through the host", () => {
  type BatchArgs = { requests: { table: string; action: string; payload: Record<string, unknown> }[] };

  async function saveMember() {
    const opened = open("member");
    const refreshed = vi.fn();
    window.addEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    fireEvent.change(screen.getByLabelText("Jina kamili"), { target: { value: " Zawadi Hamisi " } });
    await act(async () => {
      fireEvent.submit(screen.getByRole("dialog"));
    });
    window.removeEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    return { ...opened, refreshed };
  }

  it("writes the member and its audit entry in one batch, refreshes and reports", async () => {
    const { notify, onClose, refreshed } = await saveMember();
    expect(hostCalls.map((call) => call.command)).toEqual(["desktop_mutate_batch"]);
    const [member, audit] = (hostCalls[0].args as BatchArgs).requests;
    expect(member).toMatchObject({ table: "members", action: "insert", payload: { full_name: "Zawadi Hamisi", status: "active" } });
    expect(audit).toMatchObject({ table: "audit_logs", action: "insert", payload: { action: "member.created", entity_id: member.payload.id } });
    expect(refreshed).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalled();
    expect(notify).toHaveBeenCalledWith("Mwanachama ameongezwa kwenye kikundi.");
  });

  it("keeps the host's refusal of the batch in the dialog with the typing, without refreshing", async () => {
    window.__FERNO_INVOKE__ = async (command, args) => {
      hostCalls.push({ command, args });
      throw "Rekodi haijahifadhiwa: audit refused";
    };
    const { notify, onClose, refreshed } = await saveMember();
    expect(hostCalls).toHaveLength(1);
    expect(screen.getByRole("alert").textContent).toBe("Imeshindikana kuhifadhi: Rekodi haijahifadhiwa: audit refused");
    expect(notify).not.toHaveBeenCalled();
    expect(refreshed).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    expect((screen.getByLabelText("Jina kamili") as HTMLInputElement).value).toBe(" Zawadi Hamisi ");
    expect(saveButton().textContent).toBe("Hifadhi mwanachama");
  });
});
