// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { pageActions } from "../../shell/pages";
import { RecordingModal } from "../RecordingModal";
import { stubBatchHost } from "../testing/batchHost";
import { baseRecords, viewWith } from "../testing/recordingFixtures";

const batches = stubBatchHost();

// The fixture keeps TZS 500,000 of shares in Taslimu; the bank holds nothing yet.
const accounts = [
  { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
  { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
  { id: "wallet-1", name: "M-Pesa", account_type: "mobile_money", is_active: true },
];

const select = (label: string) => screen.getByLabelText(label) as HTMLSelectElement;
const optionTexts = (label: string) => Array.from(select(label).options, (option) => option.textContent);
const amountField = () => screen.getByLabelText("Kiasi (TZS)", { selector: "input[type=text]" }) as HTMLInputElement;
const saveButton = () => document.querySelector<HTMLButtonElement>("button[type=submit]")!;

async function save() {
  await act(async () => {
    fireEvent.click(saveButton());
  });
}

function open(records: Record<string, unknown[]> = { cash_accounts: accounts }) {
  const notify = vi.fn();
  render(<RecordingModal type="transfer" data={viewWith(records)} onClose={vi.fn()} notify={notify} />);
  return notify;
}

describe("moving money between accounts", () => {
  it("starts from the cash box toward another account and offers every active account with its balance", () => {
    open();
    expect(screen.getByRole("heading", { name: "Hamisha fedha" })).toBeTruthy();
    expect(select("Kutoka akaunti").value).toBe("cash-1");
    expect(optionTexts("Kutoka akaunti")).toEqual(["Benki · Salio TZS 0", "Taslimu · Salio TZS 500,000", "M-Pesa · Salio TZS 0"]);
    expect(select("Kwenda akaunti").value).toBe("bank-1");
    expect(optionTexts("Kwenda akaunti")).toEqual(["Benki · Salio TZS 0", "M-Pesa · Salio TZS 0"]);
  });

  it("stores the transfer and its audit row in one transaction and shows the balances it leaves", async () => {
    const notify = open();
    fireEvent.change(select("Kwenda akaunti"), { target: { value: "wallet-1" } });
    fireEvent.change(amountField(), { target: { value: "120,000" } });
    expect(document.querySelector(".recording-callout")?.textContent).toContain("Baada ya kuhamisha: Taslimu TZS 380,000 · M-Pesa TZS 120,000");
    fireEvent.change(screen.getByLabelText("Maelezo"), { target: { value: " Fedha za matumizi " } });
    await save();
    expect(batches).toHaveLength(1);
    const [transfer, audit] = batches[0].requests;
    expect(batches[0].requests).toHaveLength(2);
    expect(transfer).toMatchObject({
      table: "cash_transfers",
      payload: {
        organization_id: "org-1",
        cycle_id: "cycle-1",
        from_account_id: "cash-1",
        to_account_id: "wallet-1",
        amount: 120000,
        notes: "Fedha za matumizi",
        status: "posted",
        created_by: "user-1",
      },
    });
    expect(String(transfer.payload.reference)).toMatch(/^HAM-\d{10}$/);
    expect(audit).toMatchObject({ table: "audit_logs", payload: { action: "cash_transfer.created", entity_id: transfer.payload.id } });
    expect(notify).toHaveBeenCalledWith("TZS 120,000 zimehamishwa kutoka Taslimu kwenda M-Pesa.");
  });

  it("moves the target on when the source is set to it, and stops an amount above the source's balance at the field", async () => {
    const notify = open();
    fireEvent.change(select("Kutoka akaunti"), { target: { value: "bank-1" } });
    expect(select("Kwenda akaunti").value).toBe("cash-1");
    expect(screen.getByText("Salio la Benki: TZS 0")).toBeTruthy();
    fireEvent.change(amountField(), { target: { value: "5000" } });
    await save();
    expect((await screen.findByRole("alert")).textContent).toBe("Benki ina TZS 0 tu; TZS 5,000 haziwezi kutoka humo.");
    expect(batches).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
  });

  it("asks for a second account first when the group keeps only one", () => {
    open({ cash_accounts: [baseRecords.cash_accounts[0]] });
    expect(screen.getByRole("alert").textContent).toContain("Ongeza akaunti ya pili kwenye Mipangilio ili kuhamisha fedha.");
    expect(saveButton().disabled).toBe(true);
  });

  it("is offered beside the cash count on the cash book page, not to plain members", () => {
    expect(pageActions("fedha", "treasurer").secondary.map((action) => [action.label, action.type])).toEqual([
      ["Hakiki fedha", "reconciliation"],
      ["Hamisha fedha", "transfer"],
    ]);
    expect(pageActions("fedha", "member").secondary).toEqual([]);
  });
});
