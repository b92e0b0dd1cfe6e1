// The social fund (Jamii): contributions, payouts (grants or interest-free loans) and their repayments.
import { memberRecordHeader, NO_REFERENCE, referenceOf, type LedgerLookups } from "./lookups";
import { canTakeNewEntries } from "./members";
import { splitByLargestRemainder, sumShillings } from "./money";
import { isReversed, readNumber, readText, sumAmountsBy, type Payload } from "./reading";
import { byMemberNumber } from "./shareOut";
import type { JamiiContributionRow, JamiiPayoutRow, JamiiRepaymentRow, LedgerView } from "./types";

const UNKNOWN_BENEFICIARY = "Mnufaika";
const UNKNOWN_REASON = "Msaada wa jamii";

/** Repayments that are not reversed, summed per payout id. */
export function jamiiRepaidByPayout(repayments: readonly Payload[]): Map<string, number> {
  return sumAmountsBy(repayments, (repayment) => readText(repayment.payout_id));
}

export function isInterestFreeLoan(payout: Payload): boolean {
  return payout.payout_type === "interest_free_loan";
}

/** An interest-free loan of the fund with something still owed: the only payouts that take repayments. */
export function isOpenJamiiLoan(payout: Pick<JamiiPayoutRow, "type" | "balance">): boolean {
  return payout.type === "interest_free_loan" && payout.balance > 0;
}

export function openJamiiLoans(view: Pick<LedgerView, "jamiiPayouts">): JamiiPayoutRow[] {
  return view.jamiiPayouts.filter(isOpenJamiiLoan);
}

/** What is still owed on an interest-free loan (0 for a grant or a reversed payout). */
export function jamiiLoanBalance(payout: Payload, repaidByPayout: ReadonlyMap<string, number>): number {
  if (!isInterestFreeLoan(payout) || isReversed(payout)) return 0;
  return Math.max(0, readNumber(payout.amount) - (repaidByPayout.get(readText(payout.id)) ?? 0));
}

export function jamiiContributionRow(row: Payload, lookups: LedgerLookups): JamiiContributionRow {
  return {
    ...memberRecordHeader(row, lookups),
    meetingId: readText(row.meeting_id),
    meetingReference: referenceOf(lookups.meetingReferences, readText(row.meeting_id)),
    date: readText(row.contribution_date),
    amount: readNumber(row.amount),
    status: readText(row.status),
  };
}

export function jamiiPayoutRow(
  row: Payload,
  repaidByPayout: ReadonlyMap<string, number>,
  lookups: LedgerLookups,
): JamiiPayoutRow {
  const memberId = readText(row.beneficiary_member_id);
  const type = isInterestFreeLoan(row) ? "interest_free_loan" : "grant";
  const balance = jamiiLoanBalance(row, repaidByPayout);
  const storedStatus = readText(row.status);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    reference: readText(row.reference),
    memberId,
    beneficiaryName: lookups.memberNames.get(memberId) || readText(row.beneficiary_name) || UNKNOWN_BENEFICIARY,
    reasonId: readText(row.reason_id),
    reasonName: lookups.reasonNames.get(readText(row.reason_id)) || UNKNOWN_REASON,
    type,
    amount: readNumber(row.amount),
    amountRepaid: repaidByPayout.get(readText(row.id)) ?? 0,
    balance,
    date: readText(row.payout_date),
    dueOn: readText(row.due_on),
    notes: readText(row.notes),
    status: type === "interest_free_loan" && balance === 0 && !isReversed(row) ? "repaid" : storedStatus,
  };
}

export function jamiiRepaymentRow(
  row: Payload,
  payoutsById: ReadonlyMap<string, Payload>,
  lookups: LedgerLookups,
): JamiiRepaymentRow {
  const payoutId = readText(row.payout_id);
  const payout = payoutsById.get(payoutId);
  const memberId = readText(row.member_id);
  return {
    id: readText(row.id),
    cycleId: readText(row.cycle_id),
    payoutId,
    payoutReference: readText(payout?.reference) || NO_REFERENCE,
    memberId,
    memberName: lookups.memberNames.get(memberId) || readText(payout?.beneficiary_name) || UNKNOWN_BENEFICIARY,
    reference: readText(row.reference),
    date: readText(row.payment_date),
    amount: readNumber(row.amount),
    status: readText(row.status),
  };
}

/** What a cycle does with the Jamii money it holds when it closes. */
export type JamiiEndTreatment = "carry_forward" | "share_equally" | "share_by_contribution";

/** A member's part of the Jamii money shared out at the end of a cycle. */
export interface JamiiEndShare {
  memberId: string;
  amount: number;
}

export interface JamiiEndSplit {
  /** Paid to members, whole shillings; only parts above 0 are listed. */
  shares: JamiiEndShare[];
  paid: number;
  /** What stays in the fund and opens the next cycle: all of it when carried forward. */
  carried: number;
}

/** Each member's Jamii contributions of the cycle that are not reversed, members in first-row order. */
function contributionsByMember(view: Pick<LedgerView, "jamiiContributions">, cycleId: string): Map<string, number[]> {
  const byMember = new Map<string, number[]>();
  for (const row of view.jamiiContributions) {
    if (row.cycleId !== cycleId || isReversed(row)) continue;
    const amounts = byMember.get(row.memberId);
    if (amounts) amounts.push(row.amount);
    else byMember.set(row.memberId, [row.amount]);
  }
  return byMember;
}

/**
 * The Jamii balance at the end of a cycle under its treatment. Shared equally: among the members
 * still in the group (those who left have had what was theirs). Shared by contribution: in
 * proportion to what each member put into the fund during the cycle. The whole shillings of the
 * balance are split exactly by largest remainder, equal remainders going to the lower member
 * number; a fraction of a shilling, or a balance nobody can take (no contributions), stays in the
 * fund and is carried forward.
 */
export function jamiiEndSplit(
  view: Pick<LedgerView, "jamiiContributions" | "memberOptions">,
  cycleId: string,
  treatment: string,
  balance: number,
): JamiiEndSplit {
  const shareable = Math.max(0, balance);
  let memberIds: string[] = [];
  let weights: number[] = [];
  if (treatment === "share_equally") {
    memberIds = view.memberOptions.filter(canTakeNewEntries).map((member) => member.id);
    weights = memberIds.map(() => 1);
  } else if (treatment === "share_by_contribution") {
    const contributions = contributionsByMember(view, cycleId);
    memberIds = Array.from(contributions.keys());
    weights = memberIds.map((memberId) => sumShillings(contributions.get(memberId) ?? []));
  }
  const parts = memberIds.length > 0 ? splitByLargestRemainder(shareable, weights, byMemberNumber(view, memberIds)) : [];
  const shares = memberIds.map((memberId, index) => ({ memberId, amount: parts[index] })).filter((share) => share.amount > 0);
  const paid = sumShillings(shares.map((share) => share.amount));
  return { shares, paid, carried: balance - paid };
}
