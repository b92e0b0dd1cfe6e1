// The box holds two funds that never lend to each other: the loan fund (shares, savings, loans and
// their repayments, other income, expenses, the share-out) and the social fund (Jamii). Each fund,
// and each account the money sits in, only pays out what it holds: an action that would take one
// below zero is refused, never merely warned of, since a balance below zero means money of the
// other fund (or money that is not there) was spent. The one rule every payment of money out uses.
import { formatMoney } from "./format";
import type { CashAccountRow, LedgerTotals } from "./types";

export type Fund = "loan" | "jamii";

/** Money leaving the box: from which fund, out of which account (null when none is named), how much. */
export interface Withdrawal {
  fund: Fund;
  accountId: string | null;
  amount: number;
}

type FundTotals = { totals: Pick<LedgerTotals, "loanFund" | "jamiiBalance"> };

export type FundView = FundTotals & { cashAccounts: readonly Pick<CashAccountRow, "id" | "name" | "balance">[] };

const FUND_NAMES: Readonly<Record<Fund, string>> = { loan: "Mfuko wa mikopo", jamii: "Mfuko wa Jamii" };

export function fundName(fund: Fund): string {
  return FUND_NAMES[fund];
}

/** What the fund holds now. */
export function fundBalance(view: FundTotals, fund: Fund): number {
  return fund === "loan" ? view.totals.loanFund : view.totals.jamiiBalance;
}

/** "Mfuko wa mikopo una TZS 124,000 tu; TZS 200,000 haziwezi kutoka humo." and why Jamii money cannot help. */
export function fundShortText(view: FundTotals, fund: Fund, amount: number): string {
  const holds = Math.max(0, fundBalance(view, fund));
  const base = `${fundName(fund)} una ${formatMoney(holds)} tu; ${formatMoney(amount)} haziwezi kutoka humo.`;
  const jamii = view.totals.jamiiBalance;
  if (fund === "loan" && jamii > 0) return `${base} Fedha za Jamii (${formatMoney(jamii)}) si za mikopo, matumizi wala mgao.`;
  return base;
}

export function accountShortText(account: Pick<CashAccountRow, "name" | "balance">, amount: number): string {
  return `${account.name} ina ${formatMoney(Math.max(0, account.balance))} tu; ${formatMoney(amount)} haziwezi kutoka humo.`;
}

/**
 * Why the money cannot leave, or null when both its fund and its account hold it. An account that
 * is not one of the active ones (or none) is not checked: its balance is in no account's book.
 */
export function withdrawalRefusal(view: FundView, withdrawal: Withdrawal): string | null {
  const { fund, accountId, amount } = withdrawal;
  if (!(amount > 0)) return null;
  if (amount > fundBalance(view, fund)) return fundShortText(view, fund, amount);
  const account = accountId ? view.cashAccounts.find((candidate) => candidate.id === accountId) : undefined;
  if (account && amount > account.balance) return accountShortText(account, amount);
  return null;
}

/** Whether every fund and every active account holds zero or more. */
export function fundsAreWhole(view: FundView): boolean {
  return view.totals.loanFund >= 0 && view.totals.jamiiBalance >= 0 && view.cashAccounts.every((account) => account.balance >= 0);
}
