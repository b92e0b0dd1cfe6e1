// Fields several recording forms share: the labelled field frame, the member and cash-account
// selects, the event date and the money field.
import { cloneElement, useId, type ReactElement, type ReactNode } from "react";
import { AmountInput, type AmountInputProps } from "../../foundation/AmountInput";
import { todayIso } from "../../model/format";
import type { CashAccountRow, MemberOption } from "../../model/types";

type FieldControl = ReactElement<{ id?: string; "aria-describedby"?: string }>;

interface FieldProps {
  label: string;
  wide?: boolean;
  hint?: ReactNode;
  /** One control; it gets the caption as its label and the hint as its description. */
  children: FieldControl;
}

export function Field({ label, wide, hint, children }: FieldProps) {
  const id = useId();
  const hintId = `${id}-hint`;
  return (
    <div className={wide ? "field field-wide" : "field"}>
      <label htmlFor={id}>{label}</label>
      {cloneElement(children, { id, "aria-describedby": hint ? hintId : undefined })}
      {hint ? (
        <span id={hintId} className="field-hint">
          {hint}
        </span>
      ) : null}
    </div>
  );
}

export function memberLabel(member: MemberOption): string {
  return `${member.number} · ${member.name}`;
}

interface MemberOptionsProps {
  members: readonly MemberOption[];
  placeholder: string;
  /** The empty first option can be chosen (an optional member). */
  emptyChoosable?: boolean;
}

export function MemberOptions({ members, placeholder, emptyChoosable = false }: MemberOptionsProps) {
  return (
    <>
      <option value="" disabled={!emptyChoosable}>
        {placeholder}
      </option>
      {members.map((member) => (
        <option key={member.id} value={member.id}>
          {memberLabel(member)}
        </option>
      ))}
    </>
  );
}

/** The required member select that most forms start with. */
export function MemberSelect({ members }: { members: readonly MemberOption[] }) {
  return (
    <Field label="Mwanachama">
      <select name="member_id" required defaultValue="">
        <MemberOptions members={members} placeholder="Chagua mwanachama" />
      </select>
    </Field>
  );
}

/** Not required: the empty choice "Haijawekwa" is stored as no account. */
export function CashAccountSelect({ accounts }: { accounts: readonly CashAccountRow[] }) {
  return (
    <Field label="Akaunti ya fedha">
      <select name="cash_account_id" defaultValue={accounts[0]?.id ?? ""}>
        <option value="">Haijawekwa</option>
        {accounts.map((account) => (
          <option key={account.id} value={account.id}>
            {account.name}
          </option>
        ))}
      </select>
    </Field>
  );
}

/** The date of the recorded event, today by default. */
export function EventDateField({ label, name }: { label: string; name: string }) {
  return (
    <Field label={label}>
      <input type="date" name={name} required defaultValue={todayIso()} />
    </Field>
  );
}

export function OptionalDateField({ label, name }: { label: string; name: string }) {
  return (
    <Field label={label}>
      <input type="date" name={name} />
    </Field>
  );
}

export function AmountField({ label, ...amountProps }: AmountInputProps & { label: string }) {
  return (
    <Field label={label}>
      <AmountInput {...amountProps} />
    </Field>
  );
}

export function TextField({ label, name, placeholder }: { label: string; name: string; placeholder?: string }) {
  return (
    <Field label={label}>
      <input type="text" name={name} placeholder={placeholder} autoComplete="off" />
    </Field>
  );
}

export function NotesField({ label, name, required }: { label: string; name: string; required?: boolean }) {
  return (
    <Field label={label} wide>
      <textarea name={name} rows={3} required={required} />
    </Field>
  );
}
