// Names and references of linked rows, indexed once by id so that no row scans another table.
import { readText, type Payload } from "./reading";
import { indexBy, type LedgerTables } from "./tables";

export const UNKNOWN_MEMBER = "Mwanachama";
export const NO_REFERENCE = "—";

export interface LedgerLookups {
  memberNames: ReadonlyMap<string, string>;
  meetingReferences: ReadonlyMap<string, string>;
  reasonNames: ReadonlyMap<string, string>;
  loanReferences: ReadonlyMap<string, string>;
  activeAccountNames: ReadonlyMap<string, string>;
}

/** id → text of one field; the first row with an id wins. */
function textById(rows: readonly Payload[], field: string): Map<string, string> {
  const values = new Map<string, string>();
  for (const [id, row] of indexBy(rows, "id")) values.set(id, readText(row[field]));
  return values;
}

export function buildLookups(tables: LedgerTables, activeAccounts: readonly Payload[]): LedgerLookups {
  return {
    memberNames: textById(tables.members, "full_name"),
    meetingReferences: textById(tables.meetings, "reference"),
    reasonNames: textById(tables.jamii_payout_reasons, "name"),
    loanReferences: textById(tables.loans, "reference"),
    activeAccountNames: textById(activeAccounts, "name"),
  };
}

/** The member's stored name, or "Mwanachama" when no member has that id. */
export function memberNameOf(lookups: LedgerLookups, memberId: string): string {
  return lookups.memberNames.get(memberId) ?? UNKNOWN_MEMBER;
}

/** What a member's record shows first: its id, cycle, reference and the member with their name. */
export interface MemberRecordHeader {
  id: string;
  cycleId: string;
  reference: string;
  memberId: string;
  memberName: string;
}

export function memberRecordHeader(row: Payload, lookups: LedgerLookups): MemberRecordHeader {
  const memberId = readText(row.member_id);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    memberId,
    memberName: memberNameOf(lookups, memberId),
  };
}

/** The linked row's reference, or "—" when it is missing or empty. */
export function referenceOf(references: ReadonlyMap<string, string>, id: string): string {
  return references.get(id) || NO_REFERENCE;
}
