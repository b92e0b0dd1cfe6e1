// A share purchase or a savings deposit outside a meeting.
import type { LedgerView } from "../../model/types";
import {
  cashAccountId,
  cycleRecord,
  eventDate,
  numberValue,
  postedNow,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";
import { amountRefusal, eventDateRefusal } from "./rowChecks";

export const SHARES_SAVED_TEXT = "Hisa au akiba imewekwa na dashibodi imesasishwa.";

export function shareCountRefusal(maximum: number): string {
  return `Hisa lazima ziwe kati ya 1 na ${maximum}.`;
}

export function buildSharesPlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const maximum = view.cycle?.maxSharesPerMeeting ?? 0;
  const kind = trimmedText(values, "kind") === "savings" ? "savings" : "shares";
  let shareCount = 0;
  let sharePrice = 0;
  let amount = numberValue(values, "amount");
  if (kind === "shares") {
    shareCount = numberValue(values, "share_count");
    if (!Number.isFinite(shareCount) || shareCount <= 0 || shareCount > maximum) {
      return { refusal: shareCountRefusal(maximum), field: "share_count" };
    }
    sharePrice = view.cycle?.sharePrice ?? 0;
    amount = shareCount * sharePrice;
  } else {
    const refused = amountRefusal(values, { min: 1 });
    if (refused) return refused;
  }
  const dateRefused = eventDateRefusal(values, "transaction_date", view, context, {
    memberId: trimmedText(values, "member_id"),
  });
  if (dateRefused) return dateRefused;
  return {
    table: "share_transactions",
    successText: SHARES_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "HSA"),
      ...postedNow(context),
      member_id: trimmedText(values, "member_id"),
      cash_account_id: cashAccountId(values),
      transaction_date: eventDate(values, "transaction_date", context),
      share_count: shareCount,
      share_price: sharePrice,
      amount,
      kind,
    },
  };
}
