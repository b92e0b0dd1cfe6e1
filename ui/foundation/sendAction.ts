// A built action sent from a screen: its plan or its host procedure goes to the host as one transaction
// (`sendPlan`), and a stored one reloads the open group and is told as a notice. A refusal comes back to
// the caller, to be shown where it belongs: in its dialog, beside its field, or as a notice.
import { sendPlan, type BuiltAction, type LedgerClient, type PlanResult } from "../model/ledgerClient";
import { getDataClient } from "./dataClient";
import { desktopRouter } from "./desktopRouter";

/** A stored action is told: the open group is read again and its text shown as a notice. */
export function tellStored<Result extends PlanResult<string>>(result: Result, notify: (text: string) => void): Result {
  if (result.ok) {
    desktopRouter.refresh();
    notify(result.message);
  }
  return result;
}

/** Sends the built action and tells it once stored; the result says what came of it. */
export async function sendAction<Field extends string = never>(
  built: BuiltAction<Field>,
  failedPrefix: string,
  notify: (text: string) => void,
  client: LedgerClient = getDataClient(),
): Promise<PlanResult<Field>> {
  return tellStored(await sendPlan(built, client, failedPrefix), notify);
}
