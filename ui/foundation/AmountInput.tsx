// The shared whole-shilling money field: shows grouped digits, submits the plain number.
import { useEffect, useRef, useState, type InputHTMLAttributes } from "react";
import { amountValidityMessage, formatAmount, readAmount } from "./amount";

type AmountValue = number | string | null | undefined;

export interface AmountInputProps
  extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "defaultValue" | "min" | "max" | "onChange" | "type"> {
  value?: AmountValue;
  defaultValue?: AmountValue;
  min?: number;
  max?: number;
  onValueChange?: (amount: number) => void;
}

export function AmountInput({
  name,
  value,
  defaultValue,
  min = 0,
  max,
  onValueChange,
  required,
  disabled,
  ...inputProps
}: AmountInputProps) {
  const [ownAmount, setOwnAmount] = useState(() => readAmount(defaultValue));
  const controlled = value !== undefined;
  const amount = controlled ? readAmount(value) : ownAmount;
  const inputRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    inputRef.current?.setCustomValidity(amountValidityMessage(amount, { min, max, required }));
  }, [amount, min, max, required]);

  function handleTyping(text: string) {
    const typed = readAmount(text);
    if (!controlled) setOwnAmount(typed);
    onValueChange?.(typed ?? 0);
  }

  return (
    <>
      {name ? <input type="hidden" name={name} value={amount ?? ""} disabled={disabled} /> : null}
      <input
        {...inputProps}
        ref={inputRef}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        required={required}
        disabled={disabled}
        value={formatAmount(amount)}
        onChange={(event) => handleTyping(event.target.value)}
      />
    </>
  );
}
