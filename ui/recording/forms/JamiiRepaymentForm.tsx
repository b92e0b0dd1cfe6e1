// Repaying an interest-free social-fund loan that still has a balance.
import { CashAccountSelect, EventDateField, Field, FormGrid, TextField } from "../fields/RecordingFields";
import { jamiiLoanLabel, openJamiiLoans } from "./jamiiRepaymentRows";
import { PaymentAmountField, useRecordPayment, type ChoiceFormProps } from "./recordChoice";

export function JamiiRepaymentForm({ data, onChoiceChange }: ChoiceFormProps) {
  const loans = openJamiiLoans(data);
  const { recordId: payoutId, chooseRecord, amount, typeAmount } = useRecordPayment(
    onChoiceChange,
    (id) => loans.find((candidate) => candidate.id === id)?.balance ?? null,
  );
  const loan = loans.find((candidate) => candidate.id === payoutId);

  return (
    <FormGrid>
      <Field label="Mkopo wa Jamii" wide hint={loans.length === 0 ? "Hakuna mkopo wa Jamii unaodaiwa." : undefined}>
        <select name="payout_id" required value={payoutId} onChange={(event) => chooseRecord(event.target.value)}>
          <option value="" disabled>
            Chagua mkopo
          </option>
          {loans.map((option) => (
            <option key={option.id} value={option.id}>
              {jamiiLoanLabel(option)}
            </option>
          ))}
        </select>
      </Field>
      <PaymentAmountField balance={loan?.balance} amount={amount} onAmount={typeAmount} />
      <EventDateField label="Tarehe" name="transaction_date" cycle={data.cycle} />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Kumbukumbu ya malipo" name="provider_reference" />
    </FormGrid>
  );
}
