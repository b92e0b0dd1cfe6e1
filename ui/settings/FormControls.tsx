// Small controls shared by the settings forms.
import { Loader2 } from "lucide-react";
import { useId, type ReactNode } from "react";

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

interface SelectFieldProps {
  label: string;
  name: string;
  choices: readonly Choice[];
  defaultValue: string;
  wide?: boolean;
}

/** A labelled choice; the caption alone names it, not the texts of its options. */
export function SelectField({ label, name, choices, defaultValue, wide = false }: SelectFieldProps) {
  const captionId = useId();
  return (
    <label className={wide ? "field field-wide" : "field"}>
      <span id={captionId}>{label}</span>
      <select name={name} defaultValue={defaultValue} aria-labelledby={captionId}>
        {choices.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
    </label>
  );
}
