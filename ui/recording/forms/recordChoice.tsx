// A chosen record that the recording dialog hears about (its save button waits for a choice),
// and the pair "a member first, then one of that member's records" of the payment forms.
import { useEffect, useState } from "react";
import type { LedgerView } from "../../model/types";
import { AmountField } from "../fields/RecordingFields";

export type ChoiceListener = (chosen: boolean) => void;

/** The props of a form whose save waits for a choice. */
export interface ChoiceFormProps {
  data: LedgerView;
  onChoiceChange: ChoiceListener;
}

/** An id chosen in the form; the dialog is told whether anything is chosen. */
export function useReportedChoice(initial: string, onChoiceChange: ChoiceListener) {
  const [chosenId, setChosenId] = useState(initial);
  useEffect(() => onChoiceChange(chosenId !== ""), [chosenId, onChoiceChange]);
  return [chosenId, setChosenId] as const;
}

/** The balance of a record by id, or null for none. */
export type BalanceOf = (recordId: string) => number | null;

/**
 * A record to pay and the amount paid: choosing the record offers its whole balance as the amount
 * while the user has typed none; an amount she typed is never replaced. An amount field shows null
 * as empty.
 */
export function useRecordPayment(onChoiceChange: ChoiceListener, balanceOf: BalanceOf) {
  const [recordId, setRecordId] = useReportedChoice("", onChoiceChange);
  const [amount, setAmount] = useState<number | null>(null);
  const [amountTyped, setAmountTyped] = useState(false);
  const chooseRecord = (id: string) => {
    setRecordId(id);
    if (!amountTyped) setAmount(balanceOf(id));
  };
  const typeAmount = (typed: number) => {
    setAmount(typed > 0 ? typed : null);
    setAmountTyped(typed > 0);
  };
  return { recordId, chooseRecord, amount, typeAmount };
}

/** The ids of a member's records that may be paid. */
export type RecordsOf = (memberId: string) => readonly string[];

/**
 * Choosing another member clears the record chosen for the previous one (and the amount offered
 * for it); a member with exactly one record to pay has it chosen at once.
 */
export function useMemberThenRecord(onChoiceChange: ChoiceListener, balanceOf: BalanceOf, recordsOf: RecordsOf) {
  const [memberId, setMemberId] = useState("");
  const payment = useRecordPayment(onChoiceChange, balanceOf);
  const chooseMember = (id: string) => {
    setMemberId(id);
    const own = id ? recordsOf(id) : [];
    payment.chooseRecord(own.length === 1 ? own[0] : "");
  };
  return { memberId, chooseMember, ...payment };
}

interface MemberRecordSelectProps {
  name: string;
  memberId: string;
  recordId: string;
  onChoose: (id: string) => void;
  /** The prompt once a member is chosen. */
  placeholder: string;
  records: readonly { id: string; label: string }[];
  /** Set by the enclosing Field: the caption's target and the hint's id. */
  id?: string;
  "aria-describedby"?: string;
}

/** The select of the chosen member's records; it stays disabled until a member is chosen. */
export function MemberRecordSelect({ memberId, recordId, onChoose, placeholder, records, ...control }: MemberRecordSelectProps) {
  return (
    <select {...control} required disabled={!memberId} value={recordId} onChange={(event) => onChoose(event.target.value)}>
      <option value="" disabled>
        {memberId ? placeholder : "Chagua mwanachama kwanza"}
      </option>
      {records.map((record) => (
        <option key={record.id} value={record.id}>
          {record.label}
        </option>
      ))}
    </select>
  );
}

interface PaymentAmountFieldProps {
  /** The chosen record's balance: the most that may be paid; none before a record is chosen. */
  balance: number | undefined;
  amount: number | null;
  onAmount: (typed: number) => void;
}

/** The amount of a payment, offered as the chosen record's balance. */
export function PaymentAmountField({ balance, amount, onAmount }: PaymentAmountFieldProps) {
  return (
    <AmountField label="Kiasi (TZS)" name="amount" min={1} max={balance} required placeholder="0" value={amount} onValueChange={onAmount} />
  );
}
