// The cash counts: each stored count as a row, the latest one that stands, whether the books are still
// where it found them, and the words that tell its outcome.
import { formatMoney } from "./format";
import { UNKNOWN_ACCOUNT } from "./cashSources";
import { isReversed, readNumber, readText, type Payload } from "./reading";
import type { ReconciliationRow } from "./types";

/** A count stored without an account was made against everything in the box. */
const WHOLE_BOX = "Jumla sandukuni";

export function reconciliationRow(row: Payload, accountNames: ReadonlyMap<string, string>): ReconciliationRow {
  const cashAccountId = readText(row.cash_account_id);
  const systemBalance = readNumber(row.system_balance);
  const countedBalance = readNumber(row.counted_balance);
  return {
    id: readText(row.id),
    reference: readText(row.reference),
    cashAccountId,
    cashAccountName: cashAccountId ? (accountNames.get(cashAccountId) ?? UNKNOWN_ACCOUNT) : WHOLE_BOX,
    date: readText(row.reconciled_on),
    systemBalance,
    countedBalance,
    variance: readNumber(row.variance) || countedBalance - systemBalance,
    reason: readText(row.reason),
    status: readText(row.status),
  };
}

/** The most recent count that stands: the latest date, and of one date the one stored last. */
export function latestCount(counts: readonly ReconciliationRow[]): ReconciliationRow | null {
  let latest: ReconciliationRow | null = null;
  for (const count of counts) {
    if (!isReversed(count) && (!latest || count.date >= latest.date)) latest = count;
  }
  return latest;
}

/**
 * Whether the books are where the count left them: the counted account's balance now (the whole box
 * for a count made without an account) equals the balance the count was made against. Any entry
 * since moves it, and the count then no longer vouches for the books.
 */
export function countStillMatches(
  count: Pick<ReconciliationRow, "cashAccountId" | "systemBalance">,
  books: { totals: { cashPosition: number }; cashAccounts: readonly { id: string; balance: number }[] },
): boolean {
  const balance = count.cashAccountId
    ? books.cashAccounts.find((account) => account.id === count.cashAccountId)?.balance
    : books.totals.cashPosition;
  return balance === count.systemBalance;
}

export const BOOKS_MOVED_TEXT = "Vitabu vimebadilika tangu hesabu ya mwisho";

/** "Verified" only when the counted money equals the books; otherwise the difference in shillings. */
export function countOutcomeText(variance: number): string {
  if (variance === 0) return "Fedha zimehakikiwa: hakuna tofauti";
  return `Fedha zimehesabiwa: tofauti ${formatMoney(Math.abs(variance))} ${variance < 0 ? "(pungufu)" : "(ziada)"}`;
}
