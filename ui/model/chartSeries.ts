// The dashboard's series over the cycle a view shows: money collected per meeting day, loans over
// time, the cash position and attendance. Every point is read from the ledger view's rows and derived
// figures; a view holds one cycle's rows, so every series is that cycle's.
import { attendancePoints, countsAttendance, type AttendancePoint } from "./attendance";
import { compareText, isReversed } from "./reading";
import { entersLoanBalance, OwedTracker } from "./runningFigures";
import type { LedgerView, LoanRow } from "./types";

export interface CollectionPoint {
  date: string;
  /** References of the meetings held that day, joined; empty when none was. */
  meetings: string;
  shares: number;
  savings: number;
  /** Shares and savings collected up to and including this day. */
  runningTotal: number;
}

export interface LoanPoint {
  date: string;
  given: number;
  repaid: number;
  /** Still owed at the end of the day. */
  outstanding: number;
}

export interface CashPoint {
  date: string;
  /** The cash book's running balance after the day's last entry. */
  balance: number;
}

export interface CycleSeries {
  collections: CollectionPoint[];
  loans: LoanPoint[];
  cash: CashPoint[];
  attendance: AttendancePoint[];
}

/** One entry per date, dates ascending; `blank` makes the entry for a date first seen. */
function byDate<T>(blank: (date: string) => T) {
  const days = new Map<string, T>();
  return {
    at(date: string): T {
      let day = days.get(date);
      if (!day) days.set(date, (day = blank(date)));
      return day;
    },
    ascending(): T[] {
      return [...days.keys()].sort().map((date) => days.get(date)!);
    },
  };
}

function collections(view: LedgerView): CollectionPoint[] {
  const days = byDate((date): CollectionPoint => ({ date, meetings: "", shares: 0, savings: 0, runningTotal: 0 }));
  for (const meeting of view.meetings) {
    if (!meeting.date || !countsAttendance(meeting)) continue;
    const day = days.at(meeting.date);
    day.meetings = day.meetings ? `${day.meetings}, ${meeting.reference}` : meeting.reference;
  }
  for (const share of view.shares) {
    if (isReversed(share) || !share.date) continue;
    const day = days.at(share.date);
    if (share.kind === "savings") day.savings += share.amount;
    else day.shares += share.amount;
  }
  const points = days.ascending();
  let total = 0;
  for (const point of points) point.runningTotal = total += point.shares + point.savings;
  return points;
}

/** A loan of an earlier cycle that the view lists because it is still owed, or was paid in the cycle. */
function carriedIn(view: LedgerView): (loan: LoanRow) => boolean {
  const viewedId = view.cycle?.id ?? "";
  const known = new Set(view.cycles.map((cycle) => cycle.id));
  return (loan) => loan.cycleId !== viewedId && known.has(loan.cycleId);
}

/**
 * Loans given and repaid per day, and what is owed at the end of each day. What an earlier cycle
 * left owed is owed from the start: its charge less what was repaid outside this cycle's rows.
 */
function loans(view: LedgerView): LoanPoint[] {
  const days = byDate((date): LoanPoint => ({ date, given: 0, repaid: 0, outstanding: 0 }));
  const owed = new OwedTracker();
  const isCarried = carriedIn(view);
  const repaidHere = new Map<string, number>();
  const changes: { date: string; apply: () => void }[] = [];
  for (const repayment of view.repayments) {
    if (isReversed(repayment) || !repayment.date) continue;
    repaidHere.set(repayment.loanId, (repaidHere.get(repayment.loanId) ?? 0) + repayment.amount);
    days.at(repayment.date).repaid += repayment.amount;
    changes.push({ date: repayment.date, apply: () => owed.pay(repayment.loanId, repayment.amount) });
  }
  for (const loan of view.loans) {
    if (!entersLoanBalance(loan)) continue;
    if (isCarried(loan)) {
      owed.charge(loan.id, loan.totalDue);
      owed.pay(loan.id, loan.amountRepaid - (repaidHere.get(loan.id) ?? 0));
    } else if (loan.disbursedOn) {
      days.at(loan.disbursedOn).given += loan.principal;
      changes.push({ date: loan.disbursedOn, apply: () => owed.charge(loan.id, loan.totalDue) });
    }
  }
  changes.sort((a, b) => compareText(a.date, b.date));
  let next = 0;
  const points = days.ascending();
  for (const point of points) {
    while (next < changes.length && changes[next].date <= point.date) changes[next++].apply();
    point.outstanding = owed.total;
  }
  return points;
}

function cash(view: LedgerView): CashPoint[] {
  const days = byDate((date): CashPoint => ({ date, balance: 0 }));
  // The cash book lists the newest entry first: read it backwards so each day keeps its last balance.
  for (let index = view.cashbookEntries.length - 1; index >= 0; index -= 1) {
    const entry = view.cashbookEntries[index];
    if (entry.date) days.at(entry.date).balance = entry.runningBalance;
  }
  return days.ascending();
}

/** The series of the cycle the view shows. */
export function cycleSeries(view: LedgerView): CycleSeries {
  return {
    collections: collections(view),
    loans: loans(view),
    cash: cash(view),
    attendance: attendancePoints(view.meetings),
  };
}
