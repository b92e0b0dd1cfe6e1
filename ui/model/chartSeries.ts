// The dashboard's series over one cycle: money collected per meeting day, loans over time, the cash
// position and attendance. Every point is read from the ledger view's rows and derived figures.
import { compareText, isReversed } from "./reading";
import { entersLoanBalance, inCycle, OwedTracker, type CycleChoice } from "./runningFigures";
import type { LedgerView } from "./types";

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

export interface AttendancePoint {
  date: string;
  reference: string;
  present: number;
  late: number;
  absent: number;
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

function collections(view: LedgerView, cycle: CycleChoice): CollectionPoint[] {
  const days = byDate((date): CollectionPoint => ({ date, meetings: "", shares: 0, savings: 0, runningTotal: 0 }));
  for (const meeting of view.meetings) {
    if (!inCycle(meeting, cycle) || !meeting.date) continue;
    const day = days.at(meeting.date);
    day.meetings = day.meetings ? `${day.meetings}, ${meeting.reference}` : meeting.reference;
  }
  for (const share of view.shares) {
    if (!inCycle(share, cycle) || isReversed(share) || !share.date) continue;
    const day = days.at(share.date);
    if (share.kind === "savings") day.savings += share.amount;
    else day.shares += share.amount;
  }
  const points = days.ascending();
  let total = 0;
  for (const point of points) point.runningTotal = total += point.shares + point.savings;
  return points;
}

function loans(view: LedgerView, cycle: CycleChoice): LoanPoint[] {
  const days = byDate((date): LoanPoint => ({ date, given: 0, repaid: 0, outstanding: 0 }));
  const owed = new OwedTracker();
  const changes: { date: string; apply: () => void }[] = [];
  for (const loan of view.loans) {
    if (!inCycle(loan, cycle) || !entersLoanBalance(loan) || !loan.disbursedOn) continue;
    days.at(loan.disbursedOn).given += loan.principal;
    changes.push({ date: loan.disbursedOn, apply: () => owed.charge(loan.id, loan.totalDue) });
  }
  for (const repayment of view.repayments) {
    if (!inCycle(repayment, cycle) || isReversed(repayment) || !repayment.date) continue;
    days.at(repayment.date).repaid += repayment.amount;
    changes.push({ date: repayment.date, apply: () => owed.pay(repayment.loanId, repayment.amount) });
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

function cash(view: LedgerView, cycle: CycleChoice): CashPoint[] {
  const days = byDate((date): CashPoint => ({ date, balance: 0 }));
  // The cash book lists the newest entry first: read it backwards so each day keeps its last balance.
  for (let index = view.cashbookEntries.length - 1; index >= 0; index -= 1) {
    const entry = view.cashbookEntries[index];
    if (inCycle(entry, cycle) && entry.date) days.at(entry.date).balance = entry.runningBalance;
  }
  return days.ascending();
}

function attendance(view: LedgerView, cycle: CycleChoice): AttendancePoint[] {
  return view.meetings
    .filter((meeting) => inCycle(meeting, cycle) && meeting.present + meeting.late + meeting.absent > 0)
    .map(({ date, reference, present, late, absent }) => ({ date, reference, present, late, absent }))
    .sort((a, b) => compareText(a.date, b.date));
}

export function cycleSeries(view: LedgerView, cycle: CycleChoice): CycleSeries {
  return {
    collections: collections(view, cycle),
    loans: loans(view, cycle),
    cash: cash(view, cycle),
    attendance: attendance(view, cycle),
  };
}
