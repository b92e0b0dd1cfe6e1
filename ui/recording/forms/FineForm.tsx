// Charging a fine: the fine type proposes its default amount.
import { useState } from "react";
import { entryMemberOptions } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { AmountField, Field, FormGrid, MemberSelect, NotesField, OptionalDateField } from "../fields/RecordingFields";
import { activeFineTypes, fineTypeDefaultAmount } from "./fineRows";

export function FineForm({ data }: { data: LedgerView }) {
  const fineTypes = activeFineTypes(data);
  const [typeId, setTypeId] = useState(fineTypes[0]?.id ?? "");
  const [amount, setAmount] = useState<number | null>(() => fineTypeDefaultAmount(fineTypes[0]));

  function chooseType(id: string) {
    setTypeId(id);
    setAmount(fineTypeDefaultAmount(fineTypes.find((fineType) => fineType.id === id)));
  }

  return (
    <FormGrid>
      <MemberSelect members={entryMemberOptions(data)} />
      <Field label="Aina ya faini" hint={fineTypes.length === 0 ? "Ongeza aina za faini kwenye Mipangilio kwanza." : undefined}>
        <select name="fine_type_id" required value={typeId} onChange={(event) => chooseType(event.target.value)}>
          <option value="" disabled>
            Chagua aina ya faini
          </option>
          {fineTypes.map((fineType) => (
            <option key={fineType.id} value={fineType.id}>
              {fineType.name}
            </option>
          ))}
        </select>
      </Field>
      <AmountField
        label="Kiasi (TZS)"
        name="amount"
        min={1}
        required
        value={amount}
        onValueChange={(typed) => setAmount(typed > 0 ? typed : null)}
      />
      <OptionalDateField label="Tarehe ya mwisho" name="due_on" />
      <NotesField label="Sababu" name="reason" />
    </FormGrid>
  );
}
