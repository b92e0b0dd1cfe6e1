// The "Idhinisha na toa mkopo" action of a loan application's dialog.
import { desktopRouter } from "../../foundation/desktopRouter";
import { getDataClient } from "../../foundation/dataClient";
import type { LedgerClient } from "../../model/ledgerClient";
import { disburseLoan } from "../../model/loanDisbursement";
import type { LedgerView, LoanApplicationRow } from "../../model/types";
import type { Notify } from "../../shell/pageProps";

/** Pays the loan out, tells the outcome as a notice, reloads after a write; answers whether the dialog closes. */
export async function approveLoan(
  application: LoanApplicationRow,
  data: LedgerView,
  notify: Notify,
  client: LedgerClient = getDataClient(),
): Promise<boolean> {
  const outcome = await disburseLoan(application, data, client);
  notify(outcome.message);
  if (outcome.changed) desktopRouter.refresh();
  return outcome.close;
}
