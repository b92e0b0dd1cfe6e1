import { personInitials } from "../model/format";
import { StatusBadge } from "../pages/blocks";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";
import { userContactLine } from "./settingsUser";

/** Shows the signed-in user only; nothing here writes. */
export function RolesSection({ data }: SectionProps) {
  const user = data.user;
  return (
    <>
      <SectionToolbar title="Mtumiaji wa sasa" description="Aliyefungua kikundi hiki kwenye kompyuta hii, pamoja na wadhifa wake kikundini." />
      {user ? (
        <ul className="settings-list" aria-label="Mtumiaji wa sasa">
          <li className="settings-row settings-row-person">
            <span className="glyph-tile settings-avatar" aria-hidden="true">
              {personInitials(user.displayName)}
            </span>
            <div className="settings-row-text">
              <strong>{user.displayName}</strong>
              <span className="muted">{userContactLine(user)}</span>
            </div>
            <StatusBadge tone="success">Inatumika</StatusBadge>
          </li>
        </ul>
      ) : null}
    </>
  );
}
