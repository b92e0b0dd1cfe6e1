// Taking a payment on a fine that still has a balance.
import { useEffect, useState } from "react";
import { formatMoney } from "../../model/format";
import type { LedgerView } from "../../model/types";
import { AmountField, CashAccountSelect, EventDateField, Field, MemberOptions, NotesField, TextField } from "../fields/RecordingFields";
import { membersWithPayableFines, payableFines } from "./finePaymentRows";

interface FinePaymentFormProps {
  data: LedgerView;
  onChoiceChange: (chosen: boolean) => void;
}

export function FinePaymentForm({ data, onChoiceChange }: FinePaymentFormProps) {
  const [memberId, setMemberId] = useState("");
  const [fineId, setFineId] = useState("");
  const owingMembers = membersWithPayableFines(data);
  const fines = payableFines(data).filter((fine) => fine.memberId === memberId);
  const fine = fines.find((candidate) => candidate.id === fineId);
  useEffect(() => onChoiceChange(fineId !== ""), [fineId, onChoiceChange]);

  return (
    <div className="form-grid">
      <Field label="Mwanachama" wide hint={owingMembers.length === 0 ? "Hakuna faini yenye salio la kulipwa." : undefined}>
        <select
          name="member_id"
          required
          value={memberId}
          onChange={(event) => {
            setMemberId(event.target.value);
            setFineId("");
          }}
        >
          <MemberOptions members={owingMembers} placeholder="Chagua mwanachama mwenye faini" />
        </select>
      </Field>
      <Field label="Faini" wide hint={fine ? `Salio kabla ya malipo: ${formatMoney(fine.balance)}` : undefined}>
        <select name="fine_id" required disabled={!memberId} value={fineId} onChange={(event) => setFineId(event.target.value)}>
          <option value="" disabled>
            {memberId ? "Chagua faini inayolipwa" : "Chagua mwanachama kwanza"}
          </option>
          {fines.map((option) => (
            <option key={option.id} value={option.id}>
              {`${option.reference} · ${option.fineType} · Salio ${formatMoney(option.balance)}`}
            </option>
          ))}
        </select>
      </Field>
      <AmountField label="Kiasi (TZS)" name="amount" min={1} max={fine?.balance} required placeholder="0" />
      <EventDateField label="Tarehe ya malipo" name="payment_date" />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Kumbukumbu ya malipo" name="payment_reference" />
      <NotesField label="Maelezo" name="notes" />
    </div>
  );
}
