import { ChevronLeft, ChevronRight, ChevronsLeft, ChevronsRight, type LucideIcon } from "lucide-react";
import { pageLabel, rangeLabel, type PageBounds } from "./paging";
import "./blocks.css";

interface PagerProps {
  bounds: PageBounds;
  total: number;
  /** The list's name, so each pager is told apart by assistive technology. */
  label: string;
  onPage: (page: number) => void;
}

interface StepProps {
  icon: LucideIcon;
  text: string;
  /** Where the text stands beside the icon; without it the button shows its icon only. */
  textSide?: "before" | "after";
  to: number;
  bounds: PageBounds;
  onPage: (page: number) => void;
}

// A button at the end of the list stays focusable (aria-disabled, not disabled), so paging to the
// last page with the keyboard does not drop focus on the page's body.
function Step({ icon: Icon, text, textSide, to, bounds, onPage }: StepProps) {
  const inactive = to < 1 || to > bounds.pageCount || to === bounds.page;
  const icon = <Icon size={16} aria-hidden="true" />;
  return (
    <button
      type="button"
      className="button button-light pager-button"
      aria-label={textSide ? undefined : text}
      title={textSide ? undefined : text}
      aria-disabled={inactive}
      onClick={() => {
        if (!inactive) onPage(to);
      }}
    >
      {textSide === "after" || !textSide ? icon : null}
      {textSide ? <span>{text}</span> : null}
      {textSide === "before" ? icon : null}
    </button>
  );
}

/** Which rows are shown, and the buttons to the first, previous, next and last page. */
export function Pager({ bounds, total, label, onPage }: PagerProps) {
  const step = { bounds, onPage };
  return (
    <nav className="list-toolbar pager" aria-label={`Kurasa za ${label}`}>
      <span className="pager-range">Mistari {rangeLabel(bounds, total)}</span>
      <div className="pager-steps">
        <Step icon={ChevronsLeft} text="Ukurasa wa kwanza" to={1} {...step} />
        <Step icon={ChevronLeft} text="Nyuma" textSide="after" to={bounds.page - 1} {...step} />
        <span className="pager-page" aria-live="polite">
          {pageLabel(bounds)}
        </span>
        <Step icon={ChevronRight} text="Mbele" textSide="before" to={bounds.page + 1} {...step} />
        <Step icon={ChevronsRight} text="Ukurasa wa mwisho" to={bounds.pageCount} {...step} />
      </div>
    </nav>
  );
}
