// A loan application: the loan band that applies to the amount typed fixes rate and term.
import { useState } from "react";
import { entryMemberOptions } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { AmountField, Field, FormGrid, MemberSelect, NotesField } from "../fields/RecordingFields";
import { applicableBand, loanCallout } from "./loanRows";

export function LoanForm({ data }: { data: LedgerView }) {
  const [amount, setAmount] = useState(0);
  const [typedRate, setTypedRate] = useState(String(data.cycle?.interestRate ?? 0));
  const [typedMonths, setTypedMonths] = useState(String(data.cycle?.loanMonths ?? 1));
  const band = applicableBand(data.loanPolicyBands, amount);
  const callout = loanCallout(data.loanPolicyBands, amount, Number(typedRate));
  return (
    <FormGrid>
      <MemberSelect members={entryMemberOptions(data)} />
      <AmountField label="Kiasi kinachoombwa (TZS)" name="amount" min={1} required placeholder="0" onValueChange={setAmount} />
      <Field label="Riba ya mkopo wote (%)" hint="Asilimia ya mkopo mzima kwa muda wote, si kwa kila mwezi.">
        <input
          type="number"
          name="interest_rate"
          min={0}
          step={0.01}
          required
          readOnly={band !== null}
          value={band ? band.interestRate : typedRate}
          onChange={(event) => setTypedRate(event.target.value)}
        />
      </Field>
      <Field label="Muda (miezi)">
        <input
          type="number"
          name="months"
          min={1}
          required
          readOnly={band !== null}
          value={band ? band.termMonths : typedMonths}
          onChange={(event) => setTypedMonths(event.target.value)}
        />
      </Field>
      <div className={band ? "recording-callout recording-callout-ready field-wide" : "recording-callout field-wide"} aria-live="polite">
        <strong>{callout.heading}</strong>
        <span>{callout.totalText}</span>
      </div>
      <NotesField label="Madhumuni" name="purpose" required />
    </FormGrid>
  );
}
