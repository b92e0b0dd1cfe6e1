// Small controls shared by the settings forms.
import { Loader2 } from "lucide-react";
import { useId, type FormEvent, type ReactNode } from "react";
import { RequiredLegend } from "../foundation/FieldMessage";

interface SubmitButtonProps {
  label: string;
  saving: boolean;
  /** The chairperson gate or a missing cycle. */
  blocked?: boolean;
  /** Whether the label reads "Inahifadhi…" while saving. */
  savingLabel?: boolean;
}

function SubmitButton({ label, saving, blocked = false, savingLabel = true }: SubmitButtonProps) {
  return (
    <button type="submit" className="button button-dark" disabled={saving || blocked} aria-busy={saving || undefined}>
      {saving ? <Loader2 className="spin" size={16} aria-hidden="true" /> : null}
      {saving && savingLabel ? "Inahifadhi…" : label}
    </button>
  );
}

interface SettingsFormProps {
  /** What useSettingsForm answers: the mount key, the submit handler and whether it is an add form. */
  form: { key: number; onSubmit: (event: FormEvent<HTMLFormElement>) => void; adds: boolean };
  submit: SubmitButtonProps;
  /** A class added to the form grid (its column count). */
  gridClassName?: string;
  /** Shown between the fields and the footer. */
  aside?: ReactNode;
  children: ReactNode;
}

/** A settings form: its fields in the form grid, then the submit button in the footer. */
export function SettingsForm({ form, submit, gridClassName, aside, children }: SettingsFormProps) {
  return (
    <form
      key={form.key}
      className={form.adds ? "settings-form settings-add-form" : "settings-form"}
      noValidate
      onSubmit={form.onSubmit}
    >
      <div className={gridClassName ? `form-grid ${gridClassName}` : "form-grid"}>{children}</div>
      <RequiredLegend />
      {aside}
      <div className="settings-form-footer">
        <SubmitButton {...submit} />
      </div>
    </form>
  );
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
