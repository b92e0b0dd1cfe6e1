// The accounts section's rows and how its two actions reach the host.
import { accountTypeLabel } from "../model/cashAccounts";
import type { AccountOutcome } from "../model/cashAccounts";
import { formatMoney } from "../model/format";
import type { CashAccountSetting, LedgerView } from "../model/types";
import { runSave, runToggle, type ActionContext } from "./settingsActions";
import type { ToggleItem } from "./ToggleList";

/** An active account shows its balance; a switched-off one counts in no balance, so it shows none. */
export function accountItem(account: CashAccountSetting, view: Pick<LedgerView, "cashAccounts">): ToggleItem {
  const active = account.isActive ? view.cashAccounts.find((candidate) => candidate.id === account.id) : undefined;
  const detail = active ? `Salio ${formatMoney(active.balance)}` : "Haionekani kwenye fomu";
  return { id: account.id, title: account.name, detail: `${accountTypeLabel(account.type)} · ${detail}`, isActive: account.isActive };
}

/**
 * A refusal is told without writing; a plan is stored with its audit row. An addition shows the
 * form's saving state, a switch only its own row's.
 */
export async function runAccountAction(
  context: ActionContext,
  outcome: AccountOutcome,
  failurePrefix: string,
  kind: "add" | "switch",
): Promise<boolean> {
  if (!context.canEdit) return false;
  if ("refusal" in outcome) {
    context.notify(outcome.refusal);
    return false;
  }
  const plan = { writes: outcome.plan, texts: { failedPrefix: failurePrefix, success: outcome.successText } };
  return kind === "add" ? runSave(context, plan) : runToggle(context, plan);
}
