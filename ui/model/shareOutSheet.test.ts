import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { shareOutSheet } from "./shareOutSheet";
import { CYCLE_ID, snapshotWith } from "./testing/snapshots";

const line = (id: string, member: string, shares: number, capital: number, surplus: number, deductions: number) => ({
  id,
  share_out_cycle_id: "so1",
  member_id: member,
  eligible_shares: shares,
  gross_payout: capital + surplus,
  deductions,
  final_payout: Math.max(0, capital + surplus - deductions),
  calculation_details: { member_capital: capital, surplus_share: surplus },
});

function viewWith(shareOuts: unknown[], lines: unknown[]) {
  return buildLedgerView(
    snapshotWith({
      members: [
        { id: "m10", full_name: "Zuhura", member_no: "MCH-10", status: "active" },
        { id: "m2", full_name: "Baraka", member_no: "MCH-2", status: "active" },
        { id: "m3", full_name: "Asha", member_no: "MCH-3", status: "left" },
        { id: "m1", full_name: "Neema", member_no: "MCH-1", status: "active" },
      ],
      share_out_cycles: shareOuts,
      share_out_lines: lines,
    }),
  );
}

describe("the share-out sheet", () => {
  it("is not there before a share-out is stored", () => {
    expect(shareOutSheet(viewWith([], []))).toBeNull();
  });

  const view = viewWith(
    [{ id: "so1", cycle_id: CYCLE_ID, reference: "MGA-1", distributable_surplus: 9000, eligible_shares: 9, status: "approved" }],
    [
      line("a", "m10", 4, 40000, 4000, 0),
      line("b", "m2", 3, 30000, 3000, 33000),
      line("c", "m3", 0, 0, 0, 0),
      line("d", "m1", 2, 20000, 2000, 1500),
    ],
  );
  const sheet = shareOutSheet(view)!;

  it("lists the members in member-number order, without one the check left out", () => {
    expect(sheet.rows.map((row) => [row.memberNumber, row.memberName])).toEqual([
      ["MCH-1", "Neema"],
      ["MCH-2", "Baraka"],
      ["MCH-10", "Zuhura"],
    ]);
    expect([sheet.reference, sheet.stage]).toEqual(["MGA-1", "approved"]);
  });

  it.each([
    ["Neema: her deductions from the gross", 0, { shares: 2, capital: 20000, surplusShare: 2000, deductions: 1500, payout: 20500 }],
    ["Baraka: her debts take the whole gross", 1, { shares: 3, capital: 30000, surplusShare: 3000, deductions: 33000, payout: 0 }],
  ])("copies the stored line of %s", (_name, position, figures) => {
    expect(sheet.rows[position]).toMatchObject(figures);
  });

  it("adds up every column", () => {
    expect(sheet.totals).toEqual({ shares: 9, capital: 90000, surplusShare: 9000, deductions: 34500, payout: 64500 });
  });
});
