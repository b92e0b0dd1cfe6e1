import type { LedgerRecordPageProps } from "../foundation/pageProps";
import { FinesPage } from "./ledger/FinesPage";
import { LoansPage } from "./ledger/LoansPage";
import { RepaymentsPage } from "./ledger/RepaymentsPage";
import { ShareOutPage } from "./ledger/ShareOutPage";
import { SharesPage } from "./ledger/SharesPage";
import "./pages.css";

/** The five ledger-record pages share one entry; the shell chooses by page key. */
export function LedgerRecordsPage({ activeView, data, notify }: LedgerRecordPageProps) {
  switch (activeView) {
    case "hisa":
      return <SharesPage data={data} notify={notify} />;
    case "mikopo":
      return <LoansPage data={data} notify={notify} />;
    case "marejesho":
      return <RepaymentsPage data={data} notify={notify} />;
    case "faini":
      return <FinesPage data={data} notify={notify} />;
    case "mgao":
      return <ShareOutPage data={data} notify={notify} />;
    default:
      return null;
  }
}
