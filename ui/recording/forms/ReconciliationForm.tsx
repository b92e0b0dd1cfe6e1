// A cash count against a figure of the books: everything in the box unless an account is chosen.
// The difference shows as the counted money is typed, and one asks for its reason.
import { useState } from "react";
import { countOutcomeText } from "../../model/cashCounts";
import { formatMoney } from "../../model/format";
import { AmountField, EventDateField, Field, FormGrid, NotesField } from "../fields/RecordingFields";
import { useReportedChoice, type ChoiceFormProps } from "./recordChoice";
import { countTarget, countTargets, WHOLE_BOX_CHOICE } from "./reconciliationRows";

export function ReconciliationForm({ data, onChoiceChange }: ChoiceFormProps) {
  const [choice, setChoice] = useReportedChoice(WHOLE_BOX_CHOICE, onChoiceChange);
  const [counted, setCounted] = useState<number | null>(null);
  const target = countTarget(data, choice);
  const variance = target && counted !== null ? counted - target.balance : null;

  return (
    <FormGrid>
      <Field label="Linganisha na" hint="Fedha zilizohesabiwa zinalinganishwa na kiasi hiki cha vitabu.">
        <select name="cash_account_id" required value={choice} onChange={(event) => setChoice(event.target.value)}>
          {countTargets(data).map((option) => (
            <option key={option.cashAccountId ?? WHOLE_BOX_CHOICE} value={option.cashAccountId ?? WHOLE_BOX_CHOICE}>
              {option.label}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Salio la mfumo">
        <input type="text" readOnly value={target ? formatMoney(target.balance) : "—"} />
      </Field>
      <AmountField label="Fedha zilizohesabiwa (TZS)" name="counted_balance" min={0} required placeholder="0" onValueChange={setCounted} />
      <EventDateField label="Tarehe" name="transaction_date" cycle={data.cycle} />
      <p
        className={`recording-callout field-wide${variance === 0 ? " recording-callout-ready" : ""}${variance ? " count-difference" : ""}`}
        aria-live="polite"
      >
        {variance === null ? "Weka fedha zilizohesabiwa kuona tofauti." : `${countOutcomeText(variance)}.`}
      </p>
      <NotesField label="Sababu ya tofauti" name="reason" />
    </FormGrid>
  );
}
