// Breadcrumbs, title, subtitle and the page's recording buttons.
import { Plus } from "lucide-react";
import type { RecordingType } from "../recording/recordingTypes";
import type { PageKey } from "./pageProps";
import { PAGES, pageActions } from "./pages";

interface PageHeaderProps {
  activeView: PageKey;
  organizationName: string;
  role: string;
  onAction: (type: RecordingType) => void;
}

export function PageHeader({ activeView, organizationName, role, onAction }: PageHeaderProps) {
  const page = PAGES[activeView];
  const { secondary, primary } = pageActions(activeView, role);
  return (
    <div className="page-header">
      <div className="page-header-text">
        <nav className="breadcrumbs" aria-label="Mahali ulipo">
          <span>{organizationName}</span>
          <span aria-hidden="true">/</span>
          <strong>{page.title}</strong>
        </nav>
        <h1>{page.title}</h1>
        <p>{page.subtitle}</p>
      </div>
      {secondary.length > 0 || primary ? (
        <div className="page-actions">
          {secondary.map(({ label, type, icon: Icon }) => (
            <button key={type} type="button" className="button button-light" onClick={() => onAction(type)}>
              {Icon ? <Icon size={16} aria-hidden="true" /> : null} {label}
            </button>
          ))}
          {primary ? (
            <button type="button" className="button button-dark" onClick={() => onAction(primary.type)}>
              <Plus size={16} aria-hidden="true" />
              {primary.label}
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
