// Breadcrumbs, title, subtitle, the cycle selector and the page's recording buttons; on an earlier
// cycle the banner that says it is read-only, and no recording buttons. A recording the cycle no
// longer takes (the share-out check once paid) is left out; its page says why.
import { Lock, Plus } from "lucide-react";
import { useRef } from "react";
import type { LedgerView } from "../model/types";
import { recordingRefusal } from "../recording/recordingCatalog";
import type { RecordingType } from "../recording/recordingTypes";
import { BACK_TO_CURRENT, readOnlyNotice, showsCycleSelector } from "./cycleChoice";
import { CycleSelector } from "./CycleSelector";
import type { PageKey } from "../foundation/pageProps";
import { PAGES, pageActions } from "./pages";

interface PageHeaderProps {
  activeView: PageKey;
  organizationName: string;
  role: string;
  /** The view the page shows. */
  view: LedgerView;
  onAction: (type: RecordingType) => void;
  onCycleSelect: (cycleId: string) => void | Promise<void>;
}

function ReadOnlyBanner({ text, onBack }: { text: string; onBack: () => void }) {
  return (
    <div className="cycle-readonly-banner" role="note">
      <Lock size={18} aria-hidden="true" />
      <p>{text}</p>
      <button type="button" className="button button-light" onClick={onBack}>
        {BACK_TO_CURRENT}
      </button>
    </div>
  );
}

export function PageHeader({ activeView, organizationName, role, view, onAction, onCycleSelect }: PageHeaderProps) {
  const page = PAGES[activeView];
  const actions = pageActions(activeView, role, view.readOnly);
  const secondary = actions.secondary.filter((action) => !recordingRefusal(action.type, view));
  const primary = actions.primary && !recordingRefusal(actions.primary.type, view) ? actions.primary : undefined;
  const selector = showsCycleSelector(activeView, view);
  const notice = readOnlyNotice(view);
  const currentId = view.currentCycle?.id ?? "";
  const selectorRef = useRef<HTMLButtonElement>(null);
  // The banner's button goes away with the banner; focus moves to the selector that stays.
  const backToCurrent = () => {
    onCycleSelect(currentId);
    selectorRef.current?.focus();
  };
  return (
    <>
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
        {selector || secondary.length > 0 || primary ? (
          <div className="page-actions">
            {selector ? <CycleSelector view={view} onSelect={onCycleSelect} buttonRef={selectorRef} /> : null}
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
      {notice ? <ReadOnlyBanner text={notice} onBack={backToCurrent} /> : null}
    </>
  );
}
