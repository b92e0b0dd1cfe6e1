// The rows of closed cycles that the next cycle's view still reads. The closing stores their ids on the
// new cycle, so the interface can ask the host for the current cycle's records only and still see
// every debt it carries with every payment made on it. A closed cycle's rows never change again (the
// host refuses writes to them), so what is listed stays true until the next closing lists anew.
import { CYCLE_KEYED, type CarryRules } from "./cycleScope";
import { finePaymentTarget } from "./fines";
import { readText, type Payload } from "./reading";
import type { LedgerTables, TableName } from "./tables";
import type { CarriedRecords } from "./types";

/**
 * The rows of the `closed` cycles the current cycle's view reads once those cycles are closed, by
 * table, each list of ids sorted and without repeats; a table with none is left out. Read from every
 * row the view is built from:
 * - each loan, fine and Jamii loan still owed by `carry`, and each application still waiting;
 * - every payment in a closed cycle of those debts and of the debts of cycles still open, whose
 *   balances count payments of any cycle: repayments by loan, Jamii repayments by payout, and fine
 *   payments by the fine's id or, for a payment naming no id, by its reference;
 * - the fines of closed cycles sharing a reference with a carried fine: a payment that names only the
 *   reference pays each of them, and so lists them all;
 * - the loans of closed cycles paid out from an application of a cycle still open, which otherwise
 *   would show as waiting.
 */
export function carriedRecords(tables: LedgerTables, closed: ReadonlySet<string>, carry: CarryRules): CarriedRecords {
  const isClosedRow = (row: Payload) => typeof row.cycle_id === "string" && closed.has(row.cycle_id);
  const listed = new Map<TableName, Set<string>>();
  const list = (table: TableName, row: Payload) => {
    const id = readText(row.id);
    if (!id) return;
    let ids = listed.get(table);
    if (!ids) listed.set(table, (ids = new Set()));
    ids.add(id);
  };

  // A debt whose balance the view may show: carried when closed and still owed, or of an open cycle.
  const debtsShown = (table: TableName, owed: (row: Payload) => boolean): Set<string> => {
    const shown = new Set<string>();
    for (const row of tables[table]) {
      if (isClosedRow(row) && !owed(row)) continue;
      if (isClosedRow(row)) list(table, row);
      if (readText(row.id)) shown.add(readText(row.id));
    }
    return shown;
  };
  const paymentsOf = (table: TableName, debtField: string, debts: ReadonlySet<string>) => {
    for (const row of tables[table]) if (isClosedRow(row) && debts.has(readText(row[debtField]))) list(table, row);
  };
  paymentsOf("repayments", "loan_id", debtsShown("loans", carry.loanOwed));
  paymentsOf("jamii_repayments", "payout_id", debtsShown("jamii_payouts", carry.jamiiLoanOwed));

  const fineIds = debtsShown("fines", carry.fineOwed);
  const carriedReferences = new Set<string>();
  for (const fine of tables.fines) {
    const reference = readText(fine.reference);
    if (isClosedRow(fine) && fineIds.has(readText(fine.id)) && reference) carriedReferences.add(reference);
  }
  const fineReferences = new Set<string>();
  for (const fine of tables.fines) {
    const reference = readText(fine.reference);
    if (isClosedRow(fine) && carriedReferences.has(reference)) {
      list("fines", fine);
      fineIds.add(readText(fine.id));
    }
    if (fineIds.has(readText(fine.id))) fineReferences.add(reference);
  }
  for (const income of tables.income_transactions) {
    const target = isClosedRow(income) ? finePaymentTarget(income) : null;
    if (target && (target.fineId ? fineIds.has(target.fineId) : fineReferences.has(target.reference))) list("income_transactions", income);
  }

  const openApplications = new Set<string>();
  for (const application of tables.loan_applications) {
    if (!isClosedRow(application)) {
      if (readText(application.id)) openApplications.add(readText(application.id));
    } else if (carry.applicationPending(application)) list("loan_applications", application);
  }
  for (const loan of tables.loans) {
    if (isClosedRow(loan) && openApplications.has(readText(loan.application_id))) list("loans", loan);
  }

  const carried: Record<string, string[]> = {};
  for (const table of CYCLE_KEYED) {
    const ids = listed.get(table);
    if (ids) carried[table] = [...ids].sort();
  }
  return carried;
}

/** The list without the given rows of one table, as when the closing moves them into the new cycle. */
export function withoutRecords(carried: CarriedRecords, table: TableName, ids: readonly string[]): CarriedRecords {
  const leaving = new Set(ids);
  const kept = (carried[table] ?? []).filter((id) => !leaving.has(id));
  const rest: Record<string, readonly string[]> = { ...carried };
  if (kept.length > 0) rest[table] = kept;
  else delete rest[table];
  return rest;
}
