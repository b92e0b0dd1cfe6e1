import { CalendarRange } from "lucide-react";
import { useState } from "react";
import { cycleStatusLabel, formatDate, statusTone } from "../model/format";
import type { CycleInfo } from "../model/types";
import { EmptyState, StatusBadge } from "../pages/blocks";
import { CYCLE_STATUS_CHOICES, cycleSavePlan } from "./cycleRows";
import { Field } from "../foundation/Field";
import { SelectField, SettingsForm } from "./FormControls";
import type { SectionProps } from "./sectionProps";
import { runSave } from "./settingsActions";
import { useSettingsForm } from "./useSettingsForm";

export function CycleSection(props: SectionProps) {
  const cycle = props.data.cycle;
  if (!cycle) {
    return <EmptyState icon={CalendarRange} title="Hakuna mzunguko" description="Hakuna mzunguko uliopatikana kwa kikundi hiki." />;
  }
  return <CycleForm {...props} cycle={cycle} />;
}

function CycleForm({ data, context, saving, cycle }: SectionProps & { cycle: CycleInfo }) {
  const [start] = useState(() => cycle);
  const form = useSettingsForm((fields) =>
    runSave(context, cycleSavePlan({ organizationId: data.organization.id, cycleId: cycle.id }, fields)),
  );

  return (
    <SettingsForm
      form={form}
      submit={{ label: "Hifadhi mzunguko", saving, blocked: !context.canEdit }}
      aside={
        <div className="settings-callout">
          <CalendarRange size={18} aria-hidden="true" />
          <div className="settings-callout-text">
            <strong>{cycle.name}</strong>
            <span className="muted">
              {formatDate(cycle.startsOn)} — {formatDate(cycle.endsOn)}
            </span>
          </div>
          <StatusBadge tone={statusTone(cycle.status)}>{cycleStatusLabel(cycle.status)}</StatusBadge>
        </div>
      }
    >
      <Field label="Jina la mzunguko" wide>
        <input name="name" required defaultValue={start.name} />
      </Field>
      <Field label="Tarehe ya kuanza">
        <input name="starts_on" type="date" required defaultValue={start.startsOn} />
      </Field>
      <Field label="Tarehe ya mwisho">
        <input name="ends_on" type="date" required defaultValue={start.endsOn} />
      </Field>
      <SelectField label="Hali" name="status" choices={CYCLE_STATUS_CHOICES} defaultValue={start.status} />
    </SettingsForm>
  );
}
