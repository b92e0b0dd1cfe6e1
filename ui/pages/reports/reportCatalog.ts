// The seven report cards: what each shows and which file it saves.
import {
  BookOpenCheck,
  Coins,
  Gavel,
  HandCoins,
  History,
  Landmark,
  Users,
  type LucideIcon,
} from "lucide-react";
import { formatMoney } from "../../model/format";
import type { LedgerView } from "../../model/types";
import {
  auditRows,
  financeSummaryRows,
  fineRows,
  loanReportRows,
  memberListRows,
  repaymentRows,
  shareRows,
  type ReportRows,
} from "./reportRows";

export interface ReportDefinition {
  title: string;
  icon: LucideIcon;
  fileName: string;
  value: (view: LedgerView) => string;
  detail: (view: LedgerView) => string;
  rows: (view: LedgerView) => ReportRows;
}

export const REPORTS: ReportDefinition[] = [
  {
    title: "Muhtasari wa fedha",
    icon: Landmark,
    fileName: "muhtasari-wa-fedha.csv",
    value: ({ totals }) => formatMoney(totals.cashPosition),
    detail: () => "Nafasi ya sasa ya fedha",
    rows: financeSummaryRows,
  },
  {
    title: "Orodha ya wanachama",
    icon: Users,
    fileName: "orodha-ya-wanachama.csv",
    value: ({ totals }) => String(totals.totalMembers),
    detail: () => "Wanachama waliosajiliwa",
    rows: memberListRows,
  },
  {
    title: "Ripoti ya mikopo",
    icon: HandCoins,
    fileName: "ripoti-ya-mikopo.csv",
    value: ({ totals }) => formatMoney(totals.outstandingLoans),
    detail: ({ counts }) => `${counts.loans} mikopo hai`,
    rows: loanReportRows,
  },
  {
    title: "Makusanyo ya marejesho",
    icon: BookOpenCheck,
    fileName: "marejesho.csv",
    value: ({ totals }) => formatMoney(totals.repayments),
    detail: ({ counts }) => `${counts.repayments} miamala`,
    rows: repaymentRows,
  },
  {
    title: "Hisa na akiba",
    icon: Coins,
    fileName: "hisa-na-akiba.csv",
    value: ({ totals }) => formatMoney(totals.shares),
    detail: ({ counts }) => `${counts.shares} miamala`,
    rows: shareRows,
  },
  {
    title: "Ripoti ya faini",
    icon: Gavel,
    fileName: "faini.csv",
    value: ({ totals }) => formatMoney(totals.finesDue),
    detail: ({ counts }) => `${counts.fines} faini`,
    rows: fineRows,
  },
  {
    title: "Historia ya ukaguzi",
    icon: History,
    fileName: "historia-ya-ukaguzi.csv",
    value: ({ counts }) => String(counts.auditEvents),
    detail: () => "Matukio yaliyohifadhiwa",
    rows: auditRows,
  },
];
