import { CalendarRange } from "lucide-react";
import { useState } from "react";
import { cycleStatusLabel, formatDate, statusTone } from "../model/format";
import { cycleSpanRefusal, type CycleSpanField } from "../model/cycleDates";
import type { CycleInfo } from "../model/types";
import { AmountInput } from "../foundation/AmountInput";
import { DateInput } from "../foundation/DateInput";
import { EmptyState, StatusBadge } from "../pages/blocks";
import { CYCLE_STATUS_CHOICES, cycleSavePlan } from "./cycleRows";
import { Field } from "../foundation/Field";
import { SelectField, SettingsForm } from "./FormControls";
import type { SectionProps } from "./sectionProps";
import { runSave } from "./settingsActions";
import { useSettingsForm } from "./useSettingsForm";

const REPORT_HINT = "Kwa ripoti ya utendaji; acha wazi kama haijulikani.";

export function CycleSection(props: SectionProps) {
  const cycle = props.data.cycle;
  if (!cycle) {
    return <EmptyState icon={CalendarRange} title="Hakuna mzunguko" description="Hakuna mzunguko uliopatikana kwa kikundi hiki." />;
  }
  return <CycleForm {...props} cycle={cycle} />;
}

/**
 * The cycle's first and last day, each refused beside itself: the end must follow the start, and
 * the days may not overlap another cycle of the group. Both are checked again whenever either changes.
 */
function CycleSpanFields({ cycle, others }: { cycle: CycleInfo; others: readonly CycleInfo[] }) {
  const [span, setSpan] = useState({ startsOn: cycle.startsOn, endsOn: cycle.endsOn });
  const refusalAt = (field: CycleSpanField) => {
    const refused = cycleSpanRefusal(span, others);
    return refused?.field === field ? refused.refusal : "";
  };
  return (
    <>
      <Field label="Tarehe ya kuanza">
        <DateInput
          name="starts_on"
          required
          value={span.startsOn}
          refusal={() => refusalAt("starts_on")}
          onValueChange={(startsOn) => setSpan({ ...span, startsOn })}
        />
      </Field>
      <Field label="Tarehe ya mwisho">
        <DateInput
          name="ends_on"
          required
          value={span.endsOn}
          refusal={() => refusalAt("ends_on")}
          onValueChange={(endsOn) => setSpan({ ...span, endsOn })}
        />
      </Field>
    </>
  );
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
      <CycleSpanFields cycle={start} others={data.cycles.filter((other) => other.id !== cycle.id)} />
      <SelectField label="Hali" name="status" choices={CYCLE_STATUS_CHOICES} defaultValue={start.status} />
      <Field label="Thamani ya mali mwanzoni (TZS)" hint={REPORT_HINT}>
        <AmountInput name="property_value_at_start" min={0} placeholder="Haijawekwa" defaultValue={start.propertyValueAtStart} />
      </Field>
      <Field label="Thamani ya mali sasa (TZS)" hint={REPORT_HINT}>
        <AmountInput name="property_value_now" min={0} placeholder="Haijawekwa" defaultValue={start.propertyValueNow} />
      </Field>
      <Field label="Madeni ya kikundi nje (TZS)" hint="Fedha ambazo kikundi kinadaiwa na watu au taasisi za nje.">
        <AmountInput name="outside_debts" min={0} placeholder="Haijawekwa" defaultValue={start.outsideDebts} />
      </Field>
    </SettingsForm>
  );
}
