// The confirmed "Idhinisha na toa mkopo": pays the loan out, tells a finished outcome as a notice
// and reloads after a write. A refusal or a failure is left to the confirmation dialog to show.
import { desktopRouter } from "../../foundation/desktopRouter";
import { getDataClient } from "../../foundation/dataClient";
import { closesDialog, type LedgerClient } from "../../model/ledgerClient";
import { disburseLoan, type DisbursementChoice, type DisbursementOutcome } from "../../model/loanDisbursement";
import type { LedgerView, LoanApplicationRow } from "../../model/types";
import type { Notify } from "../../foundation/pageProps";

export async function approveLoan(
  application: LoanApplicationRow,
  data: LedgerView,
  notify: Notify,
  choice: DisbursementChoice,
  client: LedgerClient = getDataClient(),
): Promise<DisbursementOutcome> {
  const outcome = await disburseLoan(application, data, client, new Date(), undefined, choice);
  if (outcome.ok) desktopRouter.refresh();
  if (closesDialog(outcome)) notify(outcome.message);
  return outcome;
}
