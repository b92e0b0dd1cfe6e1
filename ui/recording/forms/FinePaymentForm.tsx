// Taking a payment on a fine that still has a balance.
import { formatMoney } from "../../model/format";
import { CashAccountSelect, EventDateField, Field, FormGrid, MemberOptions, NotesField, TextField } from "../fields/RecordingFields";
import { membersWithPayableFines, payableFines } from "./finePaymentRows";
import { MemberRecordSelect, PaymentAmountField, useMemberThenRecord, type ChoiceFormProps } from "./recordChoice";

export function FinePaymentForm({ data, onChoiceChange }: ChoiceFormProps) {
  const { memberId, recordId: fineId, chooseMember, chooseRecord, amount, typeAmount } = useMemberThenRecord(
    onChoiceChange,
    (id) => payableFines(data).find((candidate) => candidate.id === id)?.balance ?? null,
    (id) => payableFines(data).filter((fine) => fine.memberId === id).map((fine) => fine.id),
  );
  const owingMembers = membersWithPayableFines(data);
  const fines = payableFines(data).filter((fine) => fine.memberId === memberId);
  const fine = fines.find((candidate) => candidate.id === fineId);

  return (
    <FormGrid>
      <Field label="Mwanachama" wide hint={owingMembers.length === 0 ? "Hakuna faini yenye salio la kulipwa." : undefined}>
        <select name="member_id" required value={memberId} onChange={(event) => chooseMember(event.target.value)}>
          <MemberOptions members={owingMembers} placeholder="Chagua mwanachama mwenye faini" />
        </select>
      </Field>
      <Field label="Faini" wide required hint={fine ? `Salio kabla ya malipo: ${formatMoney(fine.balance)}` : undefined}>
        <MemberRecordSelect
          name="fine_id"
          memberId={memberId}
          recordId={fineId}
          onChoose={chooseRecord}
          placeholder="Chagua faini inayolipwa"
          records={fines.map((option) => ({
            id: option.id,
            label: `${option.reference} · ${option.fineType} · Salio ${formatMoney(option.balance)}`,
          }))}
        />
      </Field>
      <PaymentAmountField balance={fine?.balance} amount={amount} onAmount={typeAmount} />
      <EventDateField label="Tarehe ya malipo" name="payment_date" cycle={data.cycle} />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Kumbukumbu ya malipo" name="payment_reference" />
      <NotesField label="Maelezo" name="notes" />
    </FormGrid>
  );
}
