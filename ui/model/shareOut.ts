// The share-out of the current cycle: every member gets back the capital they put in (shares and
// savings) plus her share of the cycle's surplus by share count (a loss is shared the same way, so
// each share is then worth less than its price), less what she still owes on loans and fines, never
// more than her gross. A treasurer pays it from the loan fund, so every figure is whole shillings,
// the members' shares add up exactly to the surplus and the payouts to exactly the cash the loan
// fund holds for them. The social fund (Jamii) takes no part. A run
// may be repeated; it overwrites the cycle's record and its lines.
import { isFineOwed } from "./fines";
import { failureText, type LedgerClient } from "./ledgerClient";
import { isLoanOwed } from "./loans";
import { splitByLargestRemainder, sumShillings } from "./money";
import { compareText, isReversed } from "./reading";
import { referenceMaker, type ReferenceMaker } from "./references";
import type { FineRow, LedgerTotals, LedgerView, LoanRow } from "./types";
import { insertRows, newRowId, updateRows, updateRowsById, upsertRows, type MutationRequest, type WritePlan } from "./writePlan";

export const SHARE_OUT_FORMULA = "v4-loan-fund-exact";
export const SHARE_OUT_SUCCESS = "Hakikisho la mgao limekamilika na mgao wa kila mwanachama umehesabiwa.";
export const SHARE_OUT_ROLE_REFUSED = "Mwenyekiti au mweka hazina pekee anaweza kuendesha hakikisho la mgao.";
export const SHARE_OUT_NO_SHARES = "Hakuna hisa au akiba inayostahili kuhesabiwa kwenye mgao.";
const SHARE_OUT_NOT_SAVED = "Hakikisho la mgao halijahifadhiwa";

const RUNNING_ROLES: ReadonlySet<string> = new Set(["chairperson", "treasurer"]);

export const SHARE_OUT_ALREADY_PAID = "Mgao wa mzunguko huu umeshalipwa; hakikisho haliwezi kuendeshwa tena.";

/** What the computation reads of the model. */
export type ShareOutInputs = Pick<
  LedgerView,
  "shares" | "loans" | "fines" | "repayments" | "cashTransactions" | "memberOptions" | "cycles" | "opening"
> & {
  totals: Pick<LedgerTotals, "loanFund">;
};

/**
 * One member's line in whole shillings: gross = capital + surplus share; deductions = what she owes,
 * up to her gross, loans first; final = gross − deductions (never below 0).
 */
export interface ShareOutLine {
  memberId: string;
  shareCount: number;
  memberCapital: number;
  /** Below 0 when the cycle made a loss. */
  surplusShare: number;
  loanDeduction: number;
  fineDeduction: number;
  grossPayout: number;
  deductions: number;
  finalPayout: number;
  /** What her gross could not cover: it stays owed on her loans and fines. */
  stillOwed: number;
}

export interface ShareOutFigures {
  totalShares: number;
  /** The cycle's surplus in whole shillings; below 0 for a loss. */
  surplus: number;
  /** Surplus ÷ total shares to two decimals; the lines share the surplus exactly. */
  valuePerShare: number;
  /** Surplus no line received: all of it when nobody holds shares, else 0. It stays in the loan fund. */
  roundingDifference: number;
  lines: ShareOutLine[];
  capital: number;
  deductions: number;
  payouts: number;
  stillOwed: number;
  /** Interest received, other income and fine payments, less expenses (`receivedProfit`). */
  received: number;
  /**
   * The rest of the surplus: interest and fines recovered by deduction, less the loan principal that
   * cannot be recovered (plus principal of earlier cycles' unrecovered loans now paid back).
   */
  fromDebts: number;
  /** The cash in the loan fund, what the payouts are paid from. */
  loanFundCash: number;
  /** What stays in the loan fund once the payouts are paid: the cycle's opening loan fund, 0 without opening cash. */
  retained: number;
  /** Payouts above the cash there is for them: only when the loan fund holds less than it opened with. */
  shortfall: number;
}

export interface ShareOutOutcome {
  /** True when every figure was stored: the caller then raises the refresh signal. */
  ok: boolean;
  message: string;
}

export function canRunShareOut(view: Pick<LedgerView, "user">): boolean {
  return RUNNING_ROLES.has(view.user?.role ?? "");
}

/** The members have their money: a new run would overwrite the figures they were paid by. */
export function isShareOutPaid(view: Pick<LedgerView, "shareOuts">, cycleId: string): boolean {
  return view.shareOuts.some((shareOut) => shareOut.cycleId === cycleId && shareOut.status === "paid");
}

/** What one member brings to the share-out before the surplus is shared, in whole shillings. */
export interface ShareOutMember {
  memberId: string;
  shareCount: number;
  capital: number;
  /** Balances of her loans still owed and of her fines still owed. */
  loanDebt: number;
  fineDebt: number;
}

/** What a member owes that a share-out may take: loans oldest first, then fines in the order they were set. */
export interface MemberDebts {
  loans: LoanRow[];
  fines: FineRow[];
}

/**
 * The cycles whose debts a share-out of the cycle takes: the cycle itself and every earlier cycle of
 * the group (by start date). A loan or fine still owed when its cycle closed is carried into the
 * next one, and the next share-out deducts it like the cycle's own; rows naming a cycle the group
 * does not have are left alone.
 */
function debtCycleIds(view: Pick<ShareOutInputs, "cycles">, cycleId: string): Set<string> {
  const ids = new Set([cycleId]);
  const startsOn = view.cycles.find((cycle) => cycle.id === cycleId)?.startsOn;
  if (startsOn === undefined) return ids;
  for (const cycle of view.cycles) if (cycle.startsOn < startsOn) ids.add(cycle.id);
  return ids;
}

/**
 * Per member, the loans still owed under their stored status and the fines still owed that the
 * share-out of the cycle deducts. The one rule for the figures of a run and for the repayments and
 * fine payments its payment writes.
 */
export function memberDebts(view: Pick<ShareOutInputs, "loans" | "fines" | "cycles">, cycleId: string): Map<string, MemberDebts> {
  const cycles = debtCycleIds(view, cycleId);
  const byMember = new Map<string, MemberDebts>();
  const debtsOf = (memberId: string) => {
    let debts = byMember.get(memberId);
    if (!debts) byMember.set(memberId, (debts = { loans: [], fines: [] }));
    return debts;
  };
  for (const loan of view.loans) {
    if (cycles.has(loan.cycleId) && isLoanOwed(loan.storedStatus, loan.balance)) debtsOf(loan.memberId).loans.push(loan);
  }
  for (const fine of view.fines) {
    if (cycles.has(fine.cycleId) && isFineOwed(fine)) debtsOf(fine.memberId).fines.push(fine);
  }
  // Oldest loan first (disbursement date; equal dates keep their order): it is the first one settled.
  for (const debts of byMember.values()) debts.loans.sort((a, b) => compareText(a.disbursedOn, b.disbursedOn));
  return byMember;
}

interface Amounts {
  shareCount: number;
  capital: number[];
}

/**
 * The cycle's members with share or savings rows that are not reversed (draft ones count), in
 * first-row order, with their capital and what the share-out deducts from them (`memberDebts`).
 */
export function shareOutMembers(view: ShareOutInputs, cycleId: string): ShareOutMember[] {
  const byMember = new Map<string, Amounts>();
  for (const row of view.shares) {
    if (row.cycleId !== cycleId || isReversed(row)) continue;
    let amounts = byMember.get(row.memberId);
    if (!amounts) byMember.set(row.memberId, (amounts = { shareCount: 0, capital: [] }));
    amounts.shareCount += row.shareCount;
    amounts.capital.push(row.amount);
  }
  const debts = memberDebts(view, cycleId);
  return Array.from(byMember, ([memberId, amounts]) => {
    const owed = debts.get(memberId) ?? { loans: [], fines: [] };
    return {
      memberId,
      shareCount: amounts.shareCount,
      capital: sumShillings(amounts.capital),
      loanDebt: sumShillings(owed.loans.map((loan) => loan.balance)),
      fineDebt: sumShillings(owed.fines.map((fine) => fine.balance)),
    };
  });
}

/**
 * Member numbers as texts that order like the numbers in them ("MCH-2" before "MCH-10"): each run
 * of digits, leading zeros dropped, is led by a character that counts its digits.
 */
function naturalKeys(view: Pick<LedgerView, "memberOptions">, memberIds: readonly string[]): string[] {
  const numbers = new Map(view.memberOptions.map((member) => [member.id, member.number]));
  return memberIds.map((memberId) =>
    (numbers.get(memberId) ?? "").replace(/\d+/g, (digits) => {
      const value = digits.replace(/^0+(?=\d)/, "");
      return String.fromCharCode(value.length) + value;
    }),
  );
}

/**
 * The order in which equal remainders of a split among members get the shillings left: the lower
 * member number first ("MCH-2" before "MCH-10"), then the order given.
 */
export function byMemberNumber(view: Pick<LedgerView, "memberOptions">, memberIds: readonly string[]): (a: number, b: number) => number {
  const keys = naturalKeys(view, memberIds);
  return (a, b) => compareText(keys[a], keys[b]) || a - b;
}

/**
 * What the cycle's books say the group earned in money received: loan interest received, other
 * income (fine payments included; a payment of a debt carried from an earlier cycle counts in the
 * cycle it comes in), less expenses. Repayments and fine payments written by a paid share-out count:
 * they were received by deduction.
 */
export function receivedProfit(view: Pick<ShareOutInputs, "repayments" | "cashTransactions">, cycleId: string): number {
  const terms: number[] = [];
  for (const repayment of view.repayments) {
    if (repayment.cycleId === cycleId && !isReversed(repayment)) terms.push(repayment.interestAmount);
  }
  for (const row of view.cashTransactions) {
    if (row.cycleId === cycleId && !isReversed(row)) terms.push(row.kind === "income" ? row.amount : -row.amount);
  }
  return sumShillings(terms, "down");
}

/** The cycle's profit so far and the capital it was made on, and where the figures come from. */
export interface CycleProfit {
  profit: number;
  capital: number;
  /** The figures its paid share-out stored: a closed or shared-out cycle is judged by them. */
  fromShareOut: boolean;
}

type ProfitView = ShareOutInputs & Pick<LedgerView, "cycles" | "shareOuts" | "shareOutLines">;

/**
 * The cycle's profit on the group's accounting basis. Once its share-out is paid, the surplus and
 * capital that share-out stored, so the figures read the same before and after closing. Before,
 * on a cash basis ("cash") only money received: interest, fines and other income less expenses; on
 * an accrual basis also the interest and fines the cycle's own loans and fines still owe.
 */
export function cycleProfit(view: ProfitView, cycleId: string): CycleProfit {
  const paid = view.shareOuts.find((shareOut) => shareOut.cycleId === cycleId && shareOut.status === "paid");
  if (paid) {
    const lines = view.shareOutLines.filter((line) => line.shareOutCycleId === paid.id);
    return { profit: paid.distributableSurplus, capital: sumShillings(lines.map((line) => line.memberCapital)), fromShareOut: true };
  }
  const capital = sumShillings(shareOutMembers(view, cycleId).map((member) => member.capital));
  const received = receivedProfit(view, cycleId);
  const basis = view.cycles.find((cycle) => cycle.id === cycleId)?.accountingBasis ?? "cash";
  if (basis !== "accrual") return { profit: received, capital, fromShareOut: false };
  const owed: number[] = [];
  for (const loan of view.loans) {
    if (loan.cycleId === cycleId && isLoanOwed(loan.storedStatus, loan.balance)) owed.push(Math.min(loan.balance, loan.interestOutstanding));
  }
  for (const fine of view.fines) if (fine.cycleId === cycleId && isFineOwed(fine)) owed.push(fine.balance);
  return { profit: received + sumShillings(owed), capital, fromShareOut: false };
}

/** A surplus split by largest remainder; a loss is split the same way by its size. */
function splitSurplus(surplus: number, weights: readonly number[], tieOrder: (a: number, b: number) => number): number[] {
  const parts = splitByLargestRemainder(Math.abs(surplus), weights, tieOrder);
  return surplus < 0 ? parts.map((part) => (part === 0 ? 0 : -part)) : parts;
}

/** Debts are taken from the gross, loans first, never more than the gross. */
function shareOutLine(member: ShareOutMember, surplusShare: number): ShareOutLine {
  const grossPayout = member.capital + surplusShare;
  const deductions = Math.min(member.loanDebt + member.fineDebt, Math.max(0, grossPayout));
  const loanDeduction = Math.min(member.loanDebt, deductions);
  return {
    memberId: member.memberId,
    shareCount: member.shareCount,
    memberCapital: member.capital,
    surplusShare,
    loanDeduction,
    fineDeduction: deductions - loanDeduction,
    grossPayout,
    deductions,
    finalPayout: Math.max(0, grossPayout - deductions),
    stillOwed: member.loanDebt + member.fineDebt - deductions,
  };
}

/** Sum of one figure over the lines. */
function lineTotal(lines: readonly ShareOutLine[], figure: (line: ShareOutLine) => number): number {
  return sumShillings(lines.map(figure));
}

/** What the members who can settle their debts share, and the surplus share of each member. */
interface SurplusSplit {
  shares: number[];
  /** The surplus no member could take (nobody holds shares): it stays in the loan fund. */
  undistributed: number;
}

/**
 * The surplus shares that make the payouts come to exactly `pot`. A member whose debts exceed her
 * gross is paid nothing whatever her share, so the members who are paid share the pot among
 * themselves: their surplus is the pot less their own capital net of their debts, split by share
 * count. Where that leaves another member owing more than her gross, she joins the unpaid and the
 * split is made again (each round the value per share only falls, so this ends). The unpaid
 * members' shares are worked at the same value per share, toward 0; what they cannot cover stays
 * owed, a loss the group bears by shares now and money of the cycle in which it is paid.
 */
function splitPot(members: readonly ShareOutMember[], pot: number, tieOrder: (a: number, b: number) => number): SurplusSplit {
  const weights = members.map((member) => Math.max(0, member.shareCount));
  const unpaid = members.map(() => false);
  for (;;) {
    const paidWeights = weights.map((weight, index) => (unpaid[index] ? 0 : weight));
    const paidShares = paidWeights.reduce((sum, weight) => sum + weight, 0);
    const netOfDebts = members.map((member, index) => (unpaid[index] ? 0 : member.capital - member.loanDebt - member.fineDebt));
    const toShare = pot - sumShillings(netOfDebts);
    // Without shares among them, a loss still falls on the members paid: by their capital.
    const lossWeights = members.map((member, index) => (unpaid[index] ? 0 : Math.max(0, member.capital)));
    const splitWeights = paidShares > 0 ? paidWeights : toShare < 0 ? lossWeights : null;
    const shares = splitWeights ? splitSurplus(toShare, splitWeights, tieOrder) : members.map(() => 0);
    const short = members.map((member, index) => !unpaid[index] && member.capital + shares[index] - member.loanDebt - member.fineDebt < 0);
    if (short.some(Boolean)) {
      short.forEach((isShort, index) => (unpaid[index] ||= isShort));
      continue;
    }
    for (let index = 0; index < members.length; index += 1) {
      if (unpaid[index] && paidShares > 0) shares[index] = Math.trunc((toShare * weights[index]) / paidShares);
    }
    return { shares, undistributed: splitWeights ? 0 : toShare };
  }
}

/**
 * The figures of a run over the given cycle. The payouts come to exactly the cash the loan fund
 * holds beyond what it opened the cycle with (all of it without opening cash): the surplus is what
 * that cash leaves once every member has her capital back and her debts are taken off. It is money
 * received (interest, fines, other income, less expenses) plus the interest and fines the share-out
 * recovers by deduction; a debt that cannot be recovered is not counted, and the loan principal it
 * leaves out of the box is borne by shares as a loss. Shares are split by largest remainder (ties:
 * more shares first, then the lower member number). A member with savings only gets a line without
 * a surplus share.
 */
export function computeShareOut(view: ShareOutInputs, cycleId: string): ShareOutFigures {
  const members = shareOutMembers(view, cycleId);
  const weights = members.map((member) => Math.max(0, member.shareCount));
  const lowerNumber = byMemberNumber(view, members.map((member) => member.memberId));
  const loanFundCash = view.totals.loanFund;
  const openingLoanFund = Math.max(0, view.opening.cash - view.opening.jamii);
  const pot = loanFundCash - Math.min(openingLoanFund, Math.max(0, loanFundCash));
  const split = splitPot(members, pot, (a, b) => weights[b] - weights[a] || lowerNumber(a, b));
  const totalShares = weights.reduce((sum, weight) => sum + weight, 0);
  const lines = members.map((member, index) => shareOutLine(member, split.shares[index]));
  const surplus = sumShillings(split.shares) + split.undistributed;
  const payouts = lineTotal(lines, (line) => line.finalPayout);
  const received = receivedProfit(view, cycleId);
  return {
    totalShares,
    surplus,
    valuePerShare: totalShares > 0 ? wholeHundredths(surplus / totalShares) : 0,
    roundingDifference: split.undistributed,
    lines,
    capital: lineTotal(lines, (line) => line.memberCapital),
    deductions: lineTotal(lines, (line) => line.deductions),
    payouts,
    stillOwed: lineTotal(lines, (line) => line.stillOwed),
    received,
    fromDebts: surplus - received,
    loanFundCash,
    retained: loanFundCash - payouts,
    shortfall: Math.max(0, payouts - pot),
  };
}

/** Two decimals, halves away from 0: how a value per share is kept and shown. */
function wholeHundredths(value: number): number {
  return Math.sign(value) * Math.round(Math.abs(value) * 100) / 100;
}

function linePayload(line: ShareOutLine, organizationId: string, shareOutId: string) {
  return {
    organization_id: organizationId,
    share_out_cycle_id: shareOutId,
    member_id: line.memberId,
    eligible_shares: line.shareCount,
    gross_payout: line.grossPayout,
    deductions: line.deductions,
    final_payout: line.finalPayout,
    calculation_details: {
      member_capital: line.memberCapital,
      surplus_share: line.surplusShare,
      loan_deduction: line.loanDeduction,
      fine_deduction: line.fineDeduction,
      still_owed: line.stillOwed,
      formula_version: SHARE_OUT_FORMULA,
    },
  };
}

const EXCLUDED_LINE = {
  eligible_shares: 0,
  gross_payout: 0,
  deductions: 0,
  final_payout: 0,
  calculation_details: { excluded_from_latest_verification: true },
};

function auditPayload(view: LedgerView, shareOutId: string, figures: ShareOutFigures) {
  return {
    organization_id: view.organization.id,
    actor_id: view.user?.id ?? "",
    action: "share_out.verified",
    entity_type: "share_out_cycle",
    entity_id: shareOutId,
    new_data: {
      members: figures.lines.length,
      eligible_shares: figures.totalShares,
      distributable_surplus: figures.surplus,
      total_deductions: figures.deductions,
      total_payout: figures.payouts,
      total_still_owed: figures.stillOwed,
      loan_fund_cash: figures.loanFundCash,
      loan_fund_retained: figures.retained,
      shortfall: figures.shortfall,
    },
  };
}

/** What every run writes on the share-out record; a repeated run sets it back to draft. */
function runFields(figures: ShareOutFigures, now: Date): Record<string, unknown> {
  return {
    snapshot_at: now.toISOString(),
    formula_version: SHARE_OUT_FORMULA,
    distributable_surplus: figures.surplus,
    eligible_shares: figures.totalShares,
    value_per_share: figures.valuePerShare,
    rounding_difference: figures.roundingDifference,
    total_payout: figures.payouts,
    loan_fund_cash: figures.loanFundCash,
    loan_fund_retained: figures.retained,
    shortfall: figures.shortfall,
    status: "draft",
  };
}

/** The update of the cycle's share-out record, or its insert under an id made here. */
function recordRequest(
  view: LedgerView,
  cycleId: string,
  fields: Record<string, unknown>,
  makeReference: ReferenceMaker,
): { id: string; request: MutationRequest } {
  const existing = view.shareOuts.find((shareOut) => shareOut.cycleId === cycleId);
  if (existing) {
    return {
      id: existing.id,
      request: updateRows("share_out_cycles", fields, { id: existing.id, organization_id: view.organization.id }),
    };
  }
  const id = newRowId();
  const creation = {
    id,
    organization_id: view.organization.id,
    cycle_id: cycleId,
    reference: makeReference("MGA"),
    created_by: view.user?.id ?? "",
    ...fields,
  };
  return { id, request: insertRows("share_out_cycles", creation) };
}

/**
 * Every write of a run as one plan: the record, all lines in one upsert keyed on the record and the
 * member, the lines of members who no longer qualify zeroed, and the audit event.
 */
export function buildShareOutPlan(
  view: LedgerView,
  now: Date,
  makeReference: ReferenceMaker,
): { refusal: string } | { plan: WritePlan } {
  if (!canRunShareOut(view)) return { refusal: SHARE_OUT_ROLE_REFUSED };
  // Without a cycle there is nothing to share out (the form keeps its button disabled then too).
  if (!view.cycle) return { refusal: SHARE_OUT_NO_SHARES };
  const cycleId = view.cycle.id;
  if (isShareOutPaid(view, cycleId)) return { refusal: SHARE_OUT_ALREADY_PAID };
  const figures = computeShareOut(view, cycleId);
  if (figures.lines.length === 0) return { refusal: SHARE_OUT_NO_SHARES };

  const record = recordRequest(view, cycleId, runFields(figures, now), makeReference);
  const lines = figures.lines.map((line) => linePayload(line, view.organization.id, record.id));
  const paidMembers = new Set(figures.lines.map((line) => line.memberId));
  const excludedIds = view.shareOutLines
    .filter((line) => line.shareOutCycleId === record.id && !paidMembers.has(line.memberId))
    .map((line) => line.id);
  return {
    plan: [
      record.request,
      upsertRows("share_out_lines", lines, "share_out_cycle_id,member_id"),
      ...(excludedIds.length > 0 ? [updateRowsById("share_out_lines", EXCLUDED_LINE, excludedIds)] : []),
      insertRows("audit_logs", auditPayload(view, record.id, figures)),
    ],
  };
}

/** Runs the share-out check of the current cycle and stores all of it or nothing; the message is shown as a notice. */
export async function runShareOut(
  view: LedgerView,
  client: LedgerClient,
  now: Date = new Date(),
  makeReference: ReferenceMaker = referenceMaker(view, now.getTime()),
): Promise<ShareOutOutcome> {
  const built = buildShareOutPlan(view, now, makeReference);
  if ("refusal" in built) return { ok: false, message: built.refusal };
  const { error } = await client.transact(built.plan);
  if (error) return { ok: false, message: failureText(SHARE_OUT_NOT_SAVED, error) };
  return { ok: true, message: SHARE_OUT_SUCCESS };
}
