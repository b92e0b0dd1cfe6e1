// A grant or an interest-free loan from the social fund, never above what the fund holds.
import { entryMemberOptions } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { AmountField, CashAccountSelect, EventDateField, Field, FormGrid, MemberOptions, NotesField, OptionalDateField, TextField } from "../fields/RecordingFields";
import { activePayoutReasons } from "./jamiiPayoutRows";

export function JamiiPayoutForm({ data }: { data: LedgerView }) {
  return (
    <FormGrid>
      <Field label="Mwanachama">
        <select name="member_id" defaultValue="">
          <MemberOptions members={entryMemberOptions(data)} placeholder="Mnufaika si mwanachama" emptyChoosable />
        </select>
      </Field>
      <TextField label="Au jina la mnufaika" name="beneficiary_name" />
      <Field label="Sababu">
        <select name="reason_id" required defaultValue="">
          <option value="" disabled>
            Chagua sababu
          </option>
          {activePayoutReasons(data).map((reason) => (
            <option key={reason.id} value={reason.id}>
              {reason.name}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Aina">
        <select name="payout_type" defaultValue="grant">
          <option value="grant">Msaada</option>
          <option value="interest_free_loan">Mkopo bila riba</option>
        </select>
      </Field>
      <AmountField label="Kiasi (TZS)" name="amount" min={1} required placeholder="0" />
      <EventDateField label="Tarehe" name="transaction_date" cycle={data.cycle} />
      <OptionalDateField label="Tarehe ya mwisho (kwa mkopo)" name="due_on" />
      <CashAccountSelect accounts={data.cashAccounts} />
      <NotesField label="Maelezo" name="notes" />
    </FormGrid>
  );
}
