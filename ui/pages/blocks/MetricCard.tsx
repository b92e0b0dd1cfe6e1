import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import "./blocks.css";

interface MetricCardProps {
  label: string;
  icon: LucideIcon;
  value: ReactNode;
  detail: ReactNode;
  /** When given, the card is a button that leads somewhere (usually another page). */
  onOpen?: () => void;
}

/** A tile with a label and icon, one large figure and a small detail line. */
export function MetricCard({ label, icon: Icon, value, detail, onOpen }: MetricCardProps) {
  const body = (
    <>
      <span className="metric-head">
        <span className="metric-label">{label}</span>
        <Icon className="metric-icon" size={18} aria-hidden="true" />
      </span>
      <strong className="metric-value">{value}</strong>
      <span className="metric-detail">{detail}</span>
    </>
  );
  if (onOpen) {
    return (
      <button type="button" className="metric-card panel metric-card-link" onClick={onOpen}>
        {body}
      </button>
    );
  }
  return <div className="metric-card panel">{body}</div>;
}

/** The row of metric cards at the top of a page. */
export function MetricGrid({ children }: { children: ReactNode }) {
  return <section className="metric-grid">{children}</section>;
}
