// Fields several recording forms share: the labelled field frame, the member and cash-account
// selects, the event date and the money field.
import type { ReactNode } from "react";
import { AmountInput, type AmountInputProps } from "../../foundation/AmountInput";
import { DateInput } from "../../foundation/DateInput";
import { Field } from "../../foundation/Field";
import { RequiredLegend } from "../../foundation/FieldMessage";
import { defaultAccountId } from "../../model/cashAccounts";
import { entryDateRefusal } from "../../model/cycleDates";
import { todayIso } from "../../model/format";
import type { CashAccountRow, CycleInfo, MemberOption } from "../../model/types";

export { Field };

/** The grid of a form's fields, with the legend of the required mark under it. */
export function FormGrid({ children }: { children: ReactNode }) {
  return (
    <>
      <div className="form-grid">{children}</div>
      <RequiredLegend />
    </>
  );
}

/** Name first, so that typing a name in a member choice jumps to her. */
export function memberLabel(member: MemberOption): string {
  return `${member.name} · ${member.number}`;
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

/** Not required: the empty choice "Haijawekwa" is stored as no account. Every active account is offered. */
export function CashAccountSelect({ accounts, defaultValue }: { accounts: readonly CashAccountRow[]; defaultValue?: string }) {
  return (
    <Field label="Akaunti ya fedha">
      <select name="cash_account_id" defaultValue={defaultValue ?? defaultAccountId(accounts)}>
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

interface EventDateFieldProps {
  label: string;
  name: string;
  /** The current cycle: a date outside it, or after today, is refused beside the field. */
  cycle?: CycleInfo | null;
  /** A date typed before (a kept draft); today otherwise. */
  defaultValue?: string;
}

/** The date of the recorded event, today by default. */
export function EventDateField({ label, name, cycle = null, defaultValue }: EventDateFieldProps) {
  return (
    <Field label={label}>
      <DateInput
        name={name}
        required
        defaultValue={defaultValue ?? todayIso()}
        refusal={(date) => entryDateRefusal(date, { cycle, today: todayIso() })}
      />
    </Field>
  );
}

export function OptionalDateField({ label, name }: { label: string; name: string }) {
  return (
    <Field label={label}>
      <DateInput name={name} />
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

interface TextFieldProps {
  label: string;
  name: string;
  placeholder?: string;
  required?: boolean;
  /** The stored value, when the form edits a record. */
  defaultValue?: string;
}

export function TextField({ label, name, placeholder, required, defaultValue }: TextFieldProps) {
  return (
    <Field label={label}>
      <input type="text" name={name} placeholder={placeholder} autoComplete="off" required={required} defaultValue={defaultValue} />
    </Field>
  );
}

export function NotesField({ label, name, required, defaultValue }: Omit<TextFieldProps, "placeholder">) {
  return (
    <Field label={label} wide>
      <textarea name={name} rows={3} required={required} defaultValue={defaultValue} />
    </Field>
  );
}
