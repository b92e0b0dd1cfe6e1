// The few figures savings-group programmes judge a group by, for one cycle. Ratios are fractions
// (0.25 for a quarter); a ratio whose base is 0 is null, since it says nothing yet.
import { attendanceRate } from "./attendance";
import { averageSavingsPerActiveMember, DEPARTED_MEMBER_LABEL } from "./members";
import { isLoanOwed } from "./loans";
import { inCycle } from "./runningFigures";
import { cycleProfit } from "./shareOut";
import type { LedgerView } from "./types";

/** A loan is at risk once it is this many days past its due date. */
export const AT_RISK_AFTER_DAYS = 30;

export interface GroupHealth {
  /** Members present or late over every attendance mark of the cycle's meetings. */
  attendanceRate: number | null;
  /** The cycle's profit so far on the group's basis (below 0 for a loss) over the capital collected; a shared-out cycle's own share-out figures. */
  returnOnSavings: number | null;
  /** Balance of loans more than 30 days overdue over the whole outstanding balance. */
  portfolioAtRisk: number | null;
  /** Outstanding balance over the capital collected. */
  loanFundUse: number | null;
  /** Shares and savings of the active members per active member; 0 when nobody is active. */
  averageSavings: number;
  /** Members whose status says they have left the group. */
  membersLeft: number;
}

/** `part` over `whole`, or null when there is nothing to measure against. */
export function ratio(part: number, whole: number): number | null {
  return whole > 0 ? part / whole : null;
}

/** The ISO date `days` days before `iso`. */
export function daysBefore(iso: string, days: number): string {
  const [year, month, day] = iso.split("-").map(Number);
  return new Date(Date.UTC(year, month - 1, day - days)).toISOString().slice(0, 10);
}

/** The loans still owed, their balance and the part of it due before a given day. */
export interface LoanPortfolio {
  count: number;
  outstanding: number;
  late: number;
}

/**
 * Outstanding loans the view lists (the cycle's own and those it carries from earlier cycles), at the
 * balance the loans page shows, and the part of them whose due date is before `lateBefore`. A loan
 * without a due date counts as overdue in the model, and so as late here.
 */
export function loanPortfolio(view: Pick<LedgerView, "loans">, lateBefore: string): LoanPortfolio {
  let count = 0;
  let outstanding = 0;
  let late = 0;
  for (const loan of view.loans) {
    if (!isLoanOwed(loan.storedStatus, loan.balance)) continue;
    count += 1;
    outstanding += loan.balance;
    if (loan.dueOn < lateBefore) late += loan.balance;
  }
  return { count, outstanding, late };
}

/** Profit and capital follow the group's accounting basis and, once shared out, are the share-out's own. */
export function groupHealth(view: LedgerView, cycleId: string, today: string): GroupHealth {
  const { capital, profit: surplus } = cycleProfit(view, cycleId);
  const { outstanding, late: atRisk } = loanPortfolio(view, daysBefore(today, AT_RISK_AFTER_DAYS));
  return {
    attendanceRate: attendanceRate(view.meetings.filter((meeting) => inCycle(meeting, cycleId))),
    returnOnSavings: ratio(surplus, capital),
    portfolioAtRisk: ratio(atRisk, outstanding),
    loanFundUse: ratio(outstanding, capital),
    averageSavings: averageSavingsPerActiveMember(view.members),
    membersLeft: view.members.filter((member) => member.status === DEPARTED_MEMBER_LABEL).length,
  };
}
