// The correction buttons of the record dialogs: "Batilisha", "Kataa ombi" and "Samehe faini". The
// model builds each plan; here it is sent as one transaction and the outcome told.
import { getDataClient } from "../../foundation/dataClient";
import { sendAction } from "../../foundation/sendAction";
import {
  buildRejectionPlan,
  buildReversalPlan,
  buildWaiverPlan,
  canCorrect,
  canRejectApplication,
  canWaiveFine,
  reversalBlock,
  type ReversalTarget,
} from "../../model/corrections";
import type { BuiltAction, LedgerClient } from "../../model/ledgerClient";
import { isReversed } from "../../model/reading";
import type { FineRow, LedgerView, LoanApplicationRow } from "../../model/types";
import type { Notify } from "../../foundation/pageProps";
import { rowTakesChanges } from "./readOnlyView";
import type { RecordAction } from "./recordTypes";

const CORRECTION_FAILED = "Mabadiliko hayajahifadhiwa";

/** True once the correction is stored (the dialog closes); otherwise the text the dialog shows. */
export async function runCorrection(
  outcome: BuiltAction,
  notify: Notify,
  client: LedgerClient = getDataClient(),
): Promise<true | string> {
  const result = await sendAction(outcome, CORRECTION_FAILED, notify, client);
  return result.ok ? true : result.message;
}

// None of these is offered on a row that no longer takes changes (`rowTakesChanges`): an earlier cycle
// shown read-only, or a closed cycle's debt that the current cycle lists.

type ListedRow = { id: string; cycleId: string };

/** The view's list that holds the entries of each table a reversal may target. */
const LISTED: Readonly<Record<ReversalTarget["table"], (view: LedgerView) => readonly ListedRow[]>> = {
  share_transactions: (view) => view.shares,
  loans: (view) => view.loans,
  repayments: (view) => view.repayments,
  fines: (view) => view.fines,
  income_transactions: (view) => view.cashTransactions.filter((row) => row.kind === "income"),
  expenses: (view) => view.cashTransactions.filter((row) => row.kind === "expense"),
  jamii_contributions: (view) => view.jamiiContributions,
  jamii_payouts: (view) => view.jamiiPayouts,
  jamii_repayments: (view) => view.jamiiRepayments,
  // A count names no cycle: it belongs to the cycle shown.
  reconciliations: () => [],
};

/** The cycle the entry is stored in, as the view lists it; the viewed cycle when it is not listed. */
function cycleOfTarget(view: LedgerView, target: ReversalTarget): string {
  return LISTED[target.table](view).find((row) => row.id === target.id)?.cycleId ?? view.cycle?.id ?? "";
}

/** "Batilisha" for a leader, on an entry not yet reversed; blocked while entries that hang on it are live. */
export function reverseActions(view: LedgerView, target: ReversalTarget, notify: Notify): RecordAction[] {
  if (!rowTakesChanges(view, cycleOfTarget(view, target)) || !canCorrect(view) || isReversed(target)) return [];
  return [
    {
      label: "Batilisha",
      blockedBy: reversalBlock(view, target),
      asks: {
        confirmLabel: "Batilisha rekodi",
        explanation: "Rekodi itabaki kwenye orodha ikiwa na alama “Imebatilishwa” na haitahesabiwa kwenye salio wala jumla yoyote.",
        danger: true,
      },
      run: ({ reason }) => runCorrection(buildReversalPlan(view, target, reason, new Date()), notify),
    },
  ];
}

/** "Kataa ombi" on an application that can still be decided. */
export function rejectActions(view: LedgerView, application: LoanApplicationRow, notify: Notify): RecordAction[] {
  if (!rowTakesChanges(view, application.cycleId) || !canRejectApplication(application, view)) return [];
  return [
    {
      label: "Kataa ombi",
      asks: {
        confirmLabel: "Kataa ombi",
        explanation: "Ombi litabaki kwenye orodha likiwa “Imekataliwa”; sababu inahifadhiwa kwenye uamuzi wa kamati.",
        danger: true,
      },
      run: ({ reason }) => runCorrection(buildRejectionPlan(view, application, reason), notify),
    },
  ];
}

/** "Samehe faini" on a fine with a balance: the whole balance or a part of it. */
export function waiveActions(view: LedgerView, fine: FineRow, notify: Notify): RecordAction[] {
  if (!rowTakesChanges(view, fine.cycleId) || !canWaiveFine(fine, view)) return [];
  return [
    {
      label: "Samehe faini",
      asks: {
        confirmLabel: "Samehe faini",
        explanation: "Kiasi kinachosamehewa kinaondolewa kwenye salio la faini; kinachobaki bado kinadaiwa.",
        amount: { label: "Kiasi cha kusamehe", max: fine.balance },
      },
      run: ({ reason, amount }) => runCorrection(buildWaiverPlan(view, fine, amount, reason, new Date()), notify),
    },
  ];
}
