import { Mail } from "lucide-react";
import { StatusBadge } from "../pages/blocks";

/** One fixed entry; nothing is read or written. */
export function IntegrationsSection() {
  return (
    <ul className="settings-list" aria-label="Miunganisho">
      <li className="settings-row settings-row-person">
        <span className="glyph-tile settings-avatar" aria-hidden="true">
          <Mail size={17} />
        </span>
        <div className="settings-row-text">
          <strong>Barua pepe za taarifa</strong>
          <span className="muted">Inatumia barua pepe iliyothibitishwa ya akaunti.</span>
        </div>
        <StatusBadge tone="success">Imeunganishwa</StatusBadge>
      </li>
    </ul>
  );
}
