// Page bodies shown by the shell.
export { DashboardPage } from "./DashboardPage";
export { MembersPage } from "./MembersPage";
export { MeetingsPage } from "./MeetingsPage";
export { LedgerRecordsPage } from "./LedgerRecordsPage";
export { SocialFundPage } from "./SocialFundPage";
export { CashBookPage } from "./CashBookPage";
export { ReportsPage } from "./ReportsPage";
export { AllGroupsPage } from "./groups/AllGroupsPage";
