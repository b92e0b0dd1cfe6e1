// The group button at the top of the sidebar and its menu of the groups on this computer.
import { useCallback, useRef, type Dispatch, type SetStateAction } from "react";
import { Check, ChevronsUpDown, LayoutList, Plus } from "lucide-react";
import { personInitials } from "../model/format";
import { useOutsidePress } from "./useOutsidePress";

export interface OrganizationEntry {
  id: string;
  name: string;
}

interface OrganizationSwitcherProps {
  organizationName: string;
  statusLabel: string;
  organizations: OrganizationEntry[];
  activeOrganizationId: string;
  menuOpen: boolean;
  setMenuOpen: Dispatch<SetStateAction<boolean>>;
  onOrganizationSelect: (id: string) => void;
  onCreateOrganization: () => void;
  onShowAllGroups: () => void;
}

export function OrganizationSwitcher({
  organizationName,
  statusLabel,
  organizations,
  activeOrganizationId,
  menuOpen,
  setMenuOpen,
  onOrganizationSelect,
  onCreateOrganization,
  onShowAllGroups,
}: OrganizationSwitcherProps) {
  const rootRef = useRef<HTMLDivElement>(null);

  const closeMenu = useCallback(() => setMenuOpen(false), [setMenuOpen]);
  useOutsidePress(rootRef, menuOpen, closeMenu);

  function choose(id: string) {
    setMenuOpen(false);
    if (id !== activeOrganizationId) onOrganizationSelect(id);
  }

  function create() {
    setMenuOpen(false);
    onCreateOrganization();
  }

  function showAll() {
    setMenuOpen(false);
    onShowAllGroups();
  }

  return (
    <div className="org-switcher" ref={rootRef}>
      <button
        type="button"
        className="org-switcher-button"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        onClick={() => setMenuOpen((open) => !open)}
      >
        <span className="glyph-tile org-avatar">{personInitials(organizationName)}</span>
        <span className="org-switcher-text">
          <strong title={organizationName}>{organizationName}</strong>
          <small>VICOBA · {statusLabel}</small>
        </span>
        <ChevronsUpDown size={16} aria-hidden="true" />
      </button>
      {menuOpen ? (
        <div className="org-menu" role="menu" aria-label="Chagua kikundi">
          <p className="org-menu-heading">Vikundi vyako</p>
          {organizations.map((organization) => {
            const active = organization.id === activeOrganizationId;
            return (
              <button
                key={organization.id}
                type="button"
                role="menuitem"
                className={active ? "org-menu-item is-active" : "org-menu-item"}
                aria-current={active ? "true" : undefined}
                onClick={() => choose(organization.id)}
              >
                <span className="glyph-tile org-avatar org-avatar-small">{personInitials(organization.name)}</span>
                <span className="org-menu-name" title={organization.name}>
                  {organization.name}
                </span>
                {active ? <Check size={16} aria-hidden="true" /> : null}
              </button>
            );
          })}
          <button type="button" role="menuitem" className="org-menu-item org-menu-create" onClick={showAll}>
            <LayoutList size={16} aria-hidden="true" /> Vikundi vyote
          </button>
          <button type="button" role="menuitem" className="org-menu-item org-menu-create" onClick={create}>
            <Plus size={16} aria-hidden="true" /> Ongeza kikundi
          </button>
        </div>
      ) : null}
    </div>
  );
}
