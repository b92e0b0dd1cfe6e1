// A whole-number field whose validity message is the form's own text.
import { useEffect, useRef, type InputHTMLAttributes } from "react";
import { countIsValid } from "./countValidity";

interface CountInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "min" | "max"> {
  min: number;
  max: number;
  /** Shown by the browser while the value is missing or out of range. */
  message: string;
}

export function CountInput({ min, max, message, required, ...inputProps }: CountInputProps) {
  const inputRef = useRef<HTMLInputElement>(null);

  function check(input: HTMLInputElement) {
    input.setCustomValidity(countIsValid(input.value, { min, max, required }) ? "" : message);
  }

  // Limits and the value can change from outside (a controlled table cell): check after each render.
  useEffect(() => {
    if (inputRef.current) check(inputRef.current);
  });

  return (
    <input
      {...inputProps}
      ref={inputRef}
      type="number"
      inputMode="numeric"
      min={min}
      max={max}
      step={1}
      required={required}
      onInput={(event) => check(event.currentTarget)}
    />
  );
}
