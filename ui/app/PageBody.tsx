// The body of the active page with the props each page receives.
import {
  AllGroupsPage,
  CashBookPage,
  DashboardPage,
  LedgerRecordsPage,
  MeetingsPage,
  MembersPage,
  ReportsPage,
  SocialFundPage,
} from "../pages";
import type { LedgerView } from "../model/types";
import { SettingsPage } from "../settings/SettingsPage";
import type { Notify, OpenStatement, PageKey } from "../foundation/pageProps";

interface PageBodyProps {
  activeView: PageKey;
  data: LedgerView;
  query: string;
  setQuery: (query: string) => void;
  changeView: (key: PageKey) => void;
  notify: Notify;
  openStatement: OpenStatement;
}

export function PageBody({ activeView, data, query, setQuery, changeView, notify, openStatement }: PageBodyProps) {
  const overview = { activeView, data, members: data.members, query, setQuery, changeView, notify, openStatement };
  switch (activeView) {
    case "muhtasari":
      return <DashboardPage {...overview} />;
    case "wanachama":
      return <MembersPage {...overview} />;
    case "mikutano":
      return <MeetingsPage data={data} notify={notify} />;
    case "jamii":
      return <SocialFundPage data={data} notify={notify} />;
    case "fedha":
      return <CashBookPage data={data} notify={notify} />;
    case "ripoti":
      return <ReportsPage data={data} />;
    case "mipangilio":
      return <SettingsPage data={data} notify={notify} />;
    case "vikundi":
      return <AllGroupsPage />;
    case "hisa":
    case "mikopo":
    case "marejesho":
    case "faini":
    case "mgao":
      // A fresh body per page, so filters and open rows never leak from one page to the next.
      return <LedgerRecordsPage key={activeView} activeView={activeView} data={data} notify={notify} />;
  }
}
