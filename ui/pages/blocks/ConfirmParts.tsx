// Pieces the confirmation dialogs share: sending the confirmed choice, the choice of an account with
// its balance, and the footer of "Ghairi" and the confirm button that waits with a spinner.
import { useEffect, useRef, useState, type FormEvent } from "react";
import { showFieldRefusal } from "../../foundation/fieldCheck";
import { formatMoney } from "../../model/format";
import type { CashAccountRow } from "../../model/types";
import { SavingLabel } from "./DialogFrame";

/** The accounts as the options of an account choice, each with its balance. */
export function AccountOptions({ accounts }: { accounts: readonly CashAccountRow[] }) {
  return (
    <>
      {accounts.map((account) => (
        <option key={account.id} value={account.id}>
          {account.name} · {formatMoney(account.balance)}
        </option>
      ))}
    </>
  );
}

/** "Ghairi" and the submit button of the dialog's form; both wait while it saves. */
export function ConfirmFooter({
  saving,
  label,
  onCancel,
  disabled = false,
}: {
  saving: boolean;
  label: string;
  onCancel: () => void;
  /** A refusal already shown in the dialog: pressing would only repeat it. */
  disabled?: boolean;
}) {
  return (
    <footer className="dialog-footer">
      <button type="button" className="button button-light" onClick={onCancel} disabled={saving}>
        Ghairi
      </button>
      <button type="submit" className="button button-dark" disabled={saving || disabled}>
        <SavingLabel saving={saving} label={label} />
      </button>
    </footer>
  );
}

/** What a confirmed action answers: stored, or why not and the field (by its name) it is about. */
export interface ConfirmOutcome {
  ok: boolean;
  message: string;
  field?: string;
}

/**
 * Sends the choice once confirmed: the dialog closes when it is stored; otherwise the refusal shows
 * beside its field, once the fields take input again, or as the dialog's error line.
 */
export function useConfirmAction<Choice>(run: (choice: Choice) => Promise<ConfirmOutcome>, onClose: () => void) {
  const formRef = useRef<HTMLFormElement>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const [refused, setRefused] = useState<ConfirmOutcome | null>(null);
  useEffect(() => {
    if (!refused || saving) return;
    const shown = refused.field && formRef.current ? showFieldRefusal(formRef.current, refused.field, refused.message) : false;
    if (!shown) setError(refused.message);
    setRefused(null);
  }, [refused, saving]);
  const submit = async (event: FormEvent<HTMLFormElement>, choice: Choice) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setError("");
    const outcome = await run(choice);
    if (outcome.ok) return onClose();
    setSaving(false);
    setRefused(outcome);
  };
  return { formRef, saving, error, submit };
}
