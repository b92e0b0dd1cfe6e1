// The transfer form's fields read into the model's transfer, and the account choices it offers.
import { defaultAccountId } from "../../model/cashAccounts";
import { buildTransferPlan } from "../../model/transfers";
import type { CashAccountRow, LedgerView } from "../../model/types";
import {
  eventDate,
  numberValue,
  optionalText,
  trimmedText,
  type FormValues,
  type RecordingContext,
  type RecordingPlan,
} from "../recordingPlan";

/** The accounts the money may go to: every active account but the one it leaves. */
export function transferTargets(accounts: readonly CashAccountRow[], fromId: string): CashAccountRow[] {
  return accounts.filter((account) => account.id !== fromId);
}

/** The form starts from the cash box toward the first other account. */
export function startingTransfer(accounts: readonly CashAccountRow[]): { fromId: string; toId: string } {
  const fromId = defaultAccountId(accounts);
  return { fromId, toId: transferTargets(accounts, fromId)[0]?.id ?? "" };
}

export function buildTransferRecording(values: FormValues, view: LedgerView, context: RecordingContext): RecordingPlan {
  return buildTransferPlan(
    view,
    {
      fromAccountId: trimmedText(values, "from_account_id"),
      toAccountId: trimmedText(values, "to_account_id"),
      amount: numberValue(values, "amount"),
      date: eventDate(values, "transfer_date", context),
      notes: optionalText(values, "notes"),
    },
    context,
  );
}
