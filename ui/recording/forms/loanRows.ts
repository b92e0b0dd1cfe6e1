// A loan application: the loan band that applies to the amount fixes rate and term;
// without one the typed rate and term are used.
import { formatMoney } from "../../model/format";
import { flatInterest } from "../../model/money";
import type { LedgerView, PolicyBand } from "../../model/types";
import {
  cycleRecord,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";

export const LOAN_SAVED_TEXT = "Ombi la mkopo limewasilishwa.";
export const LOAN_OUTSIDE_BANDS_TEXT = "Kiasi hiki hakipo kwenye kiwango chochote cha mkopo kilichowekwa.";

/** The first active band (bands of every cycle, in their order) whose bounds hold the amount. */
export function applicableBand(bands: readonly PolicyBand[], amount: number): PolicyBand | null {
  return bands.find((band) => band.isActive && band.minAmount <= amount && amount <= band.maxAmount) ?? null;
}

export function hasActiveBand(bands: readonly PolicyBand[]): boolean {
  return bands.some((band) => band.isActive);
}

export interface LoanCallout {
  heading: string;
  totalText: string;
}

export function loanCallout(bands: readonly PolicyBand[], amount: number, typedRate: number): LoanCallout {
  const band = applicableBand(bands, amount);
  const rate = band ? band.interestRate : typedRate;
  const heading = band
    ? "Kiwango cha mkopo kimepatikana"
    : hasActiveBand(bands)
      ? "Kiasi hakipo kwenye viwango"
      : "Sera ya kawaida inatumika";
  return { heading, totalText: `Jumla ya kurejesha: ${formatMoney(amount + flatInterest(amount, rate))}` };
}

export function buildLoanPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const amount = numberValue(values, "amount");
  const band = applicableBand(view.loanPolicyBands, amount);
  if (!band && hasActiveBand(view.loanPolicyBands)) return { refusal: LOAN_OUTSIDE_BANDS_TEXT };
  return {
    table: "loan_applications",
    successText: LOAN_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "OMB"),
      member_id: trimmedText(values, "member_id"),
      requested_principal: amount,
      requested_interest_rate: band ? band.interestRate : numberValue(values, "interest_rate"),
      requested_months: band ? band.termMonths : numberValue(values, "months"),
      purpose: optionalText(values, "purpose"),
      status: "pending",
      submitted_at: context.now,
    },
  };
}
