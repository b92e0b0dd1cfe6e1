// A loan repayment: the member first, then one of that member's running loans.
import { formatMoney } from "../../model/format";
import { CashAccountSelect, EventDateField, Field, FormGrid, MemberOptions, TextField } from "../fields/RecordingFields";
import { MemberRecordSelect, PaymentAmountField, useMemberThenRecord, type ChoiceFormProps } from "./recordChoice";
import { memberLoanOptions, noLoanHint } from "./repaymentRows";

export function RepaymentForm({ data, onChoiceChange }: ChoiceFormProps) {
  const { memberId, recordId: loanId, chooseMember, chooseRecord, amount, typeAmount } = useMemberThenRecord(
    onChoiceChange,
    (id) => data.loanOptions.find((option) => option.id === id)?.balance ?? null,
    (id) => memberLoanOptions(data, id).map((option) => option.id),
  );
  const loans = memberLoanOptions(data, memberId);
  const loan = loans.find((option) => option.id === loanId);

  let loanHint = "";
  if (loan) loanHint = `Salio kabla ya malipo: ${formatMoney(loan.balance)}`;
  else if (memberId && loans.length === 0) loanHint = noLoanHint(data, memberId);

  return (
    <FormGrid>
      <Field label="Mwanachama" wide>
        <select name="member_id" required value={memberId} onChange={(event) => chooseMember(event.target.value)}>
          <MemberOptions members={data.memberOptions} placeholder="Chagua mwanachama" />
        </select>
      </Field>
      <Field label="Mkopo" wide required hint={loanHint}>
        <MemberRecordSelect
          name="loan_id"
          memberId={memberId}
          recordId={loanId}
          onChoose={chooseRecord}
          placeholder="Chagua mkopo wa mwanachama huyu"
          records={loans.map((option) => ({ id: option.id, label: `${option.reference} · Salio ${formatMoney(option.balance)}` }))}
        />
      </Field>
      <PaymentAmountField balance={loan?.balance} amount={amount} onAmount={typeAmount} />
      <EventDateField label="Tarehe ya malipo" name="payment_date" cycle={data.cycle} />
      <CashAccountSelect accounts={data.cashAccounts} />
      <TextField label="Kumbukumbu ya malipo" name="provider_reference" />
    </FormGrid>
  );
}
