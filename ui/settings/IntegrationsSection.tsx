import { Mail } from "lucide-react";
import { StatusBadge } from "../pages/blocks";

/**
 * One fixed entry; nothing is read or written. The program works without a network and sends no
 * mail, so it says so rather than claiming a connection.
 */
export function IntegrationsSection() {
  return (
    <ul className="settings-list" aria-label="Miunganisho">
      <li className="settings-row settings-row-person">
        <span className="glyph-tile settings-avatar" aria-hidden="true">
          <Mail size={17} />
        </span>
        <div className="settings-row-text">
          <strong>Barua pepe za taarifa</strong>
          <span className="muted">FERNO haitumi barua pepe: ripoti zinapakuliwa kama CSV kutoka ukurasa wa Ripoti.</span>
        </div>
        <StatusBadge tone="neutral">Haijaunganishwa</StatusBadge>
      </li>
    </ul>
  );
}
