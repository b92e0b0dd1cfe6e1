import { useState } from "react";
import { AmountInput } from "../foundation/AmountInput";
import { organizationStatusLabel } from "../model/format";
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
      <label className="field field-wide">
        Jina la kikundi
        <input name="name" required defaultValue={start.name} />
      </label>
      <label className="field">
        Namba ya usajili
        <input name="registration_number" placeholder="Haijawekwa" defaultValue={start.registrationNumber} />
      </label>
      <label className="field">
        Simu ya kikundi
        <input name="phone" type="tel" placeholder="Haijawekwa" defaultValue={start.phone} />
      </label>
      <label className="field">
        Barua pepe
        <input name="email" type="email" placeholder="Haijawekwa" defaultValue={start.email} />
      </label>
      <label className="field">
        Hali
        <input className="settings-readonly" readOnly value={organizationStatusLabel(data.organization.status)} />
      </label>
      <SelectField
        label="Aina ya kikundi"
        name="group_type"
        choices={GROUP_TYPE_CHOICES}
        defaultValue={groupTypeChoice(start.groupType)}
      />
      <label className="field">
        Sarafu
        <input name="currency_code" maxLength={3} defaultValue={start.currencyCode} />
      </label>
      <label className="field">
        Mwaka wa fedha
        <input name="financial_year" type="number" min={2000} max={2200} defaultValue={start.financialYear || ""} />
      </label>
      <label className="field">
        Salio la mwanzo (TZS)
        <AmountInput name="opening_cash" min={0} defaultValue={start.openingCash} />
      </label>
      <label className="field field-wide">
        Anwani
        <textarea name="address" placeholder="Haijawekwa" defaultValue={start.address} />
      </label>
    </SettingsForm>
  );
}
