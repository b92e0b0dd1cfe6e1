// The share-out page's actions sent through the data client: a stored action reloads the books and
// is told as a notice; a refusal or a failure is answered back for the button or dialog to show.
import { getDataClient } from "../../foundation/dataClient";
import { tellStored } from "../../foundation/sendAction";
import { closeCycle, type ClosingChoice, type ClosingOutcome } from "../../model/cycleClosing";
import type { LedgerClient, PlanResult } from "../../model/ledgerClient";
import { approveShareOut, payShareOut, type PaymentChoice, type PaymentField } from "../../model/shareOutPayment";
import type { LedgerView } from "../../model/types";
import type { Notify } from "../../foundation/pageProps";

/** Approval has no dialog: a refusal is told as a notice too. */
export async function approveFromPage(data: LedgerView, notify: Notify, client: LedgerClient = getDataClient()): Promise<void> {
  const outcome = tellStored(await approveShareOut(data, client), notify);
  if (!outcome.ok) notify(outcome.message);
}

export async function payFromDialog(
  data: LedgerView,
  choice: PaymentChoice,
  notify: Notify,
  client: LedgerClient = getDataClient(),
): Promise<PlanResult<PaymentField>> {
  return tellStored(await payShareOut(data, client, choice), notify);
}

export async function closeFromDialog(
  data: LedgerView,
  choice: ClosingChoice,
  notify: Notify,
  client: LedgerClient = getDataClient(),
): Promise<ClosingOutcome> {
  return tellStored(await closeCycle(data, client, choice), notify);
}
