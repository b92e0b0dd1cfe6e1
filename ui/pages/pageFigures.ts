// Small figures and texts the pages derive from the model for display.
import { formatMoney } from "../model/format";
import { openJamiiLoans } from "../model/jamii";
import type {
  CashbookEntry,
  LedgerCounts,
  LedgerView,
  MeetingRow,
  MemberRow,
  ShareOutLineRow,
  ShareOutRow,
} from "../model/types";

/** Applications that no loan points to yet. */
export { undisbursedApplications as pendingApplications } from "../model/loans";

/** Interest-free social-fund loans with something still owed. */
export function openJamiiLoanCount(view: LedgerView): number {
  return openJamiiLoans(view).length;
}

/** Every money record the group has stored (outstanding loans only). */
export function groupTransactionCount(counts: LedgerCounts): number {
  return (
    counts.shares +
    counts.loans +
    counts.repayments +
    counts.fines +
    counts.income +
    counts.expenses +
    counts.jamiiContributions +
    counts.jamiiPayouts +
    counts.jamiiRepayments
  );
}

/** Late members attended; excused ones are counted apart, neither attending nor missing. */
export function attendanceSummary(meeting: MeetingRow): string {
  const excused = meeting.excused > 0 ? ` · ${meeting.excused} ruhusa` : "";
  return `${meeting.present + meeting.late} walihudhuria${excused} · ${meeting.absent} hawakufika`;
}

/** Whether a member's name, number and phone contain the search text, case ignored. */
export function memberMatches(member: MemberRow, query: string): boolean {
  const haystack = `${member.name} ${member.number} ${member.phone}`.toLowerCase();
  return haystack.includes(query.toLowerCase());
}

export { shareKindText } from "../model/shareRecords";

/** The share-outs of the current cycle (with no cycle, those stored without one). */
export function currentShareOuts(view: LedgerView): ShareOutRow[] {
  const cycleId = view.cycle?.id ?? "";
  return view.shareOuts.filter((shareOut) => shareOut.cycleId === cycleId);
}

export function linesOfShareOuts(view: LedgerView, shareOuts: ShareOutRow[]): ShareOutLineRow[] {
  const ids = new Set(shareOuts.map((shareOut) => shareOut.id));
  return view.shareOutLines.filter((line) => ids.has(line.shareOutCycleId));
}

export function cashDirectionText(entry: CashbookEntry): string {
  return entry.direction === "in" ? "Imeingia" : "Imetoka";
}

/** "+TZS 1,500" for money in, "−TZS 1,500" (a real minus sign) for money out. */
export function signedCashAmount(entry: CashbookEntry): string {
  return `${entry.direction === "in" ? "+" : "\u2212"}${formatMoney(entry.amount)}`;
}

/** "share_transactions" reads "share transactions". */
export function sourceTypeText(sourceType: string): string {
  return sourceType.replaceAll("_", " ");
}
