// Which cash book the page shows: the whole box, or one account's entries with that account's own
// running balance.
import { accountBook } from "../model/cashAccounts";
import type { CashbookEntry, LedgerView } from "../model/types";

/** The choice of every account. */
export const ALL_ACCOUNTS = "";

export interface CashbookShown {
  /** The account shown; ALL_ACCOUNTS for the whole box, also when the chosen account is no longer active. */
  accountId: string;
  title: string;
  subtitle: string;
  entries: CashbookEntry[];
  empty: { title: string; description: string };
}

export function cashbookShown(view: Pick<LedgerView, "cashAccounts" | "cashbookEntries">, accountId: string): CashbookShown {
  const account = view.cashAccounts.find((candidate) => candidate.id === accountId);
  if (!account) {
    return {
      accountId: ALL_ACCOUNTS,
      title: "Miamala ya kitabu cha fedha",
      subtitle: "Hisa, mikopo, marejesho, Jamii, mapato na matumizi huingia hapa moja kwa moja.",
      entries: view.cashbookEntries,
      empty: {
        title: "Bado hakuna miamala ya kitabu cha fedha",
        description: "Mapato na matumizi yataonekana hapa mara tu yanapohifadhiwa.",
      },
    };
  }
  return {
    accountId: account.id,
    title: `Miamala ya ${account.name}`,
    subtitle: `Salio ni la ${account.name} pekee, kutoka mwanzo wa mzunguko.`,
    entries: accountBook(view, account.id),
    empty: { title: `${account.name} bado haina miamala`, description: "Miamala inayotumia akaunti hii itaonekana hapa." },
  };
}
