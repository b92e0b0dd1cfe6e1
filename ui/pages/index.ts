// Page bodies shown by the shell. Placeholders until each page lands.
import type { DataPageProps, LedgerRecordPageProps, OverviewPageProps } from "../shell/pageProps";

export function DashboardPage(_props: OverviewPageProps) {
  return null;
}
export function MembersPage(_props: OverviewPageProps) {
  return null;
}
export function MeetingsPage(_props: DataPageProps) {
  return null;
}
export function LedgerRecordsPage(_props: LedgerRecordPageProps) {
  return null;
}
export function SocialFundPage(_props: DataPageProps) {
  return null;
}
export function CashBookPage(_props: DataPageProps) {
  return null;
}
export function ReportsPage(_props: DataPageProps) {
  return null;
}
