// Where the group keeps its money: the accounts with their type and balance, switched off or on,
// and a form to add one. Open to the chairperson and the treasurer.
import { Landmark } from "lucide-react";
import { useMemo } from "react";
import {
  ACCOUNT_ADD_FAILED,
  ACCOUNT_SWITCH_FAILED,
  ACCOUNT_TYPES,
  buildAccountPlan,
  buildAccountSwitchPlan,
  canManageAccounts,
} from "../model/cashAccounts";
import { Field } from "../foundation/Field";
import { EmptyState } from "../pages/blocks";
import { accountItem, runAccountAction } from "./accountRows";
import { SelectField, SettingsForm } from "./FormControls";
import { trimmedText } from "./formFields";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";
import type { ActionContext } from "./settingsActions";
import { ToggleList } from "./ToggleList";
import { useSettingsForm } from "./useSettingsForm";

export function AccountsSection({ data, context: pageContext, saving }: SectionProps) {
  const canManage = canManageAccounts(data.user);
  const context = useMemo<ActionContext>(() => ({ ...pageContext, canEdit: canManage }), [pageContext, canManage]);
  const activeCount = data.allCashAccounts.filter((account) => account.isActive).length;
  const form = useSettingsForm(
    (fields) =>
      runAccountAction(
        context,
        buildAccountPlan(data, { name: trimmedText(fields, "name"), type: fields.account_type ?? "" }),
        ACCOUNT_ADD_FAILED,
        "add",
      ),
    true,
  );

  function switchAccount(id: string): Promise<boolean> {
    const account = data.allCashAccounts.find((candidate) => candidate.id === id);
    if (!account) return Promise.resolve(false);
    return runAccountAction(context, buildAccountSwitchPlan(data, account), ACCOUNT_SWITCH_FAILED, "switch");
  }

  return (
    <>
      <SectionToolbar
        title={`Akaunti zinazotumika ${activeCount}`}
        description="Akaunti zinazotumika zinaonekana kwenye kila fomu ya malipo na kwenye kitabu cha fedha."
      />
      {data.allCashAccounts.length === 0 ? (
        <EmptyState icon={Landmark} title="Hakuna akaunti ya fedha" description="Ongeza akaunti ambayo kikundi kinatunza fedha zake." />
      ) : (
        <ToggleList
          label="Akaunti za fedha"
          items={data.allCashAccounts.map((account) => accountItem(account, data))}
          context={context}
          onToggle={(item) => switchAccount(item.id)}
        />
      )}
      {canManage ? null : (
        <p className="settings-note">Mwenyekiti au mweka hazina pekee anaweza kuongeza au kusimamisha akaunti.</p>
      )}
      <SettingsForm form={form} submit={{ label: "Ongeza akaunti", saving, blocked: !canManage }}>
        <Field label="Jina la akaunti">
          <input name="name" required placeholder="Mfano: NMB akaunti ya kikundi" autoComplete="off" />
        </Field>
        <SelectField label="Aina ya akaunti" name="account_type" choices={ACCOUNT_TYPES} defaultValue="bank" />
      </SettingsForm>
    </>
  );
}
