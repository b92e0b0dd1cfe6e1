// The shared whole-shilling money field: shows grouped digits, submits the plain number, and
// keeps a refused entry (a minus sign, cents, letters) on screen with its reason instead of
// quietly turning it into another number.
import { useEffect, useId, useRef, useState, type InputHTMLAttributes } from "react";
import { amountValidityMessage, formatAmount, readAmount, readAmountText } from "./amount";
import "./amountInput.css";

type AmountValue = number | string | null | undefined;

export interface AmountInputProps
  extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "defaultValue" | "min" | "max" | "onChange" | "type"> {
  value?: AmountValue;
  defaultValue?: AmountValue;
  min?: number;
  max?: number;
  onValueChange?: (amount: number) => void;
}

/** Text the user typed that is not an amount, kept as typed until it is changed. */
interface RefusedEntry {
  text: string;
  refusal: string;
  /** Controlled fields: the parent's value once it has answered the report of no amount. */
  answered: boolean;
  answer?: AmountValue;
}

function refusedFrom(value: AmountValue): RefusedEntry | null {
  const { refusal } = readAmount(value);
  return refusal ? { text: String(value), refusal, answered: true, answer: value } : null;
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
  "aria-describedby": describedBy,
  "aria-invalid": invalid,
  ...inputProps
}: AmountInputProps) {
  const controlled = value !== undefined;
  const [ownAmount, setOwnAmount] = useState(() => readAmount(defaultValue).amount);
  const [typedRefusal, setTypedRefusal] = useState<RefusedEntry | null>(() => (controlled ? null : refusedFrom(defaultValue)));
  const inputRef = useRef<HTMLInputElement>(null);
  const messageId = `${useId()}-refusal`;

  // A parent answers the report in the same render as the typing; the refused text stays until
  // the parent sets another value (a reset or a prefill), which then shows instead.
  let refusedEntry = controlled ? (typedRefusal ?? refusedFrom(value)) : typedRefusal;
  if (controlled && typedRefusal) {
    if (!typedRefusal.answered) setTypedRefusal({ ...typedRefusal, answered: true, answer: value });
    else if (!Object.is(typedRefusal.answer, value)) {
      setTypedRefusal(null);
      refusedEntry = refusedFrom(value);
    }
  }
  const amount = refusedEntry ? null : controlled ? readAmount(value).amount : ownAmount;
  const refusal = refusedEntry?.refusal ?? "";
  const message = refusal || amountValidityMessage(amount, { min, max, required });

  useEffect(() => {
    inputRef.current?.setCustomValidity(message);
  }, [message]);

  function handleTyping(text: string) {
    const typed = readAmountText(text);
    setTypedRefusal(typed.refusal ? { text, refusal: typed.refusal, answered: !controlled } : null);
    if (!controlled) setOwnAmount(typed.amount);
    onValueChange?.(typed.amount ?? 0);
  }

  const describedByAll = [describedBy, refusal ? messageId : null].filter(Boolean).join(" ") || undefined;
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
        aria-invalid={refusal ? true : invalid}
        aria-describedby={describedByAll}
        value={refusedEntry ? refusedEntry.text : formatAmount(amount)}
        onChange={(event) => handleTyping(event.target.value)}
      />
      {refusal ? (
        <span id={messageId} className="amount-refusal" role="alert">
          {refusal}
        </span>
      ) : null}
    </>
  );
}
