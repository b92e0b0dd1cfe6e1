// What a field shows of the form's own checks: the text beside a field that failed, and the mark
// of a field that must be filled.
import { useEffect, useState } from "react";
import { FIELD_REFUSAL_EVENT, isControl, validityText } from "./fieldCheck";
import "./fieldCheck.css";

/**
 * The text a field shows beside its control. Spread `frame` on the element around the caption and
 * control: a failed check or a refusal inside it shows, and any change of the field clears it.
 */
export function useFieldMessage() {
  const [message, setMessage] = useState("");
  const [frame, setFrame] = useState<HTMLElement | null>(null);
  useEffect(() => {
    if (!frame) return;
    // "invalid" does not bubble, so the frame listens on the way down.
    const onInvalid = (event: Event) => {
      // A money field already shows the entry it refused, under itself.
      const shownByField = frame.querySelector(".amount-refusal") !== null;
      setMessage(isControl(event.target) && !shownByField ? validityText(event.target) : "");
    };
    const onRefusal = (event: Event) => setMessage(String((event as CustomEvent<unknown>).detail ?? ""));
    frame.addEventListener("invalid", onInvalid, true);
    frame.addEventListener(FIELD_REFUSAL_EVENT, onRefusal, true);
    return () => {
      frame.removeEventListener("invalid", onInvalid, true);
      frame.removeEventListener(FIELD_REFUSAL_EVENT, onRefusal, true);
    };
  }, [frame]);
  // Cleared through React's own events, in the same update as the control's: a render of its own
  // between the typing and the control's handler would put the control's old value back.
  const clear = () => setMessage("");
  return { frame: { ref: setFrame, onInput: clear, onChange: clear }, message };
}

export function FieldMessage({ id, message }: { id: string; message: string }) {
  if (!message) return null;
  return (
    <span id={id} className="field-message" role="alert">
      {message}
    </span>
  );
}

/** After the caption of a field that must be filled; the control itself says so to a screen reader. */
export function RequiredMark() {
  return (
    <span className="field-required" aria-hidden="true">
      *
    </span>
  );
}

/** Explains the mark once per form; a form without a required field hides it. */
export function RequiredLegend() {
  return (
    <p className="required-legend">
      <span className="required-legend-mark" aria-hidden="true">
        *
      </span>{" "}
      lazima
    </p>
  );
}
