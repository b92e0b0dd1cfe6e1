// The member register as the screens show it, with each member's shares and outstanding loans.
import { formatDate, formatMoneyOrDash } from "./format";
import { readText, type Payload } from "./reading";
import type { LedgerView, MemberOption, MemberRow } from "./types";

export const ACTIVE_MEMBER_LABEL = "Hai";
export const SUSPENDED_MEMBER_LABEL = "Amesimamishwa";
export const DEPARTED_MEMBER_LABEL = "Amejitoa";

export type MemberStatus = "active" | "suspended" | "left";

/** The statuses a member can be given, each with the name the register shows for it. */
export const MEMBER_STATUSES: ReadonlyArray<{ value: MemberStatus; label: string }> = [
  { value: "active", label: ACTIVE_MEMBER_LABEL },
  { value: "suspended", label: SUSPENDED_MEMBER_LABEL },
  { value: "left", label: DEPARTED_MEMBER_LABEL },
];

/** A member's sex as stored; "" when it was never given. */
export type MemberSex = "female" | "male" | "";

/** "Jinsia": the choices a member's sex can take, with their Swahili names. */
export const MEMBER_SEXES: ReadonlyArray<{ value: Exclude<MemberSex, "">; label: string }> = [
  { value: "female", label: "Mwanamke" },
  { value: "male", label: "Mwanamume" },
];

/** Anything but a known choice reads as not given. */
export function memberSex(stored: string): MemberSex {
  return stored === "female" || stored === "male" ? stored : "";
}

/** Only suspended and departed members are set apart; any other status (a missing one too) is active. */
export function memberStatus(stored: string): MemberStatus {
  return stored === "suspended" || stored === "left" ? stored : "active";
}

function memberStatusLabel(stored: string): string {
  const status = memberStatus(stored);
  return MEMBER_STATUSES.find((choice) => choice.value === status)?.label ?? ACTIVE_MEMBER_LABEL;
}

/**
 * A member who left the group takes no new shares, loans, fines or Jamii entries and is not listed
 * in the meeting table; what she still owes can be settled. Suspended members stay listed.
 */
export function canTakeNewEntries(member: Pick<MemberOption, "status">): boolean {
  return memberStatus(member.status) !== "left";
}

export const isListedInMeetings = canTakeNewEntries;

/** What marks a member in a list of people (the meeting table): her status when she is not active. */
export function memberStatusMark(member: Pick<MemberOption, "status">): string {
  return memberStatus(member.status) === "active" ? "" : memberStatusLabel(member.status);
}

/**
 * The shares and savings the active members hold, per active member; 0 when nobody is active. The money
 * of members who left or are suspended is out of the sum as they are out of the count.
 */
export function averageSavingsPerActiveMember(members: readonly Pick<MemberRow, "status" | "shareTotal">[]): number {
  let activeMembers = 0;
  let savings = 0;
  for (const member of members) {
    if (member.status !== ACTIVE_MEMBER_LABEL) continue;
    activeMembers += 1;
    savings += member.shareTotal;
  }
  return activeMembers > 0 ? savings / activeMembers : 0;
}

/** The member choices of forms that record something new. */
export function entryMemberOptions(view: Pick<LedgerView, "memberOptions">): MemberOption[] {
  return view.memberOptions.filter(canTakeNewEntries);
}

/** Member numbers are the same when they differ only in blanks or letter case. */
function numberKey(number: string): string {
  return number.replace(/\s+/g, "").toLowerCase();
}

/** Whether another member (any but `exceptId`) already has the number. An empty number is never taken. */
export function memberNumberTaken(view: Pick<LedgerView, "members">, number: string, exceptId?: string): boolean {
  const key = numberKey(number);
  return key !== "" && view.members.some((member) => member.id !== exceptId && numberKey(member.number) === key);
}

export function memberRow(
  row: Payload,
  shareTotals: ReadonlyMap<string, number>,
  outstandingLoans: ReadonlyMap<string, number>,
): MemberRow {
  const id = readText(row.id);
  const shareTotal = shareTotals.get(id) ?? 0;
  const loanBalance = outstandingLoans.get(id) ?? 0;
  return {
    id,
    number: readText(row.member_no),
    name: readText(row.full_name),
    phone: readText(row.phone) || "—",
    address: readText(row.address),
    notes: readText(row.notes),
    joined: formatDate(readText(row.joined_on)),
    shares: formatMoneyOrDash(shareTotal),
    loan: formatMoneyOrDash(loanBalance),
    status: memberStatusLabel(readText(row.status)),
    sex: readText(row.sex),
    joinedOn: readText(row.joined_on),
    shareTotal,
    loanBalance,
  };
}

export function memberOption(row: Payload): MemberOption {
  return { id: readText(row.id), number: readText(row.member_no), name: readText(row.full_name), status: readText(row.status) };
}

/** Whether a member's name, number and phone contain the search text, case ignored. */
export function memberMatches(member: MemberRow, query: string): boolean {
  const haystack = `${member.name} ${member.number} ${member.phone}`.toLowerCase();
  return haystack.includes(query.toLowerCase());
}
