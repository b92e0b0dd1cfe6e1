// The "Mzunguko" button of the page header and its menu of the group's cycles, newest first.
import { Check, ChevronDown, History, Loader2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type RefObject } from "react";
import type { LedgerView } from "../model/types";
import { StatusBadge } from "../foundation/StatusBadge";
import { CURRENT_CYCLE_MARK, cycleChoices, type CycleChoice } from "./cycleChoice";
import { useOutsidePress } from "./useOutsidePress";

interface CycleSelectorProps {
  view: Pick<LedgerView, "cycles" | "cycle" | "currentCycle">;
  /**
   * Shows that cycle's figures; the current cycle's id brings the pages back to it. A promise says the
   * cycle is still being read: the button shows that it waits.
   */
  onSelect: (cycleId: string) => void | Promise<void>;
  /** The selector's button, for the header to put focus back on it. */
  buttonRef: RefObject<HTMLButtonElement | null>;
}

function ChoiceBadge({ choice }: { choice: CycleChoice }) {
  return <StatusBadge tone={choice.closed ? "neutral" : "success"}>{choice.status}</StatusBadge>;
}

export function CycleSelector({ view, onSelect, buttonRef }: CycleSelectorProps) {
  const [open, setOpen] = useState(false);
  const [reading, setReading] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const itemRefs = useRef<(HTMLButtonElement | null)[]>([]);
  const choices = cycleChoices(view);
  const viewedIndex = Math.max(0, choices.findIndex((choice) => choice.viewed));
  const viewed = choices[viewedIndex];

  useEffect(() => {
    if (!open) return;
    // The menu opens on the cycle shown, so the arrows move from there.
    itemRefs.current[viewedIndex]?.focus();
  }, [open, viewedIndex]);

  const closeMenu = useCallback(() => setOpen(false), []);
  useOutsidePress(rootRef, open, closeMenu);

  if (!viewed) return null;

  function close(returnFocus: boolean) {
    setOpen(false);
    if (returnFocus) buttonRef.current?.focus();
  }

  function choose(choice: CycleChoice) {
    close(true);
    if (choice.viewed) return;
    const pending = onSelect(choice.id);
    if (!pending) return;
    setReading(true);
    void pending.finally(() => setReading(false));
  }

  function moveFocus(event: KeyboardEvent<HTMLDivElement>) {
    const items = itemRefs.current.filter((item): item is HTMLButtonElement => item !== null);
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    const target: Record<string, number> = {
      ArrowDown: (at + 1) % items.length,
      ArrowUp: (at - 1 + items.length) % items.length,
      Home: 0,
      End: items.length - 1,
    };
    if (event.key in target) {
      event.preventDefault();
      items[target[event.key]]?.focus();
    } else if (event.key === "Escape") {
      // Only the menu closes; the page and its other overlays stay as they are.
      event.stopPropagation();
      close(true);
    } else if (event.key === "Tab") {
      close(false);
    }
  }

  return (
    <div className="cycle-selector" ref={rootRef}>
      <span className="cycle-selector-label" aria-hidden="true">
        Mzunguko
      </span>
      <button
        ref={buttonRef}
        type="button"
        className={viewed.current ? "button button-light cycle-selector-button" : "button button-light cycle-selector-button is-past"}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-busy={reading}
        aria-label={`Mzunguko: ${viewed.name}, ${viewed.status}`}
        onClick={() => setOpen((isOpen) => !isOpen)}
        onKeyDown={(event) => {
          if (event.key === "ArrowDown" && !open) {
            event.preventDefault();
            setOpen(true);
          }
        }}
      >
        {reading ? <Loader2 className="spin" size={16} aria-hidden="true" /> : <History size={16} aria-hidden="true" />}
        <span className="cycle-selector-name">{viewed.name}</span>
        <ChoiceBadge choice={viewed} />
        <ChevronDown size={16} aria-hidden="true" />
      </button>
      {open ? (
        <div className="cycle-menu" role="menu" aria-label="Chagua mzunguko" onKeyDown={moveFocus}>
          <div className="cycle-menu-heading" aria-hidden="true">
            Mizunguko ya kikundi
          </div>
          {choices.map((choice, index) => (
            <button
              key={choice.id}
              ref={(item) => {
                itemRefs.current[index] = item;
              }}
              type="button"
              role="menuitemradio"
              aria-checked={choice.viewed}
              className={choice.viewed ? "cycle-menu-item is-active" : "cycle-menu-item"}
              onClick={() => choose(choice)}
            >
              <span className="cycle-menu-text">
                <strong>
                  <span className="cycle-menu-name">{choice.name}</span>
                  {choice.current ? <span className="cycle-current-mark">{CURRENT_CYCLE_MARK}</span> : null}
                </strong>
                <small>{choice.dates}</small>
              </span>
              <ChoiceBadge choice={choice} />
              <span className="cycle-menu-check">{choice.viewed ? <Check size={16} aria-hidden="true" /> : null}</span>
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
