// A field checked by one of the program's own rules (a date within the cycle, a member number not in
// use): the rule's text is the control's validity message, so the form's check shows it beside it.
import { useCallback, useEffect, useRef, type SyntheticEvent } from "react";

type Control = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

export function useValidityRule<Element extends Control>(rule: (control: Element) => string) {
  const control = useRef<Element>(null);
  const ruleRef = useRef(rule);
  ruleRef.current = rule;
  const check = useCallback((event?: SyntheticEvent<Element>) => {
    const target = event?.currentTarget ?? control.current;
    target?.setCustomValidity(ruleRef.current(target));
  }, []);
  // The rule reads the group's data, which a refresh can change: check again after each render.
  useEffect(() => check());
  return { ref: control, check };
}
