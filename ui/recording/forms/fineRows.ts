// A fine charged to a member, of one of the active fine types.
import { entryDateRefusal } from "../../model/cycleDates";
import type { FineTypeRow, LedgerView } from "../../model/types";
import {
  cycleRecord,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";
import { amountRefusal, memberJoinedOn } from "./rowChecks";

export const FINE_SAVED_TEXT = "Faini imehifadhiwa.";
export const FINE_TYPE_REFUSAL = "Chagua aina ya faini iliyowekwa kwenye Mipangilio.";

export function activeFineTypes(view: LedgerView): FineTypeRow[] {
  return view.fineTypes.filter((fineType) => fineType.isActive);
}

/** The amount a fine type proposes: empty when its default is 0. */
export function fineTypeDefaultAmount(fineType: FineTypeRow | undefined): number | null {
  return fineType && fineType.defaultAmount > 0 ? fineType.defaultAmount : null;
}

export function buildFinePlan(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  const typeId = trimmedText(values, "fine_type_id");
  const fineType = activeFineTypes(view).find((candidate) => candidate.id === typeId);
  if (!fineType) return { refusal: FINE_TYPE_REFUSAL, field: "fine_type_id" };
  const refused = amountRefusal(values, { min: 1 });
  if (refused) return refused;
  // A fine is given on the day it is recorded, and that day must be one of the cycle's.
  const memberId = trimmedText(values, "member_id");
  const dayRefused = entryDateRefusal(context.today, { cycle: view.cycle, today: context.today, joinedOn: memberJoinedOn(view, memberId) });
  if (dayRefused) return { refusal: dayRefused };
  return {
    table: "fines",
    successText: FINE_SAVED_TEXT,
    rows: {
      ...cycleRecord(context, "FNI"),
      member_id: memberId,
      fine_type: fineType.name,
      fine_type_id: fineType.id,
      reason: optionalText(values, "reason"),
      amount: numberValue(values, "amount"),
      due_on: optionalText(values, "due_on"),
      payment_status: "unpaid",
    },
  };
}
