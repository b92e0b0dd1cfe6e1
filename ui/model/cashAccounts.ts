// The places the group keeps its money: cash in the box, a bank account, a mobile-money wallet.
// Which accounts a form offers and starts on, adding an account and switching one off or on (each
// one plan with its audit row), and the cash book of one account with that account's own balance.
import { formatMoney } from "./format";
import { SESSION_ENDED_TEXT } from "./ledgerClient";
import { readFlag, readText, type Payload } from "./reading";
import type { CashAccountRow, CashAccountSetting, CashbookEntry, DesktopUser, LedgerView } from "./types";
import { insertRows, newRowId, updateRows, type WritePlan } from "./writePlan";

export type AccountType = "cash" | "bank" | "mobile_money";

export const ACCOUNT_TYPES: readonly { value: AccountType; label: string }[] = [
  { value: "cash", label: "Taslimu" },
  { value: "bank", label: "Benki" },
  { value: "mobile_money", label: "Pesa ya simu" },
];

/** The account type as people say it; an account stored without a type is the box of cash. */
export function accountTypeLabel(type: string): string {
  if (type === "") return "Taslimu";
  return ACCOUNT_TYPES.find((choice) => choice.value === type)?.label ?? "Akaunti nyingine";
}

export function cashAccountSettings(rows: readonly Payload[]): CashAccountSetting[] {
  return rows.map((row) => ({
    id: readText(row.id),
    name: readText(row.name),
    type: readText(row.account_type),
    isActive: readFlag(row.is_active),
  }));
}

/**
 * Every form that takes an account offers all the group's active accounts (`view.cashAccounts`) and
 * starts on this one: the first box of cash, since meetings and most payments are in cash;
 * otherwise the first active account; empty when the group keeps none.
 */
export function defaultAccountId(accounts: readonly Pick<CashAccountRow, "id" | "type">[]): string {
  const cash = accounts.find((account) => account.type === "cash" || account.type === "");
  return (cash ?? accounts[0])?.id ?? "";
}

/** "Benki · TZS 250,000": how a choice of account reads where its balance matters. */
export function accountChoiceLabel(account: Pick<CashAccountRow, "name" | "balance">): string {
  return `${account.name} · Salio ${formatMoney(account.balance)}`;
}

const ACCOUNT_MANAGERS: ReadonlySet<string> = new Set(["chairperson", "treasurer"]);

/** The chairperson and the treasurer, who keeps the money, open and close the group's accounts. */
export function canManageAccounts(user: Pick<DesktopUser, "role"> | null | undefined): boolean {
  return ACCOUNT_MANAGERS.has(user?.role ?? "");
}

export const ACCOUNT_ROLE_REFUSED = "Mwenyekiti au mweka hazina pekee anaweza kubadilisha akaunti za fedha.";
export const ACCOUNT_NAME_REQUIRED = "Andika jina la akaunti.";
export const ACCOUNT_NAME_TAKEN = "Akaunti yenye jina hili tayari ipo.";
export const ACCOUNT_TYPE_REQUIRED = "Chagua aina ya akaunti.";
export const LAST_ACCOUNT_REFUSED = "Kikundi kinahitaji angalau akaunti moja inayotumika.";
export const ACCOUNT_ADD_FAILED = "Akaunti haijahifadhiwa";
export const ACCOUNT_SWITCH_FAILED = "Hali ya akaunti haijabadilishwa";

export function accountHoldsMoneyText(name: string, balance: number): string {
  return `${name} bado ina ${formatMoney(balance)}. Hamisha fedha hizo kwenda akaunti nyingine kabla ya kuisimamisha.`;
}

export type AccountField = "name" | "account_type";

/** An account action either refuses, beside a field when it is about one, or is the plan to store. */
export type AccountOutcome = { refusal: string; field?: AccountField } | { plan: WritePlan; successText: string };

type AccountView = Pick<LedgerView, "user" | "organization" | "allCashAccounts" | "cashAccounts">;

export interface NewAccount {
  name: string;
  type: string;
}

function isAccountType(type: string): type is AccountType {
  return ACCOUNT_TYPES.some((choice) => choice.value === type);
}

function actingUser(view: Pick<LedgerView, "user">): { refusal: string } | { userId: string } {
  if (!canManageAccounts(view.user)) return { refusal: ACCOUNT_ROLE_REFUSED };
  const userId = view.user?.id;
  return userId ? { userId } : { refusal: SESSION_ENDED_TEXT };
}

/** Names are told apart ignoring letter case, switched-off accounts included: two "Benki" confuse. */
function nameTaken(view: Pick<LedgerView, "allCashAccounts">, name: string): boolean {
  const wanted = name.toLocaleLowerCase("sw");
  return view.allCashAccounts.some((account) => account.name.trim().toLocaleLowerCase("sw") === wanted);
}

/** The new account, active at once, and its audit row "cash_account.created". */
export function buildAccountPlan(view: AccountView, account: NewAccount): AccountOutcome {
  const who = actingUser(view);
  if ("refusal" in who) return who;
  const name = account.name.trim();
  if (!name) return { refusal: ACCOUNT_NAME_REQUIRED, field: "name" };
  if (!isAccountType(account.type)) return { refusal: ACCOUNT_TYPE_REQUIRED, field: "account_type" };
  if (nameTaken(view, name)) return { refusal: ACCOUNT_NAME_TAKEN, field: "name" };
  const id = newRowId();
  const successText = `Akaunti ${name} (${accountTypeLabel(account.type)}) imeongezwa.`;
  const plan = [
    insertRows("cash_accounts", {
      id,
      organization_id: view.organization.id,
      name,
      account_type: account.type,
      is_active: true,
      created_by: who.userId,
    }),
    insertRows("audit_logs", {
      organization_id: view.organization.id,
      actor_id: who.userId,
      action: "cash_account.created",
      entity_type: "cash_accounts",
      entity_id: id,
      reason: successText,
      new_data: { name, account_type: account.type },
    }),
  ];
  return { plan, successText };
}

/**
 * Switching an account off or on again, with its audit row "cash_account.updated". An account that
 * still holds money is not switched off: the books would lose sight of that money, since entries of
 * a switched-off account count in no account's balance. Nor is the last active account.
 */
export function buildAccountSwitchPlan(view: AccountView, account: CashAccountSetting): AccountOutcome {
  const who = actingUser(view);
  if ("refusal" in who) return who;
  if (account.isActive) {
    if (!view.cashAccounts.some((other) => other.id !== account.id)) return { refusal: LAST_ACCOUNT_REFUSED };
    const balance = view.cashAccounts.find((active) => active.id === account.id)?.balance ?? 0;
    if (balance !== 0) return { refusal: accountHoldsMoneyText(account.name, balance) };
  }
  const successText = account.isActive ? `Akaunti ${account.name} imesimamishwa.` : `Akaunti ${account.name} imewashwa.`;
  const plan = [
    updateRows("cash_accounts", { is_active: !account.isActive }, { id: account.id, organization_id: view.organization.id }),
    insertRows("audit_logs", {
      organization_id: view.organization.id,
      actor_id: who.userId,
      action: "cash_account.updated",
      entity_type: "cash_accounts",
      entity_id: account.id,
      reason: successText,
      old_data: { is_active: account.isActive },
      new_data: { is_active: !account.isActive },
    }),
  ];
  return { plan, successText };
}

function signedAmount(entry: Pick<CashbookEntry, "direction" | "amount">): number {
  return entry.direction === "in" ? entry.amount : -entry.amount;
}

/**
 * The cash book of one active account, newest first, each entry carrying the account's own balance
 * after it. Counted back from the account's balance, so the newest line always equals the balance
 * the account shows; empty for an account that is not active.
 */
export function accountBook(view: Pick<LedgerView, "cashbookEntries" | "cashAccounts">, accountId: string): CashbookEntry[] {
  const account = view.cashAccounts.find((candidate) => candidate.id === accountId);
  if (!account) return [];
  const entries: CashbookEntry[] = [];
  let balanceAfter = account.balance;
  for (const entry of view.cashbookEntries) {
    if (entry.cashAccountId !== accountId) continue;
    entries.push({ ...entry, runningBalance: balanceAfter });
    balanceAfter -= signedAmount(entry);
  }
  return entries;
}
