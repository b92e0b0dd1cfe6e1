// The confirmed "Idhinisha na toa mkopo": pays the loan out, tells a finished outcome as a notice
// and reloads after a write. A refusal or a failure is left to the confirmation dialog to show.
import { getDataClient } from "../../foundation/dataClient";
import { tellStored } from "../../foundation/sendAction";
import type { LedgerClient } from "../../model/ledgerClient";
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
  const outcome = tellStored(await disburseLoan(application, data, client, new Date(), undefined, choice), notify);
  // A refusal that closes the dialog (the loan was paid out already) is told as a notice too.
  if (!outcome.ok && outcome.closes) notify(outcome.message);
  return outcome;
}
