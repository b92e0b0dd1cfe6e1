// What the command palette finds besides pages: members by name or number, and recorded entries by
// reference. Each hit names the page that lists it and the key of its row there.
import { shareKindText } from "../model/shareRecords";
import type { LedgerView } from "../model/types";
import { memberMatches } from "../model/members";
import type { PageKey } from "../foundation/pageProps";

export interface SearchHit {
  page: PageKey;
  /** The row's key in the page's list. */
  rowKey: string;
  label: string;
}

const MEMBERS_FOUND = 5;
const ENTRIES_FOUND = 8;

/** Members whose name, number or phone hold the search text; nothing for an empty search. */
export function memberHits(view: Pick<LedgerView, "members">, query: string): SearchHit[] {
  const needle = query.trim();
  if (!needle) return [];
  return view.members
    .filter((member) => memberMatches(member, needle))
    .slice(0, MEMBERS_FOUND)
    .map((member) => ({ page: "wanachama", rowKey: member.id, label: `${member.name} · ${member.number}` }));
}

interface Entry {
  page: PageKey;
  rowKey: string;
  reference: string;
  /** What the entry is, and whose. */
  what: string;
  who: string;
}

interface Referenced {
  id: string;
  reference: string;
  memberName?: string;
}

/** The rows of one page's list: what they are, whose (their member by default) and their key there. */
function listed<Row extends Referenced>(
  page: PageKey,
  rows: readonly Row[],
  what: (row: Row) => string,
  who: (row: Row) => string = (row) => row.memberName ?? "",
  rowKey: (row: Row) => string = (row) => row.id,
): Entry[] {
  return rows.map((row) => ({ page, rowKey: rowKey(row), reference: row.reference, what: what(row), who: who(row) }));
}

/** Every entry that carries a reference, in the page order of the navigation. */
function entries(view: LedgerView): Entry[] {
  return [
    ...listed("mikutano", view.meetings, () => "Mkutano"),
    ...listed("hisa", view.shares, (row) => shareKindText(row.kind)),
    ...listed("jamii", view.jamiiContributions, () => "Mchango wa Jamii"),
    ...listed("jamii", view.jamiiPayouts, () => "Msaada wa Jamii", (row) => row.beneficiaryName),
    ...listed("jamii", view.jamiiRepayments, () => "Marejesho ya Jamii"),
    ...listed("mikopo", view.loanApplications, () => "Ombi la mkopo"),
    ...listed("mikopo", view.loans, () => "Mkopo"),
    ...listed("marejesho", view.repayments, () => "Marejesho"),
    ...listed("faini", view.fines, () => "Faini"),
    ...listed(
      "fedha",
      view.cashTransactions,
      (row) => (row.kind === "expense" ? "Matumizi" : "Mapato"),
      () => "",
      (row) => `${row.kind}-${row.id}`,
    ),
    ...listed("fedha", view.reconciliations, () => "Hakikisho la fedha"),
    ...listed("mgao", view.shareOuts, () => "Mgao"),
  ];
}

/** Entries whose reference holds the search text, case ignored; nothing for an empty search. */
export function entryHits(view: LedgerView, query: string): SearchHit[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [];
  return entries(view)
    .filter((entry) => entry.reference.toLowerCase().includes(needle))
    .slice(0, ENTRIES_FOUND)
    .map((entry) => ({
      page: entry.page,
      rowKey: entry.rowKey,
      label: [entry.reference, entry.what, entry.who].filter(Boolean).join(" · "),
    }));
}
