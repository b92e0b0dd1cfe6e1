// A share purchase or a savings deposit outside a meeting.
import { useState } from "react";
import { formatMoney } from "../../model/format";
import { entryMemberOptions } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { CountInput } from "../fields/CountInput";
import { AmountField, CashAccountSelect, EventDateField, Field, FormGrid, MemberSelect } from "../fields/RecordingFields";
import { shareCountRefusal } from "./sharesRows";

export function SharesForm({ data }: { data: LedgerView }) {
  const [kind, setKind] = useState<"shares" | "savings">("shares");
  const maximum = data.cycle?.maxSharesPerMeeting ?? 0;
  const price = data.cycle?.sharePrice ?? 0;
  return (
    <FormGrid>
      <MemberSelect members={entryMemberOptions(data)} />
      <Field label="Aina">
        <select name="kind" value={kind} onChange={(event) => setKind(event.target.value === "savings" ? "savings" : "shares")}>
          <option value="shares">Hisa</option>
          <option value="savings">Akiba</option>
        </select>
      </Field>
      {kind === "shares" ? (
        <Field label="Idadi ya hisa" hint={`Hadi hisa ${maximum} · ${formatMoney(price)} kwa hisa`}>
          <CountInput name="share_count" min={1} max={maximum} required message={shareCountRefusal(maximum)} />
        </Field>
      ) : (
        <AmountField label="Kiasi cha akiba (TZS)" name="amount" min={1} required placeholder="0" />
      )}
      {kind === "shares" ? <input type="hidden" name="amount" value="0" /> : null}
      <EventDateField label="Tarehe" name="transaction_date" cycle={data.cycle} />
      <CashAccountSelect accounts={data.cashAccounts} />
    </FormGrid>
  );
}
