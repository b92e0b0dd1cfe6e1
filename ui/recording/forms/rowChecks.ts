// Checks the row builders share, each answering with the refusal beside the field it is about.
import { amountValidityMessage, type AmountLimits } from "../../foundation/amount";
import { entryDateRefusal } from "../../model/cycleDates";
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

/** Who an entry is for, when it is for someone: the member, and the loan a repayment pays. */
export interface EntrySubject {
  memberId?: string | null;
  /** The day the repaid loan was paid out. */
  disbursedOn?: string;
}

/** The joining date of a member of the register; empty for no member or one without a date. */
export function memberJoinedOn(view: Pick<LedgerView, "members">, memberId: string | null | undefined): string {
  return memberId ? (view.members.find((member) => member.id === memberId)?.joinedOn ?? "") : "";
}

/**
 * The date of the recorded event (today when empty) must lie within the current cycle and not after
 * today, and not before the member joined or the repaid loan was paid out.
 */
export function eventDateRefusal(
  values: FormValues,
  name: string,
  view: Pick<LedgerView, "cycle" | "members">,
  context: Pick<RecordingContext, "today">,
  subject: EntrySubject = {},
): Refusal | null {
  const text = entryDateRefusal(eventDate(values, name, context), {
    cycle: view.cycle,
    today: context.today,
    joinedOn: memberJoinedOn(view, subject.memberId),
    disbursedOn: subject.disbursedOn,
  });
  return text ? { refusal: text, field: name } : null;
}
