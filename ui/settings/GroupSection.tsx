import { useState } from "react";
import { AmountInput } from "../foundation/AmountInput";
import { DateInput } from "../foundation/DateInput";
import { organizationStatusLabel } from "../model/format";
import { Field } from "../foundation/Field";
import { PhoneInput } from "../foundation/PhoneInput";
import { SelectField, SettingsForm } from "./FormControls";
import { GROUP_TYPE_CHOICES, groupSavePlan, groupTypeChoice } from "./groupRows";
import type { SectionProps } from "./sectionProps";
import { runSave } from "./settingsActions";
import { useSettingsForm } from "./useSettingsForm";

export function GroupSection({ data, context, saving }: SectionProps) {
  // Start values are read once, so a refresh never overwrites what is being typed.
  const [start] = useState(() => data.organization);
  const form = useSettingsForm((fields) => runSave(context, groupSavePlan(data.organization.id, fields)));

  return (
    <SettingsForm form={form} submit={{ label: "Hifadhi taarifa", saving, blocked: !context.canEdit }}>
      <Field label="Jina la kikundi" wide>
        <input name="name" required defaultValue={start.name} />
      </Field>
      <Field label="Namba ya usajili">
        <input name="registration_number" placeholder="Haijawekwa" defaultValue={start.registrationNumber} />
      </Field>
      <Field label="Simu ya kikundi">
        <PhoneInput name="phone" placeholder="Haijawekwa" defaultValue={start.phone} />
      </Field>
      <Field label="Barua pepe">
        <input name="email" type="email" placeholder="Haijawekwa" defaultValue={start.email} />
      </Field>
      <Field label="Hali">
        <input className="settings-readonly" readOnly value={organizationStatusLabel(data.organization.status)} />
      </Field>
      <SelectField
        label="Aina ya kikundi"
        name="group_type"
        choices={GROUP_TYPE_CHOICES}
        defaultValue={groupTypeChoice(start.groupType)}
      />
      <Field label="Sarafu">
        <input name="currency_code" maxLength={3} defaultValue={start.currencyCode} />
      </Field>
      <Field label="Mwaka wa fedha">
        <input name="financial_year" type="number" min={2000} max={2200} defaultValue={start.financialYear || ""} />
      </Field>
      <Field label="Salio la mwanzo (TZS)">
        <AmountInput name="opening_cash" min={0} defaultValue={start.openingCash} />
      </Field>
      <Field label="Shirika lililofundisha kikundi">
        <input name="trained_by" placeholder="Haijawekwa" defaultValue={start.trainedBy} />
      </Field>
      <Field label="Jina la mkufunzi">
        <input name="trainer_name" placeholder="Haijawekwa" defaultValue={start.trainerName} />
      </Field>
      <Field label="Tarehe ya mafunzo ya kwanza">
        <DateInput name="first_training_on" defaultValue={start.firstTrainingOn} />
      </Field>
      <Field label="Anwani" wide>
        <textarea name="address" placeholder="Haijawekwa" defaultValue={start.address} />
      </Field>
    </SettingsForm>
  );
}
