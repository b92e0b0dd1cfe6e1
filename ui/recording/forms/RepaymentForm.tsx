// A loan repayment: the member first, then one of that member's running loans.
import { useEffect, useState } from "react";
import { formatMoney } from "../../model/format";
import type { LedgerView } from "../../model/types";
import { AmountField, CashAccountSelect, EventDateField, Field, MemberOptions, TextField } from "../fields/RecordingFields";
import { memberLoanOptions, noLoanHint } from "./repaymentRows";

interface RepaymentFormProps {
  data: LedgerView;
  onChoiceChange: (chosen: boolean) => void;
}

export function RepaymentForm({ data, onChoiceChange }: RepaymentFormProps) {
  const [memberId, setMemberId] = useState("");
  const [loanId, setLoanId] = useState("");
  const loans = memberLoanOptions(data, memberId);
  const loan = loans.find((option) => option.id === loanId);
  useEffect(() => onChoiceChange(loanId !== ""), [loanId, onChoiceChange]);

  let loanHint = "";
  if (loan) loanHint = `Salio kabla ya malipo: ${formatMoney(loan.balance)}`;
  else if (memberId && loans.length === 0) loanHint = noLoanHint(data, memberId);

  return (
    <div className="form-grid">
      <Field label="Mwanachama" wide>
        <select
          name="member_id"
          required
          value={memberId}
          onChange={(event) => {
            setMemberId(event.target.value);
            setLoanId("");
          }}
        >
          <MemberOptions members={data.memberOptions} placeholder="Chagua mwanachama" />
        </select>
      </Field>
      <Field label="Mkopo" wide hint={loanHint}>
        <select name="loan_id" required disabled={!memberId} value={loanId} onChange={(event) => setLoanId(event.target.value)}>
          <option value="" disabled>
            {memberId ? "Chagua mkopo wa mwanachama huyu" : "Chagua mwanachama kwanza"}
          </option>
          {loans.map((option) => (
            <option key={option.id} value={option.id}>
              {`${option.reference} · Salio ${formatMoney(option.balance)}`}
            </option>
          ))}
        </select>
      </Field>
      <AmountField label="Kiasi (TZS)" name="amount" min={1} max={loan?.balance} required placeholder="0" />
      <EventDateField label="Tarehe ya malipo" name="payment_date" />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Kumbukumbu ya malipo" name="provider_reference" />
    </div>
  );
}
