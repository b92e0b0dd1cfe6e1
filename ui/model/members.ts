// The member register as the screens show it, with each member's shares and outstanding loans.
import { formatDate, formatMoneyOrDash } from "./format";
import { readText, type Payload } from "./reading";
import type { MemberOption, MemberRow } from "./types";

export const ACTIVE_MEMBER_LABEL = "Hai";

/** Only suspended and departed members are set apart; any other status (a missing one too) is active. */
function memberStatusLabel(status: string): string {
  if (status === "suspended") return "Imesimamishwa";
  if (status === "left") return "Ameondoka";
  return ACTIVE_MEMBER_LABEL;
}

export function memberRow(
  row: Payload,
  shareTotals: ReadonlyMap<string, number>,
  outstandingLoans: ReadonlyMap<string, number>,
): MemberRow {
  const id = readText(row.id);
  return {
    id,
    number: readText(row.member_no),
    name: readText(row.full_name),
    phone: readText(row.phone) || "—",
    address: readText(row.address),
    notes: readText(row.notes),
    joined: formatDate(readText(row.joined_on)),
    shares: formatMoneyOrDash(shareTotals.get(id) ?? 0),
    loan: formatMoneyOrDash(outstandingLoans.get(id) ?? 0),
    status: memberStatusLabel(readText(row.status)),
  };
}

export function memberOption(row: Payload): MemberOption {
  return { id: readText(row.id), number: readText(row.member_no), name: readText(row.full_name) };
}
