import { Inbox, type LucideIcon } from "lucide-react";
import "./blocks.css";

export interface EmptyStateProps {
  title: string;
  description: string;
  icon?: LucideIcon;
}

/** Stands in for a list that has no rows. */
export function EmptyState({ title, description, icon: Icon = Inbox }: EmptyStateProps) {
  return (
    <section className="empty-state panel">
      <span className="glyph-tile empty-state-icon" aria-hidden="true">
        <Icon size={22} />
      </span>
      <strong className="empty-state-title">{title}</strong>
      <p className="empty-state-text">{description}</p>
    </section>
  );
}
