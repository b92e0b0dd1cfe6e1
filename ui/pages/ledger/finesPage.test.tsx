// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../../model/ledgerView";
import { CYCLE_ID, members, snapshotWith, TODAY } from "../../model/testing/snapshots";
import { FinesPage } from "./FinesPage";

afterEach(cleanup);

const fine = (id: string, amount: number, waived: number, status: string) => ({
  id,
  cycle_id: CYCLE_ID,
  member_id: "m1",
  reference: id,
  fine_type: "Kuchelewa",
  amount,
  waived_amount: waived,
  payment_status: status,
});

describe("FinesPage", () => {
  const data = buildLedgerView(
    snapshotWith({
      members: members("Asha"),
      fines: [fine("FNI-1", 5000, 5000, "waived"), fine("FNI-2", 5000, 1000, "unpaid"), fine("FNI-3", 2000, 0, "unpaid")],
      income_transactions: [{ id: "i1", cycle_id: CYCLE_ID, category: "Malipo ya faini: FNI-2", fine_id: "FNI-2", amount: 1500, cash_account_id: "cash-1", status: "posted" }],
    }),
    TODAY,
  );

  it.each([
    ["a waived fine keeps its amount beside its waived status", "FNI-1", ["TZS 5,000Imesamehewa TZS 5,000", "TZS 0", "TZS 0", "Imesamehewa"]],
    ["a fine waived in part shows what was waived off it", "FNI-2", ["TZS 5,000Imesamehewa TZS 1,000", "TZS 1,500", "TZS 2,500", "Imelipwa sehemu"]],
    ["a fine without a waiver shows its amount alone", "FNI-3", ["TZS 2,000", "TZS 0", "TZS 2,000", "Haijalipwa"]],
  ])("%s", (_, reference, cells) => {
    render(<FinesPage data={data} notify={vi.fn()} />);
    const row = screen.getByRole("row", { name: new RegExp(reference) });
    expect(Array.from(row.children, (cell) => cell.textContent).slice(3)).toEqual(cells);
  });

  it("gives the waived amount in the fine's dialog", () => {
    render(<FinesPage data={data} notify={vi.fn()} />);
    fireEvent.click(screen.getByRole("row", { name: /FNI-1/ }));
    const dialog = screen.getByRole("dialog", { name: "FNI-1" });
    const field = (label: string) => within(dialog).getByText(label, { selector: "dt" }).nextElementSibling!.textContent;
    expect([field("Kiasi cha faini"), field("Kiasi kilichosamehewa"), field("Salio")]).toEqual(["TZS 5,000", "TZS 5,000", "TZS 0"]);
  });
});
