// The phone field of every form: a number of Tanzania or nothing, refused beside the field otherwise.
import type { InputHTMLAttributes } from "react";
import { phoneRefusal } from "../model/phone";
import { useValidityRule } from "./useValidityRule";

export function PhoneInput(props: Omit<InputHTMLAttributes<HTMLInputElement>, "type" | "onChange">) {
  const rule = useValidityRule<HTMLInputElement>((input) => phoneRefusal(input.value));
  return <input {...props} ref={rule.ref} type="tel" inputMode="tel" onChange={rule.check} />;
}
