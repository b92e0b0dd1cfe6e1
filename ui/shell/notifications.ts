// The two entries of the notifications panel, read from the ledger view.
import type { LedgerView } from "../model/types";
import type { PageKey } from "../foundation/pageProps";

export interface NotificationEntry {
  kind: "members" | "cycle";
  title: string;
  detail: string;
  page: PageKey;
}

export function notificationEntries(view: LedgerView): NotificationEntry[] {
  const memberCount = view.totals.totalMembers;
  const members: NotificationEntry =
    memberCount > 0
      ? {
          kind: "members",
          title: `Wanachama ${memberCount} wamesajiliwa`,
          detail: "Fungua orodha kuona hisa na mikopo ya kila mwanachama.",
          page: "wanachama",
        }
      : {
          kind: "members",
          title: "Anza kwa kuongeza wanachama",
          detail: "Waongeze mmoja mmoja au pakia Excel.",
          page: "wanachama",
        };
  const cycle: NotificationEntry = view.cycle
    ? {
        kind: "cycle",
        title: view.cycle.name,
        detail: "Mzunguko wa sasa unatumika kwenye rekodi mpya.",
        page: "mikutano",
      }
    : {
        kind: "cycle",
        title: "Weka mzunguko wa kikundi",
        detail: "Mipangilio ya mzunguko inahitajika kabla ya miamala.",
        page: "mipangilio",
      };
  return [members, cycle];
}
