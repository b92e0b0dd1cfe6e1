// The share-out of the current cycle: each shareholder gets back their capital plus a share of the
// surplus, less what they still owe on loans and fines. A run may be repeated; it overwrites the
// cycle's one share-out record and its lines.
import { makeReference } from "./format";
import { failureText, returnedId, type LedgerClient } from "./ledgerClient";
import type { LedgerView } from "./types";

export const SHARE_OUT_FORMULA = "v2-capital-profit-deductions";
export const SHARE_OUT_SUCCESS = "Hakikisho la mgao limekamilika na mgao wa kila mwanachama umehesabiwa.";
export const SHARE_OUT_ROLE_REFUSED = "Mwenyekiti au mweka hazina pekee anaweza kuendesha hakikisho la mgao.";
export const SHARE_OUT_NO_SHARES = "Hakuna hisa au akiba inayostahili kuhesabiwa kwenye mgao.";

const RUNNING_ROLES: ReadonlySet<string> = new Set(["chairperson", "treasurer"]);
const DEDUCTED_LOAN_STATUSES: ReadonlySet<string> = new Set(["active", "due_soon", "overdue", "restructured"]);
const DEDUCTED_FINE_STATUSES: ReadonlySet<string> = new Set(["unpaid", "partial", "overdue"]);

/** Two decimals, halves upward. */
export function roundToCents(value: number): number {
  return Math.round(value * 100) / 100;
}

/** One member's line, every amount already rounded as stored. */
export interface ShareOutLine {
  memberId: string;
  shareCount: number;
  memberCapital: number;
  surplusShare: number;
  loanDeduction: number;
  fineDeduction: number;
  grossPayout: number;
  deductions: number;
  finalPayout: number;
}

export interface ShareOutFigures {
  totalShares: number;
  /** Not rounded. */
  surplus: number;
  /** Not rounded. */
  valuePerShare: number;
  lines: ShareOutLine[];
}

export interface ShareOutOutcome {
  /** True when every figure was stored: the caller then raises the refresh signal. */
  ok: boolean;
  message: string;
}

export function canRunShareOut(view: Pick<LedgerView, "user">): boolean {
  return RUNNING_ROLES.has(view.user?.role ?? "");
}

function addTo(sums: Map<string, number>, key: string, amount: number): void {
  sums.set(key, (sums.get(key) ?? 0) + amount);
}

/** Sum of `amount(row)` per member over the rows of the cycle that `counts` admits. */
function perMember<T extends { cycleId: string; memberId: string }>(
  rows: readonly T[],
  cycleId: string,
  counts: (row: T) => boolean,
  amount: (row: T) => number,
): Map<string, number> {
  const sums = new Map<string, number>();
  for (const row of rows) {
    if (row.cycleId === cycleId && counts(row)) addTo(sums, row.memberId, amount(row));
  }
  return sums;
}

/** Sum over the cycle's rows that are not reversed. */
function cycleSum<T extends { cycleId: string; status: string }>(
  rows: readonly T[],
  cycleId: string,
  amount: (row: T) => number,
): number {
  let sum = 0;
  for (const row of rows) {
    if (row.cycleId === cycleId && row.status !== "reversed") sum += amount(row);
  }
  return sum;
}

/** Income (fine payments included) plus loan interest earned, less expenses; never below 0. */
function cycleSurplus(view: LedgerView, cycleId: string): number {
  const interest = cycleSum(view.repayments, cycleId, (row) => row.interestAmount);
  const income = cycleSum(view.cashTransactions, cycleId, (row) => (row.kind === "income" ? row.amount : 0));
  const expenses = cycleSum(view.cashTransactions, cycleId, (row) => (row.kind === "expense" ? row.amount : 0));
  return Math.max(0, income + interest - expenses);
}

/** The figures of a run over the given cycle, read from the model; draft rows count like posted ones. */
export function computeShareOut(view: LedgerView, cycleId: string): ShareOutFigures {
  const live = (row: { status: string }) => row.status !== "reversed";
  const shareCounts = perMember(view.shares, cycleId, live, (row) => row.shareCount);
  const capital = perMember(view.shares, cycleId, live, (row) => row.amount);
  const loanDeductions = perMember(view.loans, cycleId, (row) => DEDUCTED_LOAN_STATUSES.has(row.status), (row) => row.balance);
  const fineDeductions = perMember(view.fines, cycleId, (row) => DEDUCTED_FINE_STATUSES.has(row.status), (row) => row.balance);

  let totalShares = 0;
  for (const count of shareCounts.values()) totalShares += count;
  const surplus = cycleSurplus(view, cycleId);
  const valuePerShare = totalShares > 0 ? surplus / totalShares : 0;

  const lines: ShareOutLine[] = [];
  for (const [memberId, shareCount] of shareCounts) {
    if (shareCount <= 0) continue;
    const memberCapital = capital.get(memberId) ?? 0;
    const surplusShare = shareCount * valuePerShare;
    const loanDeduction = loanDeductions.get(memberId) ?? 0;
    const fineDeduction = fineDeductions.get(memberId) ?? 0;
    const gross = memberCapital + surplusShare;
    const deductions = loanDeduction + fineDeduction;
    lines.push({
      memberId,
      shareCount,
      memberCapital: roundToCents(memberCapital),
      surplusShare: roundToCents(surplusShare),
      loanDeduction: roundToCents(loanDeduction),
      fineDeduction: roundToCents(fineDeduction),
      grossPayout: roundToCents(gross),
      deductions: roundToCents(deductions),
      finalPayout: roundToCents(Math.max(0, gross - deductions)),
    });
  }
  return { totalShares, surplus, valuePerShare, lines };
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
  const sum = (amount: (line: ShareOutLine) => number) => figures.lines.reduce((total, line) => total + amount(line), 0);
  return {
    organization_id: view.organization.id,
    actor_id: view.user?.id ?? "",
    action: "share_out.verified",
    entity_type: "share_out_cycle",
    entity_id: shareOutId,
    new_data: {
      members: figures.lines.length,
      eligible_shares: figures.totalShares,
      distributable_surplus: roundToCents(figures.surplus),
      total_deductions: roundToCents(sum((line) => line.deductions)),
      total_payout: roundToCents(sum((line) => line.finalPayout)),
    },
  };
}

/** What every run writes on the share-out record; a repeated run sets it back to draft. */
function runFields(figures: ShareOutFigures, now: Date): Record<string, unknown> {
  return {
    snapshot_at: now.toISOString(),
    formula_version: SHARE_OUT_FORMULA,
    distributable_surplus: roundToCents(figures.surplus),
    eligible_shares: figures.totalShares,
    value_per_share: figures.valuePerShare,
    rounding_difference: 0,
    status: "draft",
  };
}

/** Updates the cycle's share-out record, or inserts it; answers its id, or the failure text. */
async function saveShareOutRecord(
  view: LedgerView,
  client: LedgerClient,
  cycleId: string,
  fields: Record<string, unknown>,
  now: Date,
): Promise<{ id: string } | { failure: string }> {
  const failurePrefix = "Hakikisho la mgao halijahifadhiwa";
  const existing = view.shareOuts.find((shareOut) => shareOut.cycleId === cycleId);
  if (existing) {
    const { error } = await client
      .from("share_out_cycles")
      .update(fields)
      .eq("id", existing.id)
      .eq("organization_id", view.organization.id);
    return error ? { failure: failureText(failurePrefix, error) } : { id: existing.id };
  }
  const creation = {
    organization_id: view.organization.id,
    cycle_id: cycleId,
    reference: makeReference("MGA", now.getTime()),
    created_by: view.user?.id ?? "",
    ...fields,
  };
  const { data, error } = await client.from("share_out_cycles").insert(creation).select().single();
  const id = returnedId(data);
  return error || !id ? { failure: failureText(failurePrefix, error) } : { id };
}

/** Runs the share-out check of the current cycle and stores it; the outcome message is shown as a notice. */
export async function runShareOut(view: LedgerView, client: LedgerClient, now: Date = new Date()): Promise<ShareOutOutcome> {
  if (!canRunShareOut(view)) return { ok: false, message: SHARE_OUT_ROLE_REFUSED };
  // Without a cycle there is nothing to share out (the form keeps its button disabled then too).
  if (!view.cycle) return { ok: false, message: SHARE_OUT_NO_SHARES };
  const cycleId = view.cycle.id;
  const figures = computeShareOut(view, cycleId);
  if (figures.totalShares <= 0) return { ok: false, message: SHARE_OUT_NO_SHARES };

  const record = await saveShareOutRecord(view, client, cycleId, runFields(figures, now), now);
  if ("failure" in record) return { ok: false, message: record.failure };

  const lines = figures.lines.map((line) => linePayload(line, view.organization.id, record.id));
  const { error } = await client.from("share_out_lines").upsert(lines, { onConflict: "share_out_cycle_id,member_id" });
  if (error) return { ok: false, message: failureText("Mgao wa wanachama haujahifadhiwa", error) };

  // Lines of members who no longer qualify are zeroed; like the audit row, a failure here is not reported.
  const paidMembers = new Set(figures.lines.map((line) => line.memberId));
  const excludedIds = view.shareOutLines
    .filter((line) => line.shareOutCycleId === record.id && !paidMembers.has(line.memberId))
    .map((line) => line.id);
  if (excludedIds.length > 0) await client.from("share_out_lines").update(EXCLUDED_LINE).in("id", excludedIds);
  await client.from("audit_logs").insert(auditPayload(view, record.id, figures));
  return { ok: true, message: SHARE_OUT_SUCCESS };
}
