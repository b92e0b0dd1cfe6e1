// The program checks its forms itself (the forms set noValidate): every field that fails shows
// a Swahili text beside it, where the browser would show an English bubble over it.
import { formatDate } from "../model/format";

/** Raised on a form control to show a refusal beside it (for instance one a row builder gave). */
export const FIELD_REFUSAL_EVENT = "ferno:field-refusal";

type Control = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

export function isControl(element: EventTarget | null | undefined): element is Control {
  return element instanceof HTMLInputElement || element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement;
}

function missingText(control: Control): string {
  if (control instanceof HTMLSelectElement) return "Chagua kimojawapo.";
  if (control.type === "date") return "Weka tarehe.";
  if (control.type === "number") return "Weka namba.";
  return "Jaza sehemu hii.";
}

/** A limit as the user reads it: dates in the program's own date form. */
function limitText(control: Control, limit: string): string {
  return control.type === "date" ? formatDate(limit) : limit;
}

function stepText(control: HTMLInputElement): string {
  const decimals = control.step.split(".")[1]?.length ?? 0;
  return decimals === 0 ? "Weka namba kamili." : `Weka namba yenye tarakimu ${decimals} tu baada ya nukta.`;
}

/** Why a control does not pass its checks, in Swahili; empty when it passes. */
export function validityText(control: Control): string {
  const validity = control.validity;
  if (validity.valid) return "";
  // The program's own texts (money and count fields, the cycle's dates, a member number in use).
  if (validity.customError) return control.validationMessage;
  if (validity.valueMissing) return missingText(control);
  if (validity.badInput) return control.type === "date" ? "Weka tarehe sahihi." : "Weka namba tu.";
  if (validity.typeMismatch) {
    return control.type === "email" ? "Andika barua pepe sahihi, mfano jina@mfano.co.tz." : "Andika thamani sahihi.";
  }
  if (control instanceof HTMLInputElement) {
    if (validity.rangeUnderflow) {
      return control.type === "date" ? `Tarehe isiwe kabla ya ${limitText(control, control.min)}.` : `Weka angalau ${control.min}.`;
    }
    if (validity.rangeOverflow) {
      return control.type === "date" ? `Tarehe isiwe baada ya ${limitText(control, control.max)}.` : `Isizidi ${control.max}.`;
    }
    if (validity.stepMismatch) return stepText(control);
  }
  if (validity.tooShort) return `Andika angalau herufi ${control instanceof HTMLSelectElement ? 0 : control.minLength}.`;
  if (validity.tooLong) return `Isizidi herufi ${control instanceof HTMLSelectElement ? 0 : control.maxLength}.`;
  // Patterns here only ask for something visible: a text of blanks counts as nothing typed.
  if (validity.patternMismatch) return missingText(control);
  return "Hakiki sehemu hii.";
}

/** The control a user types into for a field: a money field's own input rather than its hidden number. */
function visibleControl(control: Control): HTMLElement {
  if (control.type !== "hidden") return control;
  return control.parentElement?.querySelector<HTMLElement>("input:not([type=hidden]), select, textarea") ?? control;
}

/**
 * Runs every check of the form: each control that fails raises "invalid", which its field shows
 * beside it. Focus goes to the first field that failed. Answers whether all passed.
 */
export function checkFields(form: HTMLFormElement): boolean {
  if (form.checkValidity()) return true;
  const first = Array.from(form.elements).find((element) => isControl(element) && !element.validity.valid);
  if (isControl(first)) visibleControl(first).focus();
  return false;
}

/** Shows a refusal beside the named field and focuses it; false when the form has no such field. */
export function showFieldRefusal(form: HTMLFormElement, name: string, text: string): boolean {
  const named = form.elements.namedItem(name);
  const control = named instanceof RadioNodeList ? named[0] : named;
  if (!isControl(control)) return false;
  control.dispatchEvent(new CustomEvent(FIELD_REFUSAL_EVENT, { detail: text }));
  visibleControl(control).focus();
  return true;
}
