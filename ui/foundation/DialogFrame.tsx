// The frame every modal of the pages shares: overlay, titled header with the close icon, focus
// kept inside, Escape and a press outside closing it.
import { Loader2, X } from "lucide-react";
import { useEffect, useId, useRef, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";

function focusableIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>("button:not(:disabled), [href], [tabindex]:not([tabindex='-1'])"));
}

/** Keeps Tab and Shift+Tab inside the dialog. */
export function trapTab(event: KeyboardEvent<HTMLDivElement>) {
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
export function useDialogFocus(onClose: () => void) {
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

interface DialogFrameProps {
  title: string;
  subtitle: ReactNode;
  /** Extra classes of the dialog box (its width). */
  className: string;
  onClose: () => void;
  /** The body and footer. */
  children: ReactNode;
}

export function DialogFrame({ title, subtitle, className, onClose, children }: DialogFrameProps) {
  const titleId = useId();
  const closeRef = useDialogFocus(onClose);
  const closeOnOutsidePress = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };
  return createPortal(
    <div className="overlay" onMouseDown={closeOnOutsidePress}>
      <div className={`dialog ${className}`} role="dialog" aria-modal="true" aria-labelledby={titleId} onKeyDown={trapTab}>
        <header className="dialog-header">
          <div>
            <h2 id={titleId}>{title}</h2>
            <p>{subtitle}</p>
          </div>
          <button ref={closeRef} type="button" className="icon-button" aria-label="Funga" onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        {children}
      </div>
    </div>,
    document.body,
  );
}

/** A save button's text, or the spinner and "Inahifadhi…" while it waits. */
export function SavingLabel({ saving, label }: { saving: boolean; label: string }) {
  return saving ? (
    <>
      <Loader2 className="spin" size={16} aria-hidden="true" />
      Inahifadhi…
    </>
  ) : (
    <>{label}</>
  );
}
