import type { CategoryRow } from "../model/types";
import { categoryAddPlan, categoryKindLabel, CATEGORY_KIND_CHOICES } from "./categoryRows";
import { Field } from "../foundation/Field";
import { SelectField, SettingsForm } from "./FormControls";
import type { SectionProps } from "./sectionProps";
import { runAdd } from "./settingsActions";
import { ToggleList, type ToggleItem } from "./ToggleList";
import { useSettingsForm } from "./useSettingsForm";

function categoryItem(category: CategoryRow): ToggleItem {
  return {
    id: category.id,
    title: category.name,
    detail: `${categoryKindLabel(category.kind)} · ${category.description || "Hakuna maelezo"}`,
    isActive: category.isActive,
  };
}

/** Categories need no cycle: they can be added even when the group has none. */
export function CategoriesSection({ data, context, saving }: SectionProps) {
  const form = useSettingsForm((fields) => runAdd(context, categoryAddPlan(data.organization.id, fields)), true);
  return (
    <>
      <ToggleList
        label="Makundi ya miamala"
        items={data.transactionCategories.map(categoryItem)}
        table="transaction_categories"
        organizationId={data.organization.id}
        context={context}
      />
      <SettingsForm form={form} submit={{ label: "Ongeza kundi", saving, blocked: !context.canEdit, savingLabel: false }}>
        <SelectField label="Aina" name="kind" choices={CATEGORY_KIND_CHOICES} defaultValue="income" />
        <Field label="Jina la kundi">
          <input name="name" required />
        </Field>
        <Field label="Maelezo" wide>
          <textarea name="description" />
        </Field>
      </SettingsForm>
    </>
  );
}
