// Readiness of the current cycle for a share-out: what is still draft, who holds shares, what is still owed.
import type { LoanFigures } from "./loans";
import { isReversed, readText, type Payload } from "./reading";
import type { LedgerTables } from "./tables";
import type { FineRow, ShareOutVerification } from "./types";

const UNSETTLED_STATUSES: ReadonlySet<string> = new Set(["draft", "pending_approval"]);

function inCycle(row: Payload, cycleId: string): boolean {
  return readText(row.cycle_id) === cycleId;
}

function countUnsettled(rows: readonly Payload[], cycleId: string): number {
  let count = 0;
  for (const row of rows) {
    if (inCycle(row, cycleId) && UNSETTLED_STATUSES.has(readText(row.status))) count += 1;
  }
  return count;
}

function shareholders(shareRows: readonly Payload[], cycleId: string): Set<string> {
  const members = new Set<string>();
  for (const row of shareRows) {
    if (inCycle(row, cycleId) && !isReversed(row)) members.add(readText(row.member_id));
  }
  return members;
}

/** With no cycle the id is empty, so the rows without a cycle id are the ones checked. */
export function shareOutVerification(
  tables: LedgerTables,
  cycleId: string,
  loans: readonly LoanFigures[],
  fines: readonly FineRow[],
): ShareOutVerification {
  const unsettledTables = [tables.share_transactions, tables.repayments, tables.income_transactions, tables.expenses];
  let outstandingLoans = 0;
  for (const loan of loans) {
    if (loan.outstanding && loan.cycleId === cycleId) outstandingLoans += loan.balance;
  }
  let finesDue = 0;
  for (const fine of fines) {
    if (fine.cycleId === cycleId) finesDue += fine.balance;
  }
  return {
    draftRecords: unsettledTables.reduce((sum, rows) => sum + countUnsettled(rows, cycleId), 0),
    eligibleMembers: shareholders(tables.share_transactions, cycleId).size,
    outstandingLoans,
    finesDue,
  };
}
