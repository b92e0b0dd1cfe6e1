// Repaying an interest-free social-fund loan that still has a balance.
import { AmountField, CashAccountSelect, EventDateField, Field, TextField } from "../fields/RecordingFields";
import { jamiiLoanLabel, openJamiiLoans } from "./jamiiRepaymentRows";
import { useReportedChoice, type ChoiceFormProps } from "./recordChoice";

export function JamiiRepaymentForm({ data, onChoiceChange }: ChoiceFormProps) {
  const [payoutId, setPayoutId] = useReportedChoice("", onChoiceChange);
  const loans = openJamiiLoans(data);
  const loan = loans.find((candidate) => candidate.id === payoutId);

  return (
    <div className="form-grid">
      <Field label="Mkopo wa Jamii" wide hint={loans.length === 0 ? "Hakuna mkopo wa Jamii unaodaiwa." : undefined}>
        <select name="payout_id" required value={payoutId} onChange={(event) => setPayoutId(event.target.value)}>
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
      <AmountField label="Kiasi (TZS)" name="amount" min={1} max={loan?.balance} required placeholder="0" />
      <EventDateField label="Tarehe" name="transaction_date" />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Kumbukumbu ya malipo" name="provider_reference" />
    </div>
  );
}
