// The frame every dialog shares: overlay, titled header with the close icon, body and footer, focus
// kept inside, Escape and a press outside closing it.
import { Loader2, X } from "lucide-react";
import { useEffect, useId, useRef, type FormHTMLAttributes, type KeyboardEvent, type MouseEvent, type ReactNode, type Ref } from "react";
import { createPortal } from "react-dom";

function focusableIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>("button:not(:disabled), [href], [tabindex]:not([tabindex='-1'])"));
}

/** Keeps Tab and Shift+Tab inside the dialog. */
export function trapTab(event: KeyboardEvent<HTMLElement>) {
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

/** The open dialogs, the last opened last: a dialog opened over another is the one Escape closes. */
const openDialogs: object[] = [];

/**
 * Answers Escape (closing, unless the dialog steps back first) and hands focus back to whatever opened
 * the dialog. A dialog that answers Escape itself keeps the key from the shell, which would close it unasked.
 */
export function useDialogFocus(onClose: () => void, onEscape?: () => void) {
  const closeRef = useRef<HTMLButtonElement>(null);
  const answers = useRef({ onClose, onEscape });
  answers.current = { onClose, onEscape };
  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const self = {};
    openDialogs.push(self);
    closeRef.current?.focus();
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape" || openDialogs[openDialogs.length - 1] !== self) return;
      const { onClose: close, onEscape: escape } = answers.current;
      if (!escape) return close();
      event.stopPropagation();
      escape();
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      openDialogs.splice(openDialogs.indexOf(self), 1);
      opener?.focus();
    };
  }, []);
  return closeRef;
}

/** The props of the form a dialog box can be, with its ref. */
export type DialogForm = FormHTMLAttributes<HTMLFormElement> & { ref?: Ref<HTMLFormElement> };

interface DialogFrameProps {
  title: string;
  subtitle: ReactNode;
  /** Extra classes of the dialog box (its width). */
  className: string;
  /** Extra classes of the overlay behind it. */
  overlayClassName?: string;
  /** The close icon and a press outside the box. */
  onClose: () => void;
  /** Escape, when it does more than close: a step back, or a question first. */
  onEscape?: () => void;
  /** While the dialog waits, the close icon and a press outside do nothing. */
  busy?: boolean;
  /** Controls in the header, before the close icon. */
  headerActions?: ReactNode;
  /** When given, the dialog box is this form: its fields and the buttons of its footer belong to it. */
  form?: DialogForm;
  /** The body. */
  children: ReactNode;
  /** The foot of the dialog, after the body: its buttons, or a question. */
  footer?: ReactNode;
}

/**
 * The one frame of every dialog: an overlay, a labelled and described box, its header with the title and
 * the close icon, the body and the footer; Tab kept inside, Escape and a press outside answered.
 */
export function DialogFrame(props: DialogFrameProps) {
  const { title, subtitle, className, overlayClassName, onClose, onEscape, busy = false, headerActions, form, children, footer } = props;
  const titleId = useId();
  const subtitleId = useId();
  const closeRef = useDialogFocus(busy ? () => undefined : onClose, onEscape);
  const closeOnOutsidePress = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget && !busy) onClose();
  };
  const box = {
    className: `dialog ${className}`,
    role: "dialog",
    "aria-modal": true,
    "aria-labelledby": titleId,
    "aria-describedby": subtitle ? subtitleId : undefined,
  } as const;
  const content = (
    <>
      <header className="dialog-header">
        <div>
          <h2 id={titleId}>{title}</h2>
          <p id={subtitleId}>{subtitle}</p>
        </div>
        {headerActions}
        <button ref={closeRef} type="button" className="icon-button" aria-label="Funga" onClick={onClose} disabled={busy}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      {children}
      {footer}
    </>
  );
  return createPortal(
    // Tab goes round inside: from the footer's last button back to the close icon.
    <div className={overlayClassName ? `overlay ${overlayClassName}` : "overlay"} onMouseDown={closeOnOutsidePress} onKeyDown={trapTab}>
      {form ? (
        <form {...form} {...box}>
          {content}
        </form>
      ) : (
        <div {...box}>{content}</div>
      )}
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
