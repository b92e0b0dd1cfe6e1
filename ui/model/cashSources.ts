// Where the cash book's movements come from: for each table that moves money in or out of the box, its
// date and amount fields, its direction, the fund it belongs to, its account and how it is described.
// The cash book and the cycle openings both read the box's movements through this one table of rules.
import type { LedgerLookups } from "./lookups";
import { isReversed, readNumber, readText, type Payload } from "./reading";
import type { LedgerTables, TableName } from "./tables";
import type { CashbookEntry, CashFund } from "./types";

const NO_ACCOUNT = "Bila akaunti";
export const UNKNOWN_ACCOUNT = "Akaunti ya fedha";

interface CashbookSource {
  table: TableName;
  idPrefix: string;
  dateField: string;
  amountField: string;
  direction: "in" | "out";
  fund: CashFund;
  /** `accountNames` holds every cash account, switched off or not. */
  describe: (row: Payload, accountNames: ReadonlyMap<string, string>) => string;
  /** The member's id field; the Jamii payout may name a beneficiary who is not a member. */
  memberField: string;
  /** The account the money moves in; `cash_account_id` when not named. */
  accountField?: string;
  /** Rows of the table that moved no cash. */
  movedNoCash?: (row: Payload) => boolean;
}

const describeCashRow = (row: Payload) => readText(row.description) || readText(row.category);

/**
 * A debt settled inside the share-out: the member received that much less, so no cash moved. Such
 * repayments and fine payments count for the debt and as income, never in the box.
 */
export function isShareOutDeduction(row: Payload): boolean {
  return readText(row.share_out_cycle_id) !== "";
}

const TRANSFER = "Uhamisho wa fedha";
const JAMII_PAYOUT_TEXTS: Readonly<Record<string, string>> = {
  interest_free_loan: "Mkopo wa Jamii bila riba",
  cycle_share: "Mgawanyo wa Jamii",
};

function describeTransfer(row: Payload, accountNames: ReadonlyMap<string, string>, way: "kwenda" | "kutoka", field: string): string {
  const account = accountNames.get(readText(row[field])) || UNKNOWN_ACCOUNT;
  const notes = readText(row.notes);
  return `${TRANSFER} ${way} ${account}${notes ? ` · ${notes}` : ""}`;
}

// Order matters: entries equal in date and creation time keep this order of tables.
const CASHBOOK_SOURCES: readonly CashbookSource[] = [
  {
    table: "share_transactions",
    idPrefix: "share-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: (row) => (row.kind === "savings" ? "Akiba ya mwanachama" : "Hisa za mwanachama"),
    memberField: "member_id",
  },
  {
    table: "loans",
    idPrefix: "loan-",
    dateField: "disbursed_on",
    amountField: "principal",
    direction: "out",
    fund: "loan",
    describe: () => "Mkopo umetolewa kwa mwanachama",
    memberField: "member_id",
  },
  {
    table: "repayments",
    idPrefix: "repayment-",
    dateField: "payment_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: () => "Marejesho ya mkopo",
    memberField: "member_id",
    movedNoCash: isShareOutDeduction,
  },
  {
    table: "income_transactions",
    idPrefix: "income-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: describeCashRow,
    memberField: "member_id",
    movedNoCash: isShareOutDeduction,
  },
  {
    table: "expenses",
    idPrefix: "expense-",
    dateField: "transaction_date",
    amountField: "amount",
    direction: "out",
    fund: "loan",
    describe: describeCashRow,
    memberField: "member_id",
  },
  {
    table: "jamii_contributions",
    idPrefix: "jamii-contribution-",
    dateField: "contribution_date",
    amountField: "amount",
    direction: "in",
    fund: "jamii",
    describe: () => "Mchango wa Jamii",
    memberField: "member_id",
  },
  {
    table: "jamii_payouts",
    idPrefix: "jamii-payout-",
    dateField: "payout_date",
    amountField: "amount",
    direction: "out",
    fund: "jamii",
    describe: (row) => JAMII_PAYOUT_TEXTS[readText(row.payout_type)] ?? "Msaada wa Jamii",
    memberField: "beneficiary_member_id",
  },
  {
    table: "jamii_repayments",
    idPrefix: "jamii-repayment-",
    dateField: "payment_date",
    amountField: "amount",
    direction: "in",
    fund: "jamii",
    describe: () => "Marejesho ya mkopo wa Jamii",
    memberField: "member_id",
  },
  {
    table: "share_out_payouts",
    idPrefix: "share-out-payout-",
    dateField: "payout_date",
    amountField: "amount",
    direction: "out",
    fund: "loan",
    describe: () => "Malipo ya mgao",
    memberField: "member_id",
  },
  // A transfer is two entries that cancel out in the box: out of one account and into the other.
  {
    table: "cash_transfers",
    idPrefix: "transfer-out-",
    dateField: "transfer_date",
    amountField: "amount",
    direction: "out",
    fund: "loan",
    describe: (row, names) => describeTransfer(row, names, "kwenda", "to_account_id"),
    memberField: "member_id",
    accountField: "from_account_id",
  },
  {
    table: "cash_transfers",
    idPrefix: "transfer-in-",
    dateField: "transfer_date",
    amountField: "amount",
    direction: "in",
    fund: "loan",
    describe: (row, names) => describeTransfer(row, names, "kutoka", "from_account_id"),
    memberField: "member_id",
    accountField: "to_account_id",
  },
];

/** The lists the cash book reads its movements from, in its order of tables. */
export function cashSourceTables(tables: LedgerTables): readonly (readonly Payload[])[] {
  return CASHBOOK_SOURCES.map((source) => tables[source.table]);
}

/** The id the cash book gives the entry of a table's row (for a transfer, its side leaving an account). */
export function cashEntryId(table: TableName, rowId: string): string {
  const source = CASHBOOK_SOURCES.find((candidate) => candidate.table === table);
  return `${source?.idPrefix ?? ""}${rowId}`;
}

/** Whether a row of the source moved money: not reversed, and not settled without cash. */
function movedCash(source: CashbookSource, row: Payload): boolean {
  return !isReversed(row) && !source.movedNoCash?.(row);
}

function accountOf(source: CashbookSource, row: Payload): string {
  return readText(row[source.accountField ?? "cash_account_id"]);
}

/** Every movement of the box over the tables given: its cycle, signed amount, fund and account. */
export function forEachCashMovement(
  tables: LedgerTables,
  cycleOf: (row: Payload) => string,
  visit: (cycleId: string, signedAmount: number, jamii: boolean, accountId: string) => void,
): void {
  for (const source of CASHBOOK_SOURCES) {
    const sign = source.direction === "in" ? 1 : -1;
    const jamii = source.fund === "jamii";
    for (const row of tables[source.table]) {
      if (movedCash(source, row)) visit(cycleOf(row), sign * readNumber(row[source.amountField]), jamii, accountOf(source, row));
    }
  }
}

/** The names a cash book entry shows; `accountNames` holds every cash account, switched off or not. */
export type CashEntryLookups = Pick<LedgerLookups, "activeAccountNames" | "memberNames"> & { accountNames: ReadonlyMap<string, string> };

/** The member's name, or for a Jamii payout to someone outside the group the name it was written to. */
function memberNameOf(source: CashbookSource, row: Payload, memberNames: ReadonlyMap<string, string>): string {
  return memberNames.get(readText(row[source.memberField])) || readText(row.beneficiary_name);
}

function cashbookEntry(source: CashbookSource, row: Payload, lookups: CashEntryLookups): CashbookEntry {
  const cashAccountId = accountOf(source, row);
  return {
    id: source.idPrefix + readText(row.id),
    cycleId: readText(row.cycle_id),
    cashAccountId,
    cashAccountName: lookups.activeAccountNames.get(cashAccountId) ?? NO_ACCOUNT,
    reference: readText(row.reference),
    date: readText(row[source.dateField]),
    description: source.describe(row, lookups.accountNames),
    direction: source.direction,
    amount: readNumber(row[source.amountField]),
    runningBalance: 0,
    fund: source.fund,
    memberName: memberNameOf(source, row, lookups.memberNames),
    sourceType: source.table,
  };
}

/** The entry of a row of the `source`-th list of `cashSourceTables`, or null when the row moved no cash. */
export function cashEntryOf(source: number, row: Payload, lookups: CashEntryLookups): CashbookEntry | null {
  const rules = CASHBOOK_SOURCES[source];
  return movedCash(rules, row) ? cashbookEntry(rules, row, lookups) : null;
}

/** What the entry adds to the box: its amount, less for money out. */
export function signedAmount(entry: Pick<CashbookEntry, "direction" | "amount">): number {
  return entry.direction === "in" ? entry.amount : -entry.amount;
}
