// The shared date field: shown and typed day first ("05/09/2026") whatever the browser's own
// order, submitted as the ISO date the books store. A text that is not a real date stays as typed
// with its reason beside the field; a rule of the form (a date within the cycle) is checked too.
import { useEffect, useRef, useState, type InputHTMLAttributes } from "react";
import { DATE_PLACEHOLDER, DATE_TEXT_REFUSAL, dayFirstText, readDayFirstDate } from "./dayFirstDate";

export interface DateInputProps
  extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "defaultValue" | "onChange" | "type" | "name"> {
  name?: string;
  /** A controlled field's ISO date. */
  value?: string;
  /** An uncontrolled field's first ISO date. */
  defaultValue?: string;
  /** Told of every readable date typed (ISO, "" for none). */
  onValueChange?: (iso: string) => void;
  /** The form's own rule for a readable date: its refusal, or "" when the date may stand. */
  refusal?: (iso: string) => string;
}

export function DateInput({ name, value, defaultValue = "", onValueChange, refusal, required, disabled, ...inputProps }: DateInputProps) {
  const controlled = value !== undefined;
  const [text, setText] = useState(() => dayFirstText(controlled ? value : defaultValue));
  const read = readDayFirstDate(text);
  // A parent that sets another date (a reset, a proposal) is shown; typing that reads as it is kept.
  const shown = controlled ? dayFirstText(value) : "";
  if (controlled && read !== value && text !== shown && !(read === null && value === "")) setText(shown);
  const iso = read ?? "";
  const inputRef = useRef<HTMLInputElement>(null);

  let message = "";
  if (read === null) message = DATE_TEXT_REFUSAL;
  else if (read === "") message = required ? "Weka tarehe." : "";
  else message = refusal?.(read) ?? "";
  useEffect(() => {
    inputRef.current?.setCustomValidity(message);
  }, [message]);

  function handleTyping(typed: string) {
    setText(typed);
    const reading = readDayFirstDate(typed);
    if (reading !== null) onValueChange?.(reading);
    else if (controlled) onValueChange?.("");
  }

  return (
    <>
      {name ? <input type="hidden" name={name} value={iso} disabled={disabled} /> : null}
      <input
        {...inputProps}
        ref={inputRef}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        placeholder={DATE_PLACEHOLDER}
        required={required}
        disabled={disabled}
        value={text}
        onChange={(event) => handleTyping(event.target.value)}
        onBlur={() => {
          if (read) setText(dayFirstText(read));
        }}
      />
    </>
  );
}
