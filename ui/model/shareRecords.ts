// Shares and savings bought by members, and the stored share-out records of each cycle.
import { memberNameOf, type LedgerLookups } from "./lookups";
import { readNumber, readPayload, readText, sumAmountsBy, type Payload } from "./reading";
import type { ShareOutLineRow, ShareOutRow, ShareRow } from "./types";

/** Shares and savings that are not reversed, all cycles, summed per member id. */
export function shareTotalsByMember(shareRows: readonly Payload[]): Map<string, number> {
  return sumAmountsBy(shareRows, (row) => readText(row.member_id));
}

/** "Akiba" for savings, "Hisa" for shares. */
export function shareKindText(kind: string): string {
  return kind === "savings" ? "Akiba" : "Hisa";
}

export function shareRow(row: Payload, lookups: LedgerLookups): ShareRow {
  const memberId = readText(row.member_id);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    meetingId: readText(row.meeting_id),
    reference: readText(row.reference),
    memberId,
    memberName: memberNameOf(lookups, memberId),
    kind: readText(row.kind),
    amount: readNumber(row.amount),
    shareCount: readNumber(row.share_count),
    date: readText(row.transaction_date),
    status: readText(row.status),
  };
}

export function shareOutRow(row: Payload): ShareOutRow {
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    distributableSurplus: readNumber(row.distributable_surplus),
    eligibleShares: readNumber(row.eligible_shares),
    valuePerShare: readNumber(row.value_per_share),
    shortfall: readNumber(row.shortfall),
    status: readText(row.status),
    createdAt: readText(row.snapshot_at) || readText(row.created_at),
  };
}

export function shareOutLineRow(row: Payload, lookups: LedgerLookups): ShareOutLineRow {
  const memberId = readText(row.member_id);
  const details = readPayload(row.calculation_details);
  return {
    id: readText(row.id),
    shareOutCycleId: readText(row.share_out_cycle_id),
    memberId,
    memberName: memberNameOf(lookups, memberId),
    eligibleShares: readNumber(row.eligible_shares),
    memberCapital: readNumber(details.member_capital),
    surplusShare: readNumber(details.surplus_share),
    grossPayout: readNumber(row.gross_payout),
    deductions: readNumber(row.deductions),
    finalPayout: readNumber(row.final_payout),
    stillOwed: readNumber(details.still_owed),
  };
}
