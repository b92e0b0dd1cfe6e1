// A labelled form field: its caption (marked when it must be filled), one control, a hint, and
// the text of the form's own check when the field fails it.
import { cloneElement, useId, type ReactElement, type ReactNode } from "react";
import { FieldMessage, RequiredMark, useFieldMessage } from "./FieldMessage";

type FieldControl = ReactElement<{ id?: string; "aria-describedby"?: string; required?: boolean }>;

interface FieldProps {
  label: string;
  wide?: boolean;
  hint?: ReactNode;
  /** Marks the caption; by default the control's own `required` says whether it must be filled. */
  required?: boolean;
  /** One control; it gets the caption as its label and the hint and any refusal as its description. */
  children: FieldControl;
}

export function Field({ label, wide, hint, children, required = children.props.required === true }: FieldProps) {
  const id = useId();
  const hintId = `${id}-hint`;
  const messageId = `${id}-message`;
  const { frame, message } = useFieldMessage();
  const describedBy = [hint ? hintId : "", message ? messageId : ""].filter(Boolean).join(" ") || undefined;
  return (
    <div {...frame} className={wide ? "field field-wide" : "field"}>
      <span>
        <label htmlFor={id}>{label}</label>
        {required ? <RequiredMark /> : null}
      </span>
      {cloneElement(children, { id, "aria-describedby": describedBy })}
      <FieldMessage id={messageId} message={message} />
      {hint ? (
        <span id={hintId} className="field-hint">
          {hint}
        </span>
      ) : null}
    </div>
  );
}

