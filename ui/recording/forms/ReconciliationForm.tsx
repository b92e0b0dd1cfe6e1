// A cash count against the chosen account's balance in the books.
import { formatMoney } from "../../model/format";
import { AmountField, EventDateField, Field, NotesField } from "../fields/RecordingFields";
import { useReportedChoice, type ChoiceFormProps } from "./recordChoice";

export function ReconciliationForm({ data, onChoiceChange }: ChoiceFormProps) {
  const [accountId, setAccountId] = useReportedChoice(data.cashAccounts[0]?.id ?? "", onChoiceChange);
  const account = data.cashAccounts.find((candidate) => candidate.id === accountId);

  return (
    <div className="form-grid">
      <Field label="Akaunti ya fedha">
        <select name="cash_account_id" required value={accountId} onChange={(event) => setAccountId(event.target.value)}>
          {data.cashAccounts.map((option) => (
            <option key={option.id} value={option.id}>
              {option.name}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Salio la mfumo">
        <input type="text" readOnly value={account ? formatMoney(account.balance) : "—"} />
      </Field>
      <AmountField label="Fedha zilizohesabiwa (TZS)" name="counted_balance" min={0} required placeholder="0" />
      <EventDateField label="Tarehe" name="transaction_date" />
      <NotesField label="Sababu ya tofauti (ikiwa ipo)" name="reason" />
    </div>
  );
}
