import { Loader2, X } from "lucide-react";
import { useEffect, useId, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { RecordDetail } from "./recordTypes";
import "./blocks.css";

interface RecordDetailDialogProps extends RecordDetail {
  onClose: () => void;
}

const DEFAULT_SUBTITLE = "Taarifa kamili ya rekodi hii.";

function shownValue(value: ReactNode): ReactNode {
  return value === null || value === undefined || value === "" ? "—" : value;
}

function focusableIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>("button:not(:disabled), [href], [tabindex]:not([tabindex='-1'])"));
}

/** Keeps Tab and Shift+Tab inside the dialog. */
function trapTab(event: KeyboardEvent<HTMLDivElement>) {
  if (event.key !== "Tab") return;
  const items = focusableIn(event.currentTarget);
  if (items.length === 0) return;
  const first = items[0];
  const last = items[items.length - 1];
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}

/** Closes on Escape and hands focus back to whatever opened the dialog. */
function useDialogFocus(onClose: () => void) {
  const closeRef = useRef<HTMLButtonElement>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    closeRef.current?.focus();
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === "Escape") onCloseRef.current();
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      opener?.focus();
    };
  }, []);
  return closeRef;
}

/** A modal with every labelled value of one record, the "Funga" button and the record's actions. */
export function RecordDetailDialog({ title, subtitle, fields, actions = [], onClose }: RecordDetailDialogProps) {
  const titleId = useId();
  const closeRef = useDialogFocus(onClose);
  const [pending, setPending] = useState<number | null>(null);

  const runAction = async (index: number) => {
    setPending(index);
    // An action reports its own failures; one that throws simply keeps the dialog open.
    const mayClose = await actions[index].run().catch(() => false);
    setPending(null);
    if (mayClose) onClose();
  };
  const closeOnOutsidePress = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };

  return createPortal(
    <div className="overlay" onMouseDown={closeOnOutsidePress}>
      <div className="dialog record-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} onKeyDown={trapTab}>
        <header className="dialog-header">
          <div>
            <h2 id={titleId}>{title}</h2>
            <p>{subtitle ?? DEFAULT_SUBTITLE}</p>
          </div>
          <button ref={closeRef} type="button" className="icon-button" aria-label="Funga" onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <dl className="dialog-body detail-grid">
          {fields.map((field) => (
            <div key={field.label} className="detail-item">
              <dt>{field.label}</dt>
              <dd>{shownValue(field.value)}</dd>
            </div>
          ))}
        </dl>
        <footer className="dialog-footer">
          <button type="button" className="button button-light" onClick={onClose}>
            Funga
          </button>
          {actions.map((action, index) => (
            <button
              key={action.label}
              type="button"
              className="button button-dark"
              disabled={pending !== null}
              onClick={() => void runAction(index)}
            >
              {pending === index ? (
                <>
                  <Loader2 className="spin" size={16} aria-hidden="true" />
                  Inahifadhi…
                </>
              ) : (
                action.label
              )}
            </button>
          ))}
        </footer>
      </div>
    </div>,
    document.body,
  );
}
