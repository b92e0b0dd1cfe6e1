// Moving money from one of the group's accounts to another: the source starts on the cash box, the
// target on the next account, and the amount may not exceed what the source holds.
import { TriangleAlert } from "lucide-react";
import { useState } from "react";
import { AmountInput } from "../../foundation/AmountInput";
import { accountChoiceLabel } from "../../model/cashAccounts";
import { formatMoney } from "../../model/format";
import { balancesAfterTransfer, TRANSFER_NEEDS_TWO_ACCOUNTS } from "../../model/transfers";
import type { LedgerView } from "../../model/types";
import { EventDateField, Field, FormGrid, NotesField } from "../fields/RecordingFields";
import { startingTransfer, transferTargets } from "./transferRows";

function NeedsTwoAccounts() {
  return (
    <div className="recording-warning" role="alert">
      <TriangleAlert aria-hidden="true" size={20} />
      <div>
        <h3>Akaunti moja tu inatumika</h3>
        <p>{TRANSFER_NEEDS_TWO_ACCOUNTS}</p>
      </div>
    </div>
  );
}

export function TransferForm({ data }: { data: LedgerView }) {
  const accounts = data.cashAccounts;
  const [start] = useState(() => startingTransfer(accounts));
  const [fromId, setFromId] = useState(start.fromId);
  const [toId, setToId] = useState(start.toId);
  const [amount, setAmount] = useState(0);
  if (accounts.length < 2) return <NeedsTwoAccounts />;

  const targets = transferTargets(accounts, fromId);
  const from = accounts.find((account) => account.id === fromId);
  const to = targets.find((account) => account.id === toId);
  const after = from && to && amount > 0 ? balancesAfterTransfer(from, to, amount) : null;

  function chooseFrom(id: string) {
    setFromId(id);
    // The money cannot go back into the account it leaves: the target moves on to another one.
    if (id === toId) setToId(transferTargets(accounts, id)[0]?.id ?? "");
  }

  return (
    <FormGrid>
      <Field label="Kutoka akaunti">
        <select name="from_account_id" required value={fromId} onChange={(event) => chooseFrom(event.target.value)}>
          {accounts.map((account) => (
            <option key={account.id} value={account.id}>
              {accountChoiceLabel(account)}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Kwenda akaunti">
        <select name="to_account_id" required value={toId} onChange={(event) => setToId(event.target.value)}>
          {targets.map((account) => (
            <option key={account.id} value={account.id}>
              {accountChoiceLabel(account)}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Kiasi (TZS)" hint={from ? `Salio la ${from.name}: ${formatMoney(from.balance)}` : undefined}>
        <AmountInput name="amount" min={1} required placeholder="0" onValueChange={setAmount} />
      </Field>
      <EventDateField label="Tarehe" name="transfer_date" cycle={data.cycle} />
      <p className={`recording-callout field-wide${after ? " recording-callout-ready" : ""}`} aria-live="polite">
        {after && from && to ? (
          <>
            Baada ya kuhamisha: {from.name} {formatMoney(after.from)} · {to.name} {formatMoney(after.to)}
            <span>Mapato, matumizi na jumla ya fedha sandukuni havibadiliki.</span>
          </>
        ) : (
          "Weka kiasi kuona salio la akaunti zote mbili baada ya kuhamisha."
        )}
      </p>
      <NotesField label="Maelezo" name="notes" />
    </FormGrid>
  );
}
