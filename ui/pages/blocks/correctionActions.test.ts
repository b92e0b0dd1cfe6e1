import { describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../../model/ledgerView";
import { OLD_CYCLE } from "../../model/testing/cycles";
import { CYCLE_ID, members, snapshotWith, TODAY } from "../../model/testing/snapshots";
import type { LedgerView } from "../../model/types";
import { rejectActions, reverseActions, waiveActions } from "./correctionActions";
import { rowTakesChanges } from "./readOnlyView";

const posted = { cash_account_id: "cash-1", status: "posted" };
/** A money row of the cycle, dated in it. */
const entry = (prefix: string, id: string, cycleId: string, dateField: string, monthDay: string) => ({
  ...posted,
  id,
  cycle_id: cycleId,
  reference: `${prefix}-${id}`,
  [dateField]: `${cycleId === OLD_CYCLE ? "2025" : "2026"}-${monthDay}`,
});
const loan = (id: string, cycleId: string) => ({
  ...entry("MKP", id, cycleId, "disbursed_on", "03-01"),
  member_id: "m1",
  principal: 10000,
  interest_amount: 1000,
  due_on: "2099-01-01",
  status: "active",
});
const fine = (id: string, cycleId: string) => ({ id, cycle_id: cycleId, reference: `FNI-${id}`, member_id: "m1", fine_type: "Kuchelewa", amount: 2000, payment_status: "unpaid" });
const jamiiLoan = (id: string, cycleId: string) => ({
  ...entry("MSJ", id, cycleId, "payout_date", "04-01"),
  beneficiary_member_id: "m1",
  payout_type: "interest_free_loan",
  amount: 5000,
});
const application = (id: string, cycleId: string) => ({ id, cycle_id: cycleId, reference: `OMB-${id}`, member_id: "m1", requested_principal: 20000, status: "pending" });

/**
 * The current cycle's view as the chairperson sees it: a loan, a fine, a Jamii loan and a waiting
 * application of the earlier cycle (closed or not) listed beside the current cycle's own.
 */
function currentView(oldStatus: string): LedgerView {
  return buildLedgerView(
    snapshotWith({
      cycles: [
        { id: OLD_CYCLE, name: "Mzunguko 2025", starts_on: "2025-01-01", status: oldStatus },
        { id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01", status: "active" },
      ],
      members: members("Asha"),
      loans: [loan("old", OLD_CYCLE), loan("new", CYCLE_ID)],
      fines: [fine("old", OLD_CYCLE), fine("new", CYCLE_ID)],
      jamii_payouts: [jamiiLoan("old", OLD_CYCLE), jamiiLoan("new", CYCLE_ID)],
      loan_applications: [application("old", OLD_CYCLE), application("new", CYCLE_ID)],
    }),
    TODAY,
  );
}

const labelsOf = {
  loan: (view: LedgerView, id: string) => reverseActions(view, { table: "loans", id, status: "active" }, vi.fn()),
  fine: (view: LedgerView, id: string) => [
    ...waiveActions(view, view.fines.find((row) => row.id === id)!, vi.fn()),
    ...reverseActions(view, { table: "fines", id, status: "unpaid" }, vi.fn()),
  ],
  "Jamii loan": (view: LedgerView, id: string) => reverseActions(view, { table: "jamii_payouts", id, status: "posted" }, vi.fn()),
  application: (view: LedgerView, id: string) => rejectActions(view, view.loanApplications.find((row) => row.id === id)!, vi.fn()),
};

describe("changes to the rows a cycle carries", () => {
  const closed = currentView("closed");
  const open = currentView("active");

  it.each([
    ["loan", ["Batilisha"]],
    ["fine", ["Samehe faini", "Batilisha"]],
    ["Jamii loan", ["Batilisha"]],
    ["application", ["Kataa ombi"]],
  ] as const)("a %s of a closed cycle offers no change; the current cycle's own and an open cycle's do", (kind, labels) => {
    const actions = (view: LedgerView, id: string) => labelsOf[kind](view, id).map((action) => action.label);
    expect(actions(closed, "old")).toEqual([]);
    expect(actions(closed, "new")).toEqual(labels);
    expect(actions(open, "old")).toEqual(labels);
  });

  it("still lets the closed cycle's debts be paid: they stay among the loans and fines owed", () => {
    expect(closed.loanOptions.map((option) => option.id)).toEqual(["old", "new"]);
    expect(closed.fines.filter((row) => row.balance > 0).map((row) => row.id)).toEqual(["old", "new"]);
  });

  // [whose row, view read-only, earlier cycle closed, the row's cycle, takes changes]
  it.each([
    ["the current cycle", false, false, CYCLE_ID, true],
    ["an earlier cycle not closed", false, false, OLD_CYCLE, true],
    ["a cycle the view does not know (the current one's)", false, true, "gone", true],
    ["a closed cycle", false, true, OLD_CYCLE, false],
    ["the current cycle, while an earlier one is shown read-only", true, false, CYCLE_ID, false],
  ] as const)("a row of %s", (_, readOnly, oldClosed, rowCycleId, takes) => {
    const cycles = (oldClosed ? closed : open).cycles;
    expect(rowTakesChanges({ readOnly, cycles }, rowCycleId)).toBe(takes);
  });
});
