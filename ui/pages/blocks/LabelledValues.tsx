import type { ReactNode } from "react";

/** A grid of labelled values, as the group panel and the statements show them. */
export function LabelledValues({ values, className }: { values: readonly (readonly [string, ReactNode])[]; className?: string }) {
  return (
    <dl className={className ? `info-grid ${className}` : "info-grid"}>
      {values.map(([label, value]) => (
        <div key={label} className="info-item">
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
