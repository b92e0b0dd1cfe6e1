import type { ReactNode } from "react";

/** A titled panel of the dashboard. */
export function DashboardSection({ id, title, subtitle, children }: { id: string; title: string; subtitle: string; children: ReactNode }) {
  return (
    <section className="page-section panel" aria-labelledby={id}>
      <header className="section-header">
        <div>
          <h2 className="section-title" id={id}>
            {title}
          </h2>
          <p className="section-subtitle">{subtitle}</p>
        </div>
      </header>
      {children}
    </section>
  );
}
