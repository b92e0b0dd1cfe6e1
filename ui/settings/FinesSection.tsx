import { Gavel } from "lucide-react";
import { AmountInput } from "../foundation/AmountInput";
import { formatMoney } from "../model/format";
import type { FineTypeRow } from "../model/types";
import { EmptyState } from "../pages/blocks";
import { AUTOMATION_CHOICES, fineTypeAddPlan } from "./fineTypeRows";
import { Field } from "../foundation/Field";
import { SelectField, SettingsForm } from "./FormControls";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";
import { runAdd } from "./settingsActions";
import { ToggleList, type ToggleItem } from "./ToggleList";
import { useSettingsForm } from "./useSettingsForm";

function fineTypeItem(fineType: FineTypeRow): ToggleItem {
  return {
    id: fineType.id,
    title: fineType.name,
    detail: `${fineType.description || "Hakuna maelezo"} · ${formatMoney(fineType.defaultAmount)}`,
    isActive: fineType.isActive,
  };
}

export function FinesSection(props: SectionProps) {
  const { data, context } = props;
  return (
    <>
      <SectionToolbar
        title={`Aina za faini ${data.fineTypes.length}`}
        description="Aina zinazotumika zitaonekana kwenye menyu ya kurekodi faini."
      />
      {data.fineTypes.length === 0 ? (
        <EmptyState
          icon={Gavel}
          title="Hakuna aina za faini zilizowekwa"
          description="Tumia fomu hapa chini kuongeza aina ya kwanza."
        />
      ) : (
        <ToggleList
          label="Aina za faini"
          items={data.fineTypes.map(fineTypeItem)}
          table="fine_types"
          organizationId={data.organization.id}
          context={context}
        />
      )}
      <FineTypeForm {...props} />
    </>
  );
}

function FineTypeForm({ data, context, saving }: SectionProps) {
  const hasCycle = data.cycle !== null;
  const form = useSettingsForm(async (fields) => {
    if (!hasCycle) return false;
    return runAdd(context, fineTypeAddPlan(data.organization.id, fields, data.fineTypes));
  }, true);
  return (
    <SettingsForm form={form} submit={{ label: "Ongeza aina ya faini", saving, blocked: !context.canEdit || !hasCycle }}>
      <Field label="Jina la aina">
        <input name="name" required placeholder="Mfano: Kuchelewa mkutano" />
      </Field>
      <Field label="Kiasi cha kawaida (TZS)">
        <AmountInput name="default_amount" min={1} required placeholder="0" />
      </Field>
      <SelectField
        label="Matumizi ya moja kwa moja"
        name="automation_code"
        choices={AUTOMATION_CHOICES}
        defaultValue=""
        wide
      />
      <Field label="Maelezo" wide>
        <textarea name="description" placeholder="Kanuni au sababu ya faini hii" />
      </Field>
    </SettingsForm>
  );
}
