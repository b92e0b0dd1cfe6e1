// The bar above the page: menu (narrow windows), search, notifications, help, profile, sign-out.
import { Bell, CircleHelp, Menu, Search } from "lucide-react";
import { detectPlatform, searchShortcutLabel } from "../foundation/platform";
import { SignOutButton } from "../foundation/SignOutButton";
import type { ShellState } from "./useShellState";

export function TopBar({ shell, initials }: { shell: ShellState; initials: string }) {
  return (
    <header className="app-topbar">
      <button
        type="button"
        className="icon-button app-menu-button"
        aria-label="Fungua menyu"
        onClick={() => shell.setSidebarOpen(true)}
      >
        <Menu size={18} aria-hidden="true" />
      </button>
      <button type="button" className="app-search" onClick={() => shell.setPaletteOpen(true)}>
        <Search size={16} aria-hidden="true" />
        <span className="app-search-text">Tafuta mwanachama, kumbukumbu au ripoti…</span>
        <kbd>{searchShortcutLabel(detectPlatform(navigator.userAgent))}</kbd>
      </button>
      <div className="app-topbar-actions">
        <button
          type="button"
          className="icon-button"
          aria-label="Fungua arifa"
          onClick={() => {
            shell.setNotificationsOpen(true);
            shell.setHelpOpen(false);
          }}
        >
          <Bell size={18} aria-hidden="true" />
        </button>
        <button
          type="button"
          className="button button-light app-topbar-button"
          onClick={() => {
            shell.setHelpOpen(true);
            shell.setNotificationsOpen(false);
          }}
        >
          <CircleHelp size={16} aria-hidden="true" />
          Msaada
        </button>
        <button type="button" className="button button-light app-topbar-button" onClick={() => shell.setProfileOpen(true)}>
          <span className="glyph-tile user-avatar user-avatar-small">{initials}</span>
          Wasifu
        </button>
        <SignOutButton label="Toka" className="app-topbar-button" />
      </div>
    </header>
  );
}
