// The command palette's statement entries: members whose name, number or phone match the search, and
// the printout of every member when its label does.
import { memberMatches } from "../model/members";
import type { MemberRow } from "../model/types";

export const ALL_STATEMENTS_LABEL = "Chapisha taarifa za wanachama wote";
const MEMBERS_LISTED = 5;

export interface StatementEntry {
  /** A member's id; null for every member. */
  memberId: string | null;
  label: string;
}

/** Nothing for an empty search, so that the palette opens on the page list alone. */
export function statementEntries(members: readonly MemberRow[], query: string): StatementEntry[] {
  const needle = query.trim();
  if (!needle || members.length === 0) return [];
  const entries: StatementEntry[] = members
    .filter((member) => memberMatches(member, needle))
    .slice(0, MEMBERS_LISTED)
    .map((member) => ({ memberId: member.id, label: `Taarifa ya mwanachama: ${member.name}` }));
  if (ALL_STATEMENTS_LABEL.toLowerCase().includes(needle.toLowerCase())) entries.push({ memberId: null, label: ALL_STATEMENTS_LABEL });
  return entries;
}
