// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { RecordingModal } from "../RecordingModal";
import { stubBatchHost } from "../testing/batchHost";
import { viewWith } from "../testing/recordingFixtures";
import type { RecordingType } from "../recordingTypes";

stubBatchHost();

// The bank is listed first and a wallet is switched off: forms still start on the cash box and offer
// both active accounts, never the switched-off one.
const view = viewWith({
  cash_accounts: [
    { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
    { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
    { id: "wallet-1", name: "M-Pesa", account_type: "mobile_money", is_active: false },
  ],
});

describe("every form that takes money into or out of an account", () => {
  it.each<RecordingType>(["meeting", "shares", "repayment", "fine_payment", "cash", "jamii_contribution", "jamii_payout", "jamii_repayment"])(
    "%s offers every active account and starts on the cash box",
    (type) => {
      render(<RecordingModal type={type} data={view} onClose={vi.fn()} notify={vi.fn()} />);
      const account = screen.getByLabelText("Akaunti ya fedha") as HTMLSelectElement;
      expect(Array.from(account.options, (option) => [option.value, option.textContent])).toEqual([
        ["", "Haijawekwa"],
        ["bank-1", "Benki"],
        ["cash-1", "Taslimu"],
      ]);
      expect(account.value).toBe("cash-1");
    },
  );

  it("the cash count compares with the box or any active account", () => {
    render(<RecordingModal type="reconciliation" data={view} onClose={vi.fn()} notify={vi.fn()} />);
    const target = screen.getByLabelText("Linganisha na") as HTMLSelectElement;
    expect(Array.from(target.options, (option) => option.textContent)).toEqual([
      "Jumla sandukuni (mikopo na Jamii)",
      "Akaunti: Benki",
      "Akaunti: Taslimu",
    ]);
  });
});
