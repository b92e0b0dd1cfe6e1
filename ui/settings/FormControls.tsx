// Small controls shared by the settings forms.
import { Loader2 } from "lucide-react";
import type { ReactNode } from "react";

interface SubmitButtonProps {
  label: string;
  saving: boolean;
  /** The chairperson gate or a missing cycle. */
  blocked?: boolean;
  /** Whether the label reads "Inahifadhi…" while saving. */
  savingLabel?: boolean;
}

export function SubmitButton({ label, saving, blocked = false, savingLabel = true }: SubmitButtonProps) {
  return (
    <button type="submit" className="button button-dark" disabled={saving || blocked} aria-busy={saving || undefined}>
      {saving ? <Loader2 className="spin" size={16} aria-hidden="true" /> : null}
      {saving && savingLabel ? "Inahifadhi…" : label}
    </button>
  );
}

export function FormFooter({ children }: { children: ReactNode }) {
  return <div className="settings-form-footer">{children}</div>;
}

interface Choice {
  value: string;
  label: string;
}

export function ChoiceOptions({ choices }: { choices: readonly Choice[] }) {
  return (
    <>
      {choices.map((choice) => (
        <option key={choice.value} value={choice.value}>
          {choice.label}
        </option>
      ))}
    </>
  );
}
