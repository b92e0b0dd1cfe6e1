// The left column: brand, group switcher, page navigation, settings, help and the user.
import { CircleHelp, Settings, X } from "lucide-react";
import { useEffect, useRef } from "react";
import { AppLink } from "../foundation/AppLink";
import { BrandMark } from "../foundation/BrandMark";
import { NAVIGATION } from "./navigation";
import { OrganizationSwitcher, type OrganizationEntry } from "./OrganizationSwitcher";
import type { PageKey } from "../foundation/pageProps";
import type { ShellState } from "./useShellState";
import type { UserSummary } from "./userSummary";

interface SidebarProps {
  shell: ShellState;
  user: UserSummary;
  organizationName: string;
  organizations: OrganizationEntry[];
  activeOrganizationId: string;
  onOrganizationSelect: (id: string) => void;
  onCreateOrganization: () => void;
}

function navClass(active: boolean): string {
  return active ? "app-nav-item is-active" : "app-nav-item";
}

export function Sidebar({ shell, user, organizationName, ...organizationProps }: SidebarProps) {
  const isActive = (key: PageKey) => shell.activeView === key;
  const navRef = useRef<HTMLElement>(null);
  // The page list scrolls on its own in a short window: opened, it shows the current page.
  useEffect(() => {
    if (shell.sidebarOpen) navRef.current?.querySelector('[aria-current="page"]')?.scrollIntoView?.({ block: "nearest" });
  }, [shell.sidebarOpen]);
  return (
    <aside className={shell.sidebarOpen ? "app-sidebar is-open" : "app-sidebar"}>
      <div className="app-sidebar-brand">
        <AppLink href="/" className="app-brand-link">
          <BrandMark size={28} />
          <span>FERNO</span>
        </AppLink>
        <button
          type="button"
          className="icon-button app-sidebar-close"
          aria-label="Funga menyu"
          onClick={() => shell.setSidebarOpen(false)}
        >
          <X size={18} aria-hidden="true" />
        </button>
      </div>

      <OrganizationSwitcher
        organizationName={organizationName}
        statusLabel={user.organizationStatus}
        menuOpen={shell.organizationMenuOpen}
        setMenuOpen={shell.setOrganizationMenuOpen}
        onShowAllGroups={() => shell.changeView("vikundi")}
        {...organizationProps}
      />

      <nav className="app-nav" aria-label="Menyu ya mfumo" ref={navRef}>
        {NAVIGATION.map((group) => (
          <div className="app-nav-group" key={group.label}>
            <p className="app-nav-label">{group.label}</p>
            {group.items.map(({ key, label, icon: Icon }) => (
              <button
                key={key}
                type="button"
                className={navClass(isActive(key))}
                aria-current={isActive(key) ? "page" : undefined}
                onClick={() => shell.changeView(key)}
              >
                <Icon size={18} aria-hidden="true" />
                {label}
              </button>
            ))}
          </div>
        ))}
      </nav>

      <div className="app-sidebar-footer">
        <button
          type="button"
          className={navClass(isActive("mipangilio"))}
          aria-current={isActive("mipangilio") ? "page" : undefined}
          onClick={() => shell.changeView("mipangilio")}
        >
          <Settings size={18} aria-hidden="true" />
          Mipangilio
        </button>
        <button
          type="button"
          className="app-nav-item"
          onClick={() => {
            shell.setHelpOpen(true);
            shell.setSidebarOpen(false);
          }}
        >
          <CircleHelp size={18} aria-hidden="true" />
          Msaada
        </button>
        <button
          type="button"
          className="app-user-button"
          aria-label="Fungua wasifu"
          onClick={() => shell.setProfileOpen(true)}
        >
          <span className="glyph-tile user-avatar">{user.initials}</span>
          <span className="app-user-text">
            <strong title={user.displayName}>{user.displayName}</strong>
            <small>{user.roleLabel}</small>
          </span>
        </button>
      </div>
    </aside>
  );
}
