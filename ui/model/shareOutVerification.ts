// Readiness of the current cycle for a share-out: what is still draft, who takes part and what the
// share-out will deduct. Members and deductions come from the computation the share-out's lines are
// made by, so the panel shows exactly what a run would take off.
import { readText, type Payload } from "./reading";
import { sumShillings } from "./money";
import { computeShareOut, type ShareOutInputs } from "./shareOut";
import type { LedgerTables } from "./tables";
import type { ShareOutVerification } from "./types";

const UNSETTLED_STATUSES: ReadonlySet<string> = new Set(["draft", "pending_approval"]);

function countUnsettled(rows: readonly Payload[], cycleId: string): number {
  let count = 0;
  for (const row of rows) {
    if (readText(row.cycle_id) === cycleId && UNSETTLED_STATUSES.has(readText(row.status))) count += 1;
  }
  return count;
}

/** With no cycle the id is empty, so the rows without a cycle id are the ones checked. */
export function shareOutVerification(tables: LedgerTables, cycleId: string, inputs: ShareOutInputs): ShareOutVerification {
  const unsettledTables = [tables.share_transactions, tables.repayments, tables.income_transactions, tables.expenses];
  const { lines } = computeShareOut(inputs, cycleId);
  return {
    draftRecords: unsettledTables.reduce((sum, rows) => sum + countUnsettled(rows, cycleId), 0),
    eligibleMembers: lines.length,
    outstandingLoans: sumShillings(lines.map((line) => line.loanDeduction)),
    finesDue: sumShillings(lines.map((line) => line.fineDeduction)),
  };
}
