// Checks the row builders share, each answering with the refusal beside the field it is about.
import { amountValidityMessage, type AmountLimits } from "../../foundation/amount";
import { cycleDateRefusal } from "../../model/cycleDates";
import type { LedgerView } from "../../model/types";
import { eventDate, numberValue, type FormValues, type RecordingContext, type Refusal } from "../recordingPlan";

/**
 * A money field that arrived empty (nothing typed, or an entry the field refused) or outside its
 * limits; the texts are the field's own.
 */
export function amountRefusal(values: FormValues, limits: Omit<AmountLimits, "required">, name = "amount"): Refusal | null {
  const amount = numberValue(values, name);
  const text = amountValidityMessage(Number.isFinite(amount) ? amount : null, { ...limits, required: true });
  return text ? { refusal: text, field: name } : null;
}

/** The date of the recorded event (today when empty) must lie within the current cycle. */
export function eventDateRefusal(
  values: FormValues,
  name: string,
  view: Pick<LedgerView, "cycle">,
  context: Pick<RecordingContext, "today">,
): Refusal | null {
  const text = cycleDateRefusal(view.cycle, eventDate(values, name, context));
  return text ? { refusal: text, field: name } : null;
}
