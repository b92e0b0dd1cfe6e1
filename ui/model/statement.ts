// A member's statement: every money row of the member in date order, with what the member has put in
// and still owes after each one. Figures come from the ledger view's rows and derived amounts, so the
// closing figures are the member's figures on every other page.
import { finePaymentTarget, isFineOwed } from "./fines";
import { formatMoney, statusLabel } from "./format";
import { compareText, isReversed } from "./reading";
import { entersLoanBalance, inCycle, OwedTracker, type CycleChoice } from "./runningFigures";
import { shareKindText } from "./shareRecords";
import type { CashTransactionRow, FineRow, LedgerView, MemberRow } from "./types";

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
  loansTaken: number;
  repaid: number;
  finesCharged: number;
  finesPaid: number;
  jamiiContributed: number;
  jamiiReceived: number;
  jamiiRepaid: number;
  shareOutPaid: number;
}

export interface MemberStatement {
  member: MemberRow;
  cycle: CycleChoice;
  /** What the member's rows of other cycles leave before the first line; null when nothing is carried. */
  opening: StatementFigures | null;
  lines: StatementLine[];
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
}

/** One row of the member before the running figures are known. */
interface Entry {
  line: Omit<StatementLine, keyof StatementFigures>;
  cycleId: string;
  rank: number;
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
// each kind's counted amounts go to.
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

/** Every money row of the view, indexed by member once, so that statements of all members cost one pass. */
function memberEntries(view: LedgerView): (memberId: string) => Entry[] {
  const entries = new Grouped<Entry>();
  const add = (kind: StatementKind, source: Source, counting: Counting, apply: (books: MemberBooks) => void = NO_EFFECT) => {
    const { memberId, cycleId, key, date, description, reference, amount } = source;
    entries.add(memberId, {
      line: { key, date, description, reference, amount, kind, ...counting },
      cycleId,
      rank: KINDS[kind].rank,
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
    add("loan", source, notedUnless(entersLoanBalance(loan), loan.storedStatus), (books) => books.loans.charge(loan.id, loan.totalDue));
  }
  for (const repayment of view.repayments) {
    const source = { ...repayment, key: `repayment-${repayment.id}`, description: `Marejesho ya mkopo ${repayment.loanReference}` };
    add("repayment", source, unlessReversed(repayment.status), (books) => books.loans.pay(repayment.loanId, repayment.amount));
  }
  for (const fine of view.fines) {
    const description = fine.reason ? `Faini: ${fine.fineType} (${fine.reason})` : `Faini: ${fine.fineType}`;
    const source = { ...fine, key: `fine-${fine.id}`, date: fine.dueOn, description };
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
    const what = payout.type === "interest_free_loan" ? "Mkopo wa Jamii bila riba" : "Msaada wa Jamii";
    add("jamii_payout", { ...payout, key: `jamii-payout-${payout.id}`, description: `${what}: ${payout.reasonName}` }, unlessReversed(payout.status));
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
  return (memberId) => [...entries.of(memberId)].sort(byDateThenKind);
}

// Sorting is stable: rows of one kind on one day keep the order they were stored in.
function byDateThenKind(a: Entry, b: Entry): number {
  return compareText(a.line.date, b.line.date) || a.rank - b.rank;
}

function statementOf(member: MemberRow, rows: Entry[], cycle: CycleChoice): MemberStatement {
  const books = new MemberBooks();
  let carried = false;
  for (const row of rows) {
    if (inCycle(row, cycle)) continue;
    row.apply(books);
    carried ||= row.line.counted;
  }
  const opening = carried ? books.figures() : null;
  const sums = { ...NO_SUMS };
  const lines: StatementLine[] = [];
  for (const row of rows) {
    if (!inCycle(row, cycle)) continue;
    row.apply(books);
    if (row.line.counted) sums[KINDS[row.line.kind].sum] += row.line.amount;
    lines.push({ ...row.line, ...books.figures() });
  }
  return { member, cycle, opening, lines, closing: books.figures(), sums };
}

/** The statement of one member over a cycle (null: every cycle); null when there is no such member. */
export function memberStatement(view: LedgerView, memberId: string, cycle: CycleChoice): MemberStatement | null {
  const member = view.members.find((row) => row.id === memberId);
  return member ? statementOf(member, memberEntries(view)(member.id), cycle) : null;
}

/** The statements of every member, in the register's order. */
export function allMemberStatements(view: LedgerView, cycle: CycleChoice): MemberStatement[] {
  const entriesOf = memberEntries(view);
  return view.members.map((member) => statementOf(member, entriesOf(member.id), cycle));
}
