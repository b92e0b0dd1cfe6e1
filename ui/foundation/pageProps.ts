import type { LedgerView } from "../model/types";

// What the shell hands to page bodies.
export type PageKey =
  | "muhtasari"
  | "wanachama"
  | "mikutano"
  | "hisa"
  | "jamii"
  | "mikopo"
  | "marejesho"
  | "faini"
  | "fedha"
  | "mgao"
  | "ripoti"
  | "mipangilio"
  | "vikundi";

export type Notify = (text: string) => void;

/** Opens a member's statement; null opens every member's statement in one printable document. */
export type OpenStatement = (memberId: string | null) => void;

/** Dashboard and members page. */
export interface OverviewPageProps {
  activeView: PageKey;
  data: LedgerView;
  members: LedgerView["members"];
  query: string;
  setQuery: (query: string) => void;
  changeView: (key: PageKey) => void;
  notify: Notify;
  openStatement: OpenStatement;
}

/** Meetings, social fund, cash book and reports pages. */
export interface DataPageProps {
  data: LedgerView;
}

/** The five ledger-record pages: hisa, mikopo, marejesho, faini, mgao. */
export interface LedgerRecordPageProps {
  activeView: PageKey;
  data: LedgerView;
  notify: Notify;
}

/** Settings page. */
export interface SettingsPageProps {
  data: LedgerView;
  notify: Notify;
}
