// A member's statement: every money row of the member, cycle by cycle in date order, with what the
// member has put in and still owes after each one. It reads the whole history (`buildHistoryView`):
// a cycle's opening is what the cycles before it leave. Shares and savings are counted per cycle,
// since the share-out pays them back, while loans and fines stay owed until paid, whichever cycle
// takes the payment. So the closing figures of the current cycle are the member's figures on every
// other page.
import { finePaymentTarget, isFineOwed, meetingFineReason } from "./fines";
import { formatMoney, statusLabel } from "./format";
import { compareText, isReversed } from "./reading";
import { entersLoanBalance, OwedTracker } from "./runningFigures";
import { shareKindText } from "./shareRecords";
import type { CashTransactionRow, CycleInfo, FineRow, LedgerView, MemberRow } from "./types";

/** A cycle id, or null for every cycle. */
export type CycleChoice = string | null;

/** The line of what a cycle starts with from the cycles before it, and the statement's last line. */
export const CARRIED_TEXT = "Salio kutoka mizunguko iliyopita";
export const CLOSING_TEXT = "Jumla mwishoni";

export type StatementKind =
  | "shares"
  | "savings"
  | "loan"
  | "repayment"
  | "fine"
  | "fine_payment"
  | "jamii_contribution"
  | "jamii_payout"
  | "jamii_repayment"
  | "share_out";

/** What the member has put in and still owes at one point of the statement. */
export interface StatementFigures {
  sharesAndSavings: number;
  loanBalance: number;
  finesOwed: number;
}

export interface StatementLine extends StatementFigures {
  key: string;
  date: string;
  kind: StatementKind;
  description: string;
  reference: string;
  amount: number;
  /** False for a reversed entry, and for a loan or fine nobody owes: listed, struck through, not counted. */
  counted: boolean;
  /** Why a line is not counted, as the status label shows it; empty for counted lines. */
  note: string;
}

/** Sums over the counted lines of the statement. */
export interface StatementSums {
  shares: number;
  savings: number;
  /** The principal borrowed; the interest charged on it is apart. */
  loansTaken: number;
  loanInterest: number;
  repaid: number;
  finesCharged: number;
  finesPaid: number;
  jamiiContributed: number;
  jamiiReceived: number;
  jamiiRepaid: number;
  shareOutPaid: number;
}

/** The member's lines of one cycle. */
export interface StatementSection {
  /** Null only when the group has no cycle. */
  cycle: CycleInfo | null;
  /** What the cycles before leave owed when this one starts; null when nothing is carried. */
  opening: StatementFigures | null;
  lines: StatementLine[];
}

export interface MemberStatement {
  member: MemberRow;
  cycle: CycleChoice;
  /**
   * One section for the chosen cycle; over every cycle, one per cycle in which the member has a line
   * or owes something, oldest first.
   */
  sections: StatementSection[];
  closing: StatementFigures;
  sums: StatementSums;
}

/** The running books of one member: shares and savings, and what is owed per loan and per fine. */
class MemberBooks {
  sharesAndSavings = 0;
  readonly loans = new OwedTracker();
  readonly fines = new OwedTracker();

  figures(): StatementFigures {
    return { sharesAndSavings: this.sharesAndSavings, loanBalance: this.loans.total, finesOwed: this.fines.total };
  }

  /** What a new cycle starts from: its own shares and savings, and the debts still owed. */
  carried(): StatementFigures | null {
    this.sharesAndSavings = 0;
    return this.loans.total > 0 || this.fines.total > 0 ? this.figures() : null;
  }
}

/** One row of the member before the running figures are known. */
interface Entry {
  line: Omit<StatementLine, keyof StatementFigures>;
  /** The position of the row's cycle among the cycles, oldest first. */
  cycleIndex: number;
  rank: number;
  /** What the line adds to the statement's sums when it is counted. */
  sums: readonly [keyof StatementSums, number][];
  apply: (books: MemberBooks) => void;
}

/** What a model row gives a statement line. */
interface Source {
  memberId: string;
  key: string;
  date: string;
  description: string;
  reference: string;
  amount: number;
  cycleId: string;
}

type Counting = { counted: boolean; note: string };

const NO_EFFECT = () => {};

// Order of kinds on one day (a loan before its repayment, a fine before its payment), and the sum
// each kind's counted amounts go to (a loan's is split into principal and interest).
const KINDS: Readonly<Record<StatementKind, { rank: number; sum: keyof StatementSums }>> = {
  shares: { rank: 0, sum: "shares" },
  savings: { rank: 1, sum: "savings" },
  jamii_contribution: { rank: 2, sum: "jamiiContributed" },
  loan: { rank: 3, sum: "loansTaken" },
  repayment: { rank: 4, sum: "repaid" },
  fine: { rank: 5, sum: "finesCharged" },
  fine_payment: { rank: 6, sum: "finesPaid" },
  jamii_payout: { rank: 7, sum: "jamiiReceived" },
  jamii_repayment: { rank: 8, sum: "jamiiRepaid" },
  share_out: { rank: 9, sum: "shareOutPaid" },
};

const NO_SUMS: StatementSums = {
  shares: 0,
  savings: 0,
  loansTaken: 0,
  loanInterest: 0,
  repaid: 0,
  finesCharged: 0,
  finesPaid: 0,
  jamiiContributed: 0,
  jamiiReceived: 0,
  jamiiRepaid: 0,
  shareOutPaid: 0,
};

/** Counted unless reversed; a reversed row's note is its status label. */
function unlessReversed(status: string): Counting {
  return notedUnless(!isReversed({ status }), status);
}

function notedUnless(counted: boolean, status: string): Counting {
  return counted ? { counted, note: "" } : { counted, note: statusLabel(status) };
}

class Grouped<T> {
  private readonly byKey = new Map<string, T[]>();
  add(key: string, item: T): void {
    const list = this.byKey.get(key);
    if (list) list.push(item);
    else this.byKey.set(key, [item]);
  }
  of(key: string): readonly T[] {
    return this.byKey.get(key) ?? [];
  }
}

/** Fine payments grouped by the member whose fines they pay, with the fines each pays. */
function finePaymentsByMember(view: LedgerView): Grouped<{ payment: CashTransactionRow; fines: FineRow[] }> {
  const byId = new Map<string, FineRow>();
  const byReference = new Grouped<FineRow>();
  for (const fine of view.fines) {
    if (!byId.has(fine.id)) byId.set(fine.id, fine);
    byReference.add(fine.reference, fine);
  }
  const grouped = new Grouped<{ payment: CashTransactionRow; fines: FineRow[] }>();
  for (const payment of view.cashTransactions) {
    const target = payment.kind === "income" ? finePaymentTarget({ category: payment.category, fine_id: payment.fineId }) : null;
    if (!target) continue;
    const fine = target.fineId ? byId.get(target.fineId) : undefined;
    const paid = target.fineId ? (fine ? [fine] : []) : byReference.of(target.reference);
    const perMember = new Grouped<FineRow>();
    const members: string[] = [];
    for (const paidFine of paid) {
      if (perMember.of(paidFine.memberId).length === 0) members.push(paidFine.memberId);
      perMember.add(paidFine.memberId, paidFine);
    }
    for (const memberId of members) grouped.add(memberId, { payment, fines: [...perMember.of(memberId)] });
  }
  return grouped;
}

function entersFineBalance(fine: FineRow): boolean {
  return isFineOwed(fine) || fine.balance === 0;
}

/** The cycles oldest first, and where a row's cycle stands among them. */
interface CycleOrder {
  cycles: readonly CycleInfo[];
  indexOf(cycleId: string): number;
}

/** A row naming no known cycle belongs to the current one, as in the ledger view. */
function cycleOrder(view: Pick<LedgerView, "cycles" | "currentCycle">): CycleOrder {
  const cycles = [...view.cycles].reverse();
  const positions = new Map(cycles.map((cycle, index) => [cycle.id, index]));
  const current = positions.get(view.currentCycle?.id ?? "") ?? Math.max(0, cycles.length - 1);
  return { cycles, indexOf: (cycleId) => positions.get(cycleId) ?? current };
}

/** What a Jamii payout was: a loan, help for a reason, or the fund's money shared out at a closing. */
function jamiiPayoutText(payout: LedgerView["jamiiPayouts"][number]): string {
  if (payout.type === "interest_free_loan") return `Mkopo wa Jamii bila riba: ${payout.reasonName}`;
  return !payout.reasonId && payout.notes ? payout.notes : `Msaada wa Jamii: ${payout.reasonName}`;
}

/**
 * The day a fine was given: the date of the meeting that raised it (fines stored before they named their
 * meeting name it in their reason), else the day it was recorded. Its due date is a deadline, not that day.
 */
function fineDates(view: Pick<LedgerView, "meetings">): (fine: FineRow) => string {
  const byId = new Map<string, string>();
  const byReason = new Map<string, string>();
  for (const meeting of view.meetings) {
    if (!byId.has(meeting.id)) byId.set(meeting.id, meeting.date);
    const reason = meetingFineReason(meeting.reference);
    if (!byReason.has(reason)) byReason.set(reason, meeting.date);
  }
  return (fine) => byId.get(fine.meetingId) || byReason.get(fine.reason) || fine.recordedOn;
}

/** Every money row of the view, indexed by member once, so that statements of all members cost one pass. */
function memberEntries(view: LedgerView, order: CycleOrder): (memberId: string) => Entry[] {
  const entries = new Grouped<Entry>();
  const add = (
    kind: StatementKind,
    source: Source,
    counting: Counting,
    apply: (books: MemberBooks) => void = NO_EFFECT,
    sums: readonly [keyof StatementSums, number][] = [[KINDS[kind].sum, source.amount]],
  ) => {
    const { memberId, cycleId, key, date, description, reference, amount } = source;
    entries.add(memberId, {
      line: { key, date, description, reference, amount, kind, ...counting },
      cycleIndex: order.indexOf(cycleId),
      rank: KINDS[kind].rank,
      sums,
      apply: counting.counted ? apply : NO_EFFECT,
    });
  };

  for (const share of view.shares) {
    const source = { ...share, key: `share-${share.id}`, description: shareKindText(share.kind) };
    add(share.kind === "savings" ? "savings" : "shares", source, unlessReversed(share.status), (books) => (books.sharesAndSavings += share.amount));
  }
  for (const loan of view.loans) {
    const description = `Mkopo: ${formatMoney(loan.principal)} na riba ${formatMoney(loan.interestAmount)}`;
    const source = { ...loan, key: `loan-${loan.id}`, date: loan.disbursedOn, description, amount: loan.totalDue };
    const sums: [keyof StatementSums, number][] = [
      ["loansTaken", loan.principal],
      ["loanInterest", loan.interestAmount],
    ];
    add("loan", source, notedUnless(entersLoanBalance(loan), loan.storedStatus), (books) => books.loans.charge(loan.id, loan.totalDue), sums);
  }
  for (const repayment of view.repayments) {
    const source = { ...repayment, key: `repayment-${repayment.id}`, description: `Marejesho ya mkopo ${repayment.loanReference}` };
    add("repayment", source, unlessReversed(repayment.status), (books) => books.loans.pay(repayment.loanId, repayment.amount));
  }
  const givenOn = fineDates(view);
  for (const fine of view.fines) {
    const description = fine.reason ? `Faini: ${fine.fineType} (${fine.reason})` : `Faini: ${fine.fineType}`;
    const source = { ...fine, key: `fine-${fine.id}`, date: givenOn(fine), description };
    add("fine", source, notedUnless(entersFineBalance(fine), fine.status), (books) => books.fines.charge(fine.id, fine.amount));
  }
  const finePayments = finePaymentsByMember(view);
  for (const member of view.members) {
    for (const { payment, fines } of finePayments.of(member.id)) {
      const description = `Malipo ya faini ${fines.map((fine) => fine.reference).join(", ")}`;
      const source = { ...payment, memberId: member.id, key: `fine-payment-${payment.id}`, description };
      add("fine_payment", source, unlessReversed(payment.status), (books) => fines.forEach((fine) => books.fines.pay(fine.id, payment.amount)));
    }
  }
  for (const contribution of view.jamiiContributions) {
    add("jamii_contribution", { ...contribution, key: `jamii-contribution-${contribution.id}`, description: "Mchango wa Jamii" }, unlessReversed(contribution.status));
  }
  for (const payout of view.jamiiPayouts) {
    add("jamii_payout", { ...payout, key: `jamii-payout-${payout.id}`, description: jamiiPayoutText(payout) }, unlessReversed(payout.status));
  }
  for (const repayment of view.jamiiRepayments) {
    const source = { ...repayment, key: `jamii-repayment-${repayment.id}`, description: `Marejesho ya Jamii ${repayment.payoutReference}` };
    add("jamii_repayment", source, unlessReversed(repayment.status));
  }
  const shareOuts = new Map(view.shareOuts.map((shareOut) => [shareOut.id, shareOut]));
  for (const line of view.shareOutLines) {
    const shareOut = shareOuts.get(line.shareOutCycleId);
    if (!shareOut) continue;
    const description = `Mgao: jumla ${formatMoney(line.grossPayout)}, makato ${formatMoney(line.deductions)} (${statusLabel(shareOut.status)})`;
    const source = { ...shareOut, memberId: line.memberId, key: `share-out-${line.id}`, date: shareOut.createdAt.slice(0, 10), description, amount: line.finalPayout };
    add("share_out", source, unlessReversed(shareOut.status));
  }
  return (memberId) => [...entries.of(memberId)].sort(byCycleDateKind);
}

// Sorting is stable: rows of one kind on one day keep the order they were stored in.
function byCycleDateKind(a: Entry, b: Entry): number {
  return a.cycleIndex - b.cycleIndex || compareText(a.line.date, b.line.date) || a.rank - b.rank;
}

/**
 * Reads the member's rows cycle by cycle up to the chosen cycle (every cycle: to the last), keeping
 * the sections shown. `rows` are in cycle, date and kind order.
 */
function statementOf(member: MemberRow, rows: readonly Entry[], cycle: CycleChoice, order: CycleOrder): MemberStatement {
  const chosen = cycle === null ? null : order.indexOf(cycle);
  const sectionCycles: (CycleInfo | null)[] = order.cycles.length > 0 ? [...order.cycles] : [null];
  const last = chosen ?? sectionCycles.length - 1;
  const books = new MemberBooks();
  const sections: StatementSection[] = [];
  const sums = { ...NO_SUMS };
  let next = 0;
  for (let index = 0; index <= last; index += 1) {
    const shown = chosen === null || chosen === index;
    const section: StatementSection = { cycle: sectionCycles[index], opening: books.carried(), lines: [] };
    for (; next < rows.length && rows[next].cycleIndex === index; next += 1) {
      const row = rows[next];
      row.apply(books);
      if (!shown) continue;
      if (row.line.counted) for (const [sum, amount] of row.sums) sums[sum] += amount;
      section.lines.push({ ...row.line, ...books.figures() });
    }
    if (shown && (chosen !== null || section.opening || section.lines.length > 0)) sections.push(section);
  }
  return { member, cycle: chosen === null ? null : (sectionCycles[chosen]?.id ?? cycle), sections, closing: books.figures(), sums };
}

/**
 * The statement of one member over a cycle (null: every cycle; an unknown id: the current cycle);
 * null when there is no such member. `history` is the whole history's view.
 */
export function memberStatement(history: LedgerView, memberId: string, cycle: CycleChoice): MemberStatement | null {
  const member = history.members.find((row) => row.id === memberId);
  if (!member) return null;
  const order = cycleOrder(history);
  return statementOf(member, memberEntries(history, order)(member.id), cycle, order);
}

/** The statements of every member, in the register's order. */
export function allMemberStatements(history: LedgerView, cycle: CycleChoice): MemberStatement[] {
  const order = cycleOrder(history);
  const entriesOf = memberEntries(history, order);
  return history.members.map((member) => statementOf(member, entriesOf(member.id), cycle, order));
}
