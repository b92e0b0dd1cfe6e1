// The sheet members sign at the share-out: one row per member the share-out counts, in member-number
// order, with her shares, capital, share of the surplus, deductions and payout, and the totals. Its
// figures are the lines the share-out stored, the record the officers approved and paid.
import { byMemberNumber } from "./shareOut";
import { shareOutState, type ShareOutStage } from "./shareOutPayment";
import type { LedgerView, ShareOutLineRow } from "./types";

export interface ShareOutSheetFigures {
  shares: number;
  capital: number;
  surplusShare: number;
  deductions: number;
  payout: number;
}

export interface ShareOutSheetRow extends ShareOutSheetFigures {
  memberId: string;
  memberNumber: string;
  memberName: string;
}

export interface ShareOutSheet {
  reference: string;
  /** As stored: "draft", "approved" or "paid". */
  status: string;
  stage: ShareOutStage;
  rows: ShareOutSheetRow[];
  totals: ShareOutSheetFigures;
}

/** A member the check left out keeps a line of zeros: she has nothing to sign for. */
function countsOnSheet(line: ShareOutLineRow): boolean {
  return line.eligibleShares !== 0 || line.memberCapital !== 0 || line.grossPayout !== 0 || line.deductions !== 0 || line.finalPayout !== 0;
}

const NO_FIGURES: ShareOutSheetFigures = { shares: 0, capital: 0, surplusShare: 0, deductions: 0, payout: 0 };

/** The sheet of the viewed cycle's share-out; null until a share-out is stored for it. */
export function shareOutSheet(view: LedgerView): ShareOutSheet | null {
  const { shareOut, lines, stage } = shareOutState(view);
  if (!shareOut) return null;
  const counted = lines.filter(countsOnSheet);
  const numbers = new Map(view.memberOptions.map((member) => [member.id, member.number]));
  const order = byMemberNumber(view, counted.map((line) => line.memberId));
  const rows = counted
    .map((_, position) => position)
    .sort(order)
    .map((position): ShareOutSheetRow => {
      const line = counted[position];
      return {
        memberId: line.memberId,
        memberNumber: numbers.get(line.memberId) ?? "",
        memberName: line.memberName,
        shares: line.eligibleShares,
        capital: line.memberCapital,
        surplusShare: line.surplusShare,
        deductions: line.deductions,
        payout: line.finalPayout,
      };
    });
  const totals = rows.reduce(
    (sum, row) => ({
      shares: sum.shares + row.shares,
      capital: sum.capital + row.capital,
      surplusShare: sum.surplusShare + row.surplusShare,
      deductions: sum.deductions + row.deductions,
      payout: sum.payout + row.payout,
    }),
    NO_FIGURES,
  );
  return { reference: shareOut.reference, status: shareOut.status, stage, rows, totals };
}
