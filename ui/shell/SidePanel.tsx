// The frame of the notifications, help and profile panels: a sheet at the right over a dimmed overlay.
import { useEffect, useRef, type ReactNode } from "react";
import { ArrowRight, X } from "lucide-react";

interface SidePanelProps {
  label: string;
  eyebrow: string;
  title: string;
  closeLabel: string;
  onClose: () => void;
  children: ReactNode;
}

export function SidePanel({ label, eyebrow, title, closeLabel, onClose, children }: SidePanelProps) {
  const panelRef = useRef<HTMLElement>(null);
  useEffect(() => panelRef.current?.focus(), []);

  return (
    <div className="overlay side-overlay" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <aside className="side-panel" role="dialog" aria-modal="true" aria-label={label} tabIndex={-1} ref={panelRef}>
        <header className="side-panel-header">
          <div>
            <small className="side-panel-eyebrow">{eyebrow}</small>
            <h2>{title}</h2>
          </div>
          <button type="button" className="icon-button" aria-label={closeLabel} onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div className="side-panel-body">{children}</div>
      </aside>
    </div>
  );
}

interface PanelEntryProps {
  icon: ReactNode;
  title: string;
  detail: string;
  onChoose: () => void;
}

/** One choosable line of a panel: icon, bold title, detail and an arrow. */
export function PanelEntry({ icon, title, detail, onChoose }: PanelEntryProps) {
  return (
    <button type="button" className="panel-entry" onClick={onChoose}>
      <span className="glyph-tile panel-entry-icon">{icon}</span>
      <span className="panel-entry-text">
        <strong>{title}</strong>
        <small>{detail}</small>
      </span>
      <ArrowRight size={16} className="panel-entry-arrow" aria-hidden="true" />
    </button>
  );
}
