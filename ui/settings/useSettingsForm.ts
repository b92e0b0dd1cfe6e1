import { useState, type FormEvent } from "react";
import { checkFields } from "../foundation/fieldCheck";
import { readForm, type FormFields } from "./formFields";

/**
 * Submits a settings form without the browser's own submission or checks: the form's own check
 * shows each failing field's text beside it first. An add form is emptied after a successful
 * addition by mounting it afresh under a new key.
 */
export function useSettingsForm(submit: (fields: FormFields) => Promise<boolean>, emptyAfterSuccess = false) {
  const [generation, setGeneration] = useState(0);
  function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (!checkFields(event.currentTarget)) return;
    void submit(readForm(event.currentTarget)).then((done) => {
      if (done && emptyAfterSuccess) setGeneration((current) => current + 1);
    });
  }
  return { key: generation, onSubmit, adds: emptyAfterSuccess };
}
