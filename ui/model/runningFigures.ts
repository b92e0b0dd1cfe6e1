// Figures that build up over time from the model's rows: the statement's running totals and the
// dashboard's series read the rows through these, so both count exactly what the ledger view counts.
import { isLoanOwed } from "./loans";
import { isReversed } from "./reading";
import type { LoanRow } from "./types";

export function inCycle(row: { cycleId: string }, cycleId: string): boolean {
  return row.cycleId === cycleId;
}

/**
 * What is still owed on a set of debts (loans, fines) while their charges and payments are read in
 * date order. A debt's balance is the larger of 0 and its charge less its payments, the rule the
 * ledger view uses for loans and fines, so once every row is read the total equals the model's figure.
 */
export class OwedTracker {
  private readonly charged = new Map<string, number>();
  private readonly paid = new Map<string, number>();
  /** The sum of what is owed on every debt read so far. */
  total = 0;

  private owedOn(id: string): number {
    return Math.max(0, (this.charged.get(id) ?? 0) - (this.paid.get(id) ?? 0));
  }

  private change(book: Map<string, number>, id: string, amount: number): void {
    const before = this.owedOn(id);
    book.set(id, (book.get(id) ?? 0) + amount);
    this.total += this.owedOn(id) - before;
  }

  /** A payment read before its debt is kept and counted when the debt arrives. */
  pay(id: string, amount: number): void {
    this.change(this.paid, id, amount);
  }

  charge(id: string, amount: number): void {
    this.change(this.charged, id, amount);
  }
}

/**
 * Loans that enter a balance: those still owed and those repaid in full (which add 0 in the end).
 * A reversed, cancelled or written-off loan with something unpaid is owed by nobody.
 */
export function entersLoanBalance(loan: Pick<LoanRow, "storedStatus" | "balance">): boolean {
  return isLoanOwed(loan.storedStatus, loan.balance) || (loan.balance === 0 && !isReversed({ status: loan.storedStatus }));
}
