import { Landmark } from "lucide-react";
import { useState } from "react";
import { AmountInput } from "../foundation/AmountInput";
import { formatMoney, formatPercent } from "../model/format";
import type { CycleInfo, PolicyBand } from "../model/types";
import { EmptyState } from "../pages/blocks";
import { ACCOUNTING_BASIS_CHOICES, financeSavePlan, loanBandAddPlan } from "./financeRows";
import { Field } from "../foundation/Field";
import { SelectField, SettingsForm } from "./FormControls";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";
import { runAdd, runSave } from "./settingsActions";
import { ToggleList, type ToggleItem } from "./ToggleList";
import { useSettingsForm } from "./useSettingsForm";

type CycleProps = SectionProps & { cycle: CycleInfo };

export function FinanceSection(props: SectionProps) {
  const cycle = props.data.cycle;
  if (!cycle) {
    return (
      <EmptyState icon={Landmark} title="Hakuna sera za fedha" description="Anzisha mzunguko kabla ya kuweka sera za fedha." />
    );
  }
  return (
    <>
      <FinanceForm {...props} cycle={cycle} />
      <SectionToolbar title="Viwango vya mikopo" description="Kiasi huamua riba na muda wa mkopo moja kwa moja." />
      <LoanBands {...props} />
      <LoanBandForm {...props} cycle={cycle} />
    </>
  );
}

function FinanceForm({ data, context, saving, cycle }: CycleProps) {
  const [start] = useState(() => cycle);
  const form = useSettingsForm((fields) =>
    runSave(context, financeSavePlan({ organizationId: data.organization.id, cycleId: cycle.id }, fields)),
  );
  return (
    <SettingsForm form={form} submit={{ label: "Hifadhi sera", saving, blocked: !context.canEdit }}>
      <Field label="Bei ya hisa (TZS)">
        <AmountInput name="share_price" min={1} required defaultValue={start.sharePrice} />
      </Field>
      <Field label="Hisa nyingi kwa mkutano">
        <input name="max_shares_per_meeting" type="number" min={1} required defaultValue={start.maxSharesPerMeeting} />
      </Field>
      <Field label="Riba ya mkopo (%)">
        <input name="interest_rate" type="number" min={0} step={0.01} defaultValue={start.interestRate} />
      </Field>
      <Field label="Muda wa mkopo (miezi)">
        <input name="loan_months" type="number" min={1} required defaultValue={start.loanMonths} />
      </Field>
      <Field label="Siku za neema">
        <input name="grace_period_days" type="number" min={0} defaultValue={start.gracePeriodDays} />
      </Field>
      <Field
        label="Kikomo cha mkopo (mara ya hisa na akiba)"
        hint="0 ni bila kikomo; kikizidi, mwenyekiti anaonywa kabla ya kutoa mkopo."
      >
        <input name="loan_savings_multiple" type="number" min={0} step={0.5} defaultValue={start.loanSavingsMultiple} />
      </Field>
      <SelectField
        label="Msingi wa uhasibu"
        name="accounting_basis"
        choices={ACCOUNTING_BASIS_CHOICES}
        defaultValue={start.accountingBasis}
      />
    </SettingsForm>
  );
}

function bandItem(band: PolicyBand): ToggleItem {
  return {
    id: band.id,
    title: `${formatMoney(band.minAmount)} — ${formatMoney(band.maxAmount)}`,
    detail: `${formatPercent(band.interestRate)} · miezi ${band.termMonths}`,
    isActive: band.isActive,
  };
}

function LoanBands({ data, context }: SectionProps) {
  if (data.loanPolicyBands.length === 0) {
    return <p className="settings-note">Hakuna viwango bado; sera ya kawaida hapo juu itatumika.</p>;
  }
  return (
    <ToggleList
      label="Viwango vya mikopo"
      items={data.loanPolicyBands.map(bandItem)}
      table="loan_policy_bands"
      organizationId={data.organization.id}
      context={context}
    />
  );
}

function LoanBandForm({ data, context, saving, cycle }: CycleProps) {
  const form = useSettingsForm(
    (fields) => runAdd(context, loanBandAddPlan({ organizationId: data.organization.id, cycleId: cycle.id }, fields)),
    true,
  );
  return (
    <SettingsForm form={form} gridClassName="settings-grid-4" submit={{ label: "Ongeza kiwango", saving, blocked: !context.canEdit }}>
      <Field label="Kiasi cha chini (TZS)">
        <AmountInput name="min_amount" min={0} required placeholder="0" />
      </Field>
      <Field label="Kiasi cha juu (TZS)">
        <AmountInput name="max_amount" min={1} required placeholder="0" />
      </Field>
      <Field label="Muda (miezi)">
        <input name="term_months" type="number" min={1} required />
      </Field>
      <Field label="Riba (%)">
        <input name="interest_rate" type="number" min={0} step={0.01} required />
      </Field>
    </SettingsForm>
  );
}
