import { HeartHandshake } from "lucide-react";
import { useState } from "react";
import { AmountInput } from "../foundation/AmountInput";
import type { CycleInfo, JamiiReasonRow } from "../model/types";
import { EmptyState } from "../pages/blocks";
import { Field } from "../foundation/Field";
import { SelectField, SettingsForm } from "./FormControls";
import { JAMII_END_CHOICES } from "../model/cycleClosing";
import { jamiiSavePlan, payoutReasonAddPlan } from "./jamiiRows";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";
import { runAdd, runSave } from "./settingsActions";
import { ToggleList, type ToggleItem } from "./ToggleList";
import { useSettingsForm } from "./useSettingsForm";

export function JamiiSection(props: SectionProps) {
  const cycle = props.data.cycle;
  if (!cycle) {
    return (
      <EmptyState icon={HeartHandshake} title="Hakuna mzunguko" description="Anzisha mzunguko kabla ya kuweka mfuko wa Jamii." />
    );
  }
  return (
    <>
      <JamiiForm {...props} cycle={cycle} />
      <SectionToolbar title="Sababu za msaada" description="Sababu hizi zitaonekana wakati wa kutoa msaada wa Jamii." />
      <PayoutReasons {...props} />
      <PayoutReasonForm {...props} />
    </>
  );
}

function JamiiForm({ data, context, saving, cycle }: SectionProps & { cycle: CycleInfo }) {
  const [start] = useState(() => cycle);
  const form = useSettingsForm((fields) =>
    runSave(context, jamiiSavePlan({ organizationId: data.organization.id, cycleId: cycle.id }, fields)),
  );
  return (
    <SettingsForm form={form} submit={{ label: "Hifadhi Jamii", saving, blocked: !context.canEdit }}>
      <Field label="Mchango kwa mkutano (TZS)">
        <AmountInput name="jamii_contribution" min={0} defaultValue={start.jamiiContributionPerMeeting} />
      </Field>
      <Field label="Malipo mengi kwa mkutano">
        <input name="max_jamii_payments" type="number" min={0} defaultValue={start.maxJamiiPaymentsPerMeeting} />
      </Field>
      <SelectField
        label="Salio mwisho wa mzunguko"
        name="jamii_end_treatment"
        choices={JAMII_END_CHOICES}
        defaultValue={start.jamiiEndTreatment}
        wide
      />
    </SettingsForm>
  );
}

function reasonItem(reason: JamiiReasonRow): ToggleItem {
  return {
    id: reason.id,
    title: reason.name,
    detail: reason.description || "Hakuna maelezo",
    isActive: reason.isActive,
  };
}

function PayoutReasons({ data, context }: SectionProps) {
  return (
    <ToggleList
      label="Sababu za msaada"
      items={data.jamiiReasons.map(reasonItem)}
      table="jamii_payout_reasons"
      organizationId={data.organization.id}
      context={context}
    />
  );
}

function PayoutReasonForm({ data, context, saving }: SectionProps) {
  const form = useSettingsForm((fields) => runAdd(context, payoutReasonAddPlan(data.organization.id, fields)), true);
  return (
    <SettingsForm form={form} submit={{ label: "Ongeza sababu", saving, blocked: !context.canEdit, savingLabel: false }}>
      <Field label="Jina la sababu">
        <input name="name" required />
      </Field>
      <Field label="Maelezo">
        <input name="description" />
      </Field>
    </SettingsForm>
  );
}
