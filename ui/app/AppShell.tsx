// The frame of an open group: sidebar, top bar, page header, the active page and the overlays.
// Pages of cycle figures show the chosen cycle; everything that writes works on the current one.
import { useEffect } from "react";
import { ReadOnlyViewContext } from "../pages/blocks/readOnlyView";
import { StatementView } from "../pages/statement/StatementView";
import { RecordRequestContext } from "../foundation/recordRequest";
import { RecordingModal } from "../recording/RecordingModal";
import { useBackupActions } from "../settings/useBackupActions";
import { canEditSettings } from "../settings/settingsUser";
import type { LedgerView } from "../model/types";
import type { RecordingType } from "../recording/recordingTypes";
import { CommandPalette } from "../shell/CommandPalette";
import { viewForPage } from "../shell/cycleChoice";
import { HelpPanel } from "../shell/HelpPanel";
import { NotificationsPanel } from "../shell/NotificationsPanel";
import type { OrganizationEntry } from "../shell/OrganizationSwitcher";
import { PageBody } from "./PageBody";
import { PageHeader } from "../shell/PageHeader";
import { backupPaletteActions, recordingPaletteActions } from "../shell/paletteActions";
import type { PageKey } from "../foundation/pageProps";
import { ProfilePanel } from "../shell/ProfilePanel";
import { Sidebar } from "../shell/Sidebar";
import { Toast } from "../shell/Toast";
import { TopBar } from "../shell/TopBar";
import { useShellState } from "../shell/useShellState";
import { userSummary } from "../shell/userSummary";
import "../shell/shell.css";

export interface AppShellProps {
  accountMode: boolean;
  organizationName: string;
  /** The view of the chosen cycle, read-only when that is an earlier one. */
  accountData: LedgerView;
  /** The view of the current cycle, when an earlier one is chosen; defaults to `accountData`. */
  currentData?: LedgerView;
  /** Shows another cycle's figures; the current cycle's id (or "") brings the pages back to it. */
  onCycleSelect?: (cycleId: string) => void | Promise<void>;
  /**
   * Every cycle's rows in one view, for the member statements; asked for only when one is shown, and
   * null while it is being read. Without it the current cycle's view stands in, which is the whole
   * history of a group of one cycle.
   */
  historyView?: () => LedgerView | null;
  /** A statement is shown (true) or closed (false), so that every cycle is read for it. */
  onHistoryNeeded?: (needed: boolean) => void;
  organizations: OrganizationEntry[];
  activeOrganizationId: string;
  onOrganizationSelect: (id: string) => void;
  onCreateOrganization: () => void;
}

export function AppShell({
  organizationName,
  accountData,
  currentData = accountData,
  onCycleSelect = () => undefined,
  historyView = () => currentData,
  onHistoryNeeded,
  organizations,
  activeOrganizationId,
  onOrganizationSelect,
  onCreateOrganization,
}: AppShellProps) {
  const shell = useShellState();
  const user = userSummary(currentData);
  const backup = useBackupActions({ notify: shell.notify });
  const pageData = viewForPage(shell.activeView, accountData, currentData);
  const showsStatement = shell.statement !== null;
  useEffect(() => {
    if (!showsStatement || !onHistoryNeeded) return;
    onHistoryNeeded(true);
    return () => onHistoryNeeded(false);
  }, [showsStatement, onHistoryNeeded]);

  /** Every recording form opens on the current cycle: an earlier one shown is left first. */
  function startRecording(type: RecordingType) {
    if (accountData.readOnly) onCycleSelect(currentData.currentCycle?.id ?? "");
    shell.setOpenModal({ type });
  }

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
            view={pageData}
            onAction={startRecording}
            onCycleSelect={onCycleSelect}
          />
          <div className="app-page-body">
            <ReadOnlyViewContext.Provider value={pageData.readOnly}>
              <RecordRequestContext.Provider value={shell.recordRequests}>
                <PageBody
                  activeView={shell.activeView}
                  data={pageData}
                  query={shell.query}
                  setQuery={shell.setQuery}
                  changeView={shell.changeView}
                  notify={shell.notify}
                  openStatement={shell.openStatement}
                />
              </RecordRequestContext.Provider>
            </ReadOnlyViewContext.Provider>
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
          actions={canEditSettings(currentData.user) ? backupPaletteActions(backup) : []}
          recordings={recordingPaletteActions(user.role, startRecording)}
        />
      ) : null}
      {shell.notificationsOpen ? (
        <NotificationsPanel
          view={currentData}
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
          type={shell.openModal.type}
          data={currentData}
          corrected={shell.openModal.corrected}
          onClose={() => shell.setOpenModal(null)}
          notify={shell.notify}
        />
      ) : null}
      {shell.statement ? (
        <StatementView data={pageData} history={historyView()} memberId={shell.statement.memberId} onClose={shell.closeStatement} />
      ) : null}
      {backup.dialog}
      {shell.toast ? <Toast text={shell.toast} onDismiss={shell.dismissToast} /> : null}
    </div>
  );
}
