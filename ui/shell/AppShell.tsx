// The frame of an open group: sidebar, top bar, page header, the active page and the overlays.
import { StatementView } from "../pages/statement/StatementView";
import { RecordingModal } from "../recording/RecordingModal";
import { useBackupActions } from "../settings/useBackupActions";
import { canEditSettings } from "../settings/settingsUser";
import type { LedgerView } from "../model/types";
import { CommandPalette } from "./CommandPalette";
import { HelpPanel } from "./HelpPanel";
import { NotificationsPanel } from "./NotificationsPanel";
import type { OrganizationEntry } from "./OrganizationSwitcher";
import { PageBody } from "./PageBody";
import { PageHeader } from "./PageHeader";
import { backupPaletteActions } from "./paletteActions";
import type { PageKey } from "./pageProps";
import { ProfilePanel } from "./ProfilePanel";
import { Sidebar } from "./Sidebar";
import { Toast } from "./Toast";
import { TopBar } from "./TopBar";
import { useShellState } from "./useShellState";
import { userSummary } from "./userSummary";
import "./shell.css";

export interface AppShellProps {
  accountMode: boolean;
  organizationName: string;
  accountData: LedgerView;
  organizations: OrganizationEntry[];
  activeOrganizationId: string;
  onOrganizationSelect: (id: string) => void;
  onCreateOrganization: () => void;
}

export function AppShell({
  organizationName,
  accountData,
  organizations,
  activeOrganizationId,
  onOrganizationSelect,
  onCreateOrganization,
}: AppShellProps) {
  const shell = useShellState();
  const user = userSummary(accountData);
  const backup = useBackupActions({ notify: shell.notify });

  /** Panels close themselves before switching page. */
  function navigateFrom(closePanel: (open: false) => void) {
    return (key: PageKey) => {
      closePanel(false);
      shell.changeView(key);
    };
  }

  return (
    <div className="app-shell">
      <Sidebar
        shell={shell}
        user={user}
        organizationName={organizationName}
        organizations={organizations}
        activeOrganizationId={activeOrganizationId}
        onOrganizationSelect={onOrganizationSelect}
        onCreateOrganization={onCreateOrganization}
      />
      {shell.sidebarOpen ? (
        <button
          type="button"
          className="app-sidebar-backdrop"
          aria-label="Funga menyu"
          onClick={() => shell.setSidebarOpen(false)}
        />
      ) : null}

      <div className="app-main">
        <TopBar shell={shell} initials={user.initials} />
        <main className="app-content" ref={shell.contentRef}>
          <PageHeader
            activeView={shell.activeView}
            organizationName={organizationName}
            role={user.role}
            onAction={shell.setOpenModal}
          />
          <div className="app-page-body">
            <PageBody
              activeView={shell.activeView}
              data={accountData}
              query={shell.query}
              setQuery={shell.setQuery}
              changeView={shell.changeView}
              notify={shell.notify}
              openStatement={shell.openStatement}
            />
          </div>
        </main>
      </div>

      {shell.paletteOpen ? (
        <CommandPalette
          query={shell.query}
          setQuery={shell.setQuery}
          onChoose={shell.changeView}
          onClose={() => shell.setPaletteOpen(false)}
          data={accountData}
          onOpenRecord={shell.openRecord}
          onOpenStatement={shell.openStatement}
          actions={canEditSettings(accountData.user) ? backupPaletteActions(backup) : []}
        />
      ) : null}
      {shell.notificationsOpen ? (
        <NotificationsPanel
          view={accountData}
          onClose={() => shell.setNotificationsOpen(false)}
          onNavigate={navigateFrom(shell.setNotificationsOpen)}
        />
      ) : null}
      {shell.helpOpen ? (
        <HelpPanel onClose={() => shell.setHelpOpen(false)} onNavigate={navigateFrom(shell.setHelpOpen)} />
      ) : null}
      {shell.profileOpen ? (
        <ProfilePanel
          user={user}
          organizationName={organizationName}
          onClose={() => shell.setProfileOpen(false)}
          onOpenSettings={() => navigateFrom(shell.setProfileOpen)("mipangilio")}
        />
      ) : null}
      {shell.openModal ? (
        <RecordingModal
          type={shell.openModal}
          data={accountData}
          onClose={() => shell.setOpenModal(null)}
          notify={shell.notify}
        />
      ) : null}
      {shell.statement ? (
        <StatementView data={accountData} memberId={shell.statement.memberId} onClose={shell.closeStatement} />
      ) : null}
      {backup.dialog}
      {shell.toast ? <Toast text={shell.toast} onDismiss={shell.dismissToast} /> : null}
    </div>
  );
}
