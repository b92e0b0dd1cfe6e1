// Other income or an expense; the categories offered follow the kind chosen.
import { useState } from "react";
import type { LedgerView } from "../../model/types";
import { AmountField, CashAccountSelect, EventDateField, Field, FormGrid, NotesField, TextField } from "../fields/RecordingFields";
import { categoriesOfKind, type CashKind } from "./cashRows";

export function CashForm({ data }: { data: LedgerView }) {
  const [kind, setKind] = useState<CashKind>("income");
  const [category, setCategory] = useState("");
  return (
    <FormGrid>
      <Field label="Aina">
        <select
          name="transaction_type"
          value={kind}
          onChange={(event) => {
            setKind(event.target.value === "expense" ? "expense" : "income");
            setCategory("");
          }}
        >
          <option value="income">Mapato</option>
          <option value="expense">Matumizi</option>
        </select>
      </Field>
      <Field label="Kundi">
        <select name="category" required value={category} onChange={(event) => setCategory(event.target.value)}>
          <option value="" disabled>
            Chagua kundi
          </option>
          {categoriesOfKind(data, kind).map((option) => (
            <option key={option.id} value={option.name}>
              {option.name}
            </option>
          ))}
        </select>
      </Field>
      <AmountField label="Kiasi (TZS)" name="amount" min={1} required placeholder="0" />
      <EventDateField label="Tarehe" name="transaction_date" cycle={data.cycle} />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Muuzaji / mpokeaji" name="vendor" />
      <NotesField label="Maelezo" name="description" />
    </FormGrid>
  );
}
