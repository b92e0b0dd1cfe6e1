// What one meeting did to the group's money, as its printed summary and the room's screen show it:
// attendance, the day's money in and out of the box by kind, the fines it raised, and the box by fund
// and by account before and after. The meeting's money is the cash book's entries of its day: besides
// the shares, savings and Jamii of the meeting table, the loans, repayments and fine payments taken at
// it are stored on their own, dated that day.
import { finePaymentTarget, meetingFines } from "./fines";
import { cashEntryId, signedAmount } from "./cashSources";
import { isReversed } from "./reading";
import type { CashbookEntry, LedgerView, MeetingRow } from "./types";

export type MoneyKind =
  | "shares"
  | "savings"
  | "jamii"
  | "repayments"
  | "finePayments"
  | "jamiiRepayments"
  | "income"
  | "loans"
  | "expenses"
  | "jamiiPayouts"
  | "shareOutPayouts";

const CAME_IN: readonly [MoneyKind, string][] = [
  ["shares", "Hisa"],
  ["savings", "Akiba"],
  ["jamii", "Michango ya Jamii"],
  ["repayments", "Marejesho ya mikopo"],
  ["finePayments", "Faini zilizolipwa"],
  ["jamiiRepayments", "Marejesho ya mikopo ya Jamii"],
  ["income", "Mapato mengine"],
];

const WENT_OUT: readonly [MoneyKind, string][] = [
  ["loans", "Mikopo iliyotolewa"],
  ["expenses", "Matumizi"],
  ["jamiiPayouts", "Misaada ya Jamii"],
  ["shareOutPayouts", "Malipo ya mgao"],
];

/** The kind of each cash book table; shares and income are told apart further by their rows. */
const TABLE_KINDS: Readonly<Record<string, MoneyKind>> = {
  share_transactions: "shares",
  jamii_contributions: "jamii",
  repayments: "repayments",
  income_transactions: "income",
  jamii_repayments: "jamiiRepayments",
  loans: "loans",
  expenses: "expenses",
  jamii_payouts: "jamiiPayouts",
  share_out_payouts: "shareOutPayouts",
};

export interface MoneyLine {
  kind: MoneyKind;
  label: string;
  /** How many entries. */
  count: number;
  amount: number;
}

export interface BoxFigures {
  /** Everything in the box. */
  total: number;
  loanFund: number;
  jamiiFund: number;
  /** Each active account, in the view's order. */
  accounts: { id: string; name: string; balance: number }[];
}

export interface MeetingSummary {
  meeting: MeetingRow;
  /** Every kind of money in, in a fixed order, those without entries at 0. */
  cameIn: MoneyLine[];
  wentOut: MoneyLine[];
  totalIn: number;
  totalOut: number;
  /** Fines the meeting raised, at the amount charged. */
  finesRaised: { count: number; amount: number };
  /** The box when the meeting's day began and when it ended. */
  boxBefore: BoxFigures;
  boxAfter: BoxFigures;
}

export type SummaryView = Pick<LedgerView, "cashbookEntries" | "cashAccounts" | "shares" | "cashTransactions" | "fines" | "meetingAttendance"> & {
  totals: Pick<LedgerView["totals"], "cashPosition" | "loanFund" | "jamiiBalance">;
};

/** Entries of the cash book whose kind its table does not tell alone: savings and fine payments. */
function refinedKinds(view: SummaryView): Map<string, MoneyKind> {
  const kinds = new Map<string, MoneyKind>();
  for (const share of view.shares) {
    if (share.kind === "savings") kinds.set(cashEntryId("share_transactions", share.id), "savings");
  }
  for (const row of view.cashTransactions) {
    if (row.kind === "income" && finePaymentTarget(row) !== null) kinds.set(cashEntryId("income_transactions", row.id), "finePayments");
  }
  return kinds;
}

/** What each fund and account gained over a set of entries. */
function movement(entries: readonly CashbookEntry[], accountIds: readonly string[]): { total: number; jamii: number; accounts: Map<string, number> } {
  const accounts = new Map<string, number>(accountIds.map((id) => [id, 0]));
  let total = 0;
  let jamii = 0;
  for (const entry of entries) {
    const signed = signedAmount(entry);
    total += signed;
    if (entry.fund === "jamii") jamii += signed;
    const account = accounts.get(entry.cashAccountId);
    if (account !== undefined) accounts.set(entry.cashAccountId, account + signed);
  }
  return { total, jamii, accounts };
}

/** The box less what the entries moved. */
function boxLess(box: BoxFigures, entries: readonly CashbookEntry[]): BoxFigures {
  const moved = movement(entries, box.accounts.map((account) => account.id));
  return {
    total: box.total - moved.total,
    loanFund: box.loanFund - (moved.total - moved.jamii),
    jamiiFund: box.jamiiFund - moved.jamii,
    accounts: box.accounts.map((account) => ({ ...account, balance: account.balance - (moved.accounts.get(account.id) ?? 0) })),
  };
}

function moneyLines(kinds: readonly [MoneyKind, string][], entries: readonly CashbookEntry[], kindOf: (entry: CashbookEntry) => MoneyKind | undefined): MoneyLine[] {
  const lines = new Map<MoneyKind, MoneyLine>(kinds.map(([kind, label]) => [kind, { kind, label, count: 0, amount: 0 }]));
  for (const entry of entries) {
    const kind = kindOf(entry);
    const line = kind ? lines.get(kind) : undefined;
    if (!line) continue;
    line.count += 1;
    line.amount += entry.amount;
  }
  return Array.from(lines.values());
}

const sumOf = (lines: readonly MoneyLine[]) => lines.reduce((sum, line) => sum + line.amount, 0);

/**
 * The meeting's summary. The box after the meeting is the box now less every entry dated after the
 * meeting's day, counted back the way an account's own book is; before it, less the day's entries
 * too. A transfer between accounts moves money within the box: it is in neither list but moves the
 * accounts' balances.
 */
export function meetingSummary(view: SummaryView, meeting: MeetingRow): MeetingSummary {
  const now: BoxFigures = {
    total: view.totals.cashPosition,
    loanFund: view.totals.loanFund,
    jamiiFund: view.totals.jamiiBalance,
    accounts: view.cashAccounts.map(({ id, name, balance }) => ({ id, name, balance })),
  };
  const later = view.cashbookEntries.filter((entry) => entry.date > meeting.date);
  const ofTheDay = view.cashbookEntries.filter((entry) => entry.date === meeting.date);
  const boxAfter = boxLess(now, later);
  const refined = refinedKinds(view);
  const kindOf = (entry: CashbookEntry) => refined.get(entry.id) ?? TABLE_KINDS[entry.sourceType];
  const cameIn = moneyLines(CAME_IN, ofTheDay, kindOf);
  const wentOut = moneyLines(WENT_OUT, ofTheDay, kindOf);
  const raised = meetingFines(view, meeting);
  return {
    meeting,
    cameIn,
    wentOut,
    totalIn: sumOf(cameIn),
    totalOut: sumOf(wentOut),
    finesRaised: { count: raised.length, amount: raised.reduce((sum, fine) => sum + fine.chargedAmount, 0) },
    boxBefore: boxLess(boxAfter, ofTheDay),
    boxAfter,
  };
}

/** Whether a meeting has a summary: one taken back has none. */
export function hasSummary(meeting: Pick<MeetingRow, "status">): boolean {
  return !isReversed(meeting);
}
