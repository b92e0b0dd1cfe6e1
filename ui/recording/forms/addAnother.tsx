// Adding members one after another: "Hifadhi na ongeza mwingine" saves like the save button, then
// keeps the dialog open with an empty form and says who was added, instead of closing.
import { CheckCircle2 } from "lucide-react";
import { useEffect, useState, type FormEvent, type RefObject } from "react";
import "./addAnother.css";

export const ADD_ANOTHER_LABEL = "Hifadhi na ongeza mwingine";
const ADD_ANOTHER = "add-another";

export function useAddAnother(enabled: boolean, bodyRef: RefObject<HTMLElement | null>) {
  // Each saved member starts a new round: the form is drawn afresh, so every field is empty.
  const [round, setRound] = useState(0);
  const [savedText, setSavedText] = useState("");
  useEffect(() => {
    if (round > 0) bodyRef.current?.querySelector<HTMLElement>("input:not([type=hidden]), select, textarea")?.focus();
  }, [round, bodyRef]);
  return {
    round,
    savedText,
    /** Whether the button that submitted the form was this one (Enter and Ctrl+Enter save and close). */
    asked: (event: FormEvent<HTMLFormElement>) =>
      enabled && (event.nativeEvent as SubmitEvent).submitter?.getAttribute("name") === ADD_ANOTHER,
    /** The success notice of a save that asked for another: the dialog stays, emptied. */
    saved: (text: string) => {
      setSavedText(text);
      setRound((current) => current + 1);
    },
    /** Typing the next member clears the notice of the last one. */
    clear: () => setSavedText(""),
  };
}

export function AddAnotherButton({ disabled }: { disabled: boolean }) {
  return (
    <button type="submit" name={ADD_ANOTHER} className="button button-light" disabled={disabled}>
      {ADD_ANOTHER_LABEL}
    </button>
  );
}

export function SavedNotice({ text }: { text: string }) {
  if (!text) return null;
  return (
    <p className="recording-saved" role="status">
      <CheckCircle2 size={16} aria-hidden="true" /> {text}
    </p>
  );
}
