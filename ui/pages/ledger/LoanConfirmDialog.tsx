// The confirmation before a loan is paid out: the day, the account the money leaves from and the
// loan's figures, with warnings the chairperson may go past. Nothing is written until she confirms.
import { Loader2, TriangleAlert, X } from "lucide-react";
import { useId, useState, type FormEvent, type MouseEvent } from "react";
import { createPortal } from "react-dom";
import { DateInput } from "../../foundation/DateInput";
import { formatDate, formatMoney, formatPercent, todayIso } from "../../model/format";
import {
  defaultDisbursementChoice,
  disbursementFundRefusal,
  disbursementWarnings,
  loanTerms,
  type DisbursementField,
  type DisbursementOutcome,
} from "../../model/loanDisbursement";
import type { LedgerView, LoanApplicationRow } from "../../model/types";
import { AccountOptions } from "../blocks/ConfirmParts";
import { trapTab, useDialogFocus } from "../blocks/RecordDetailDialog";
import "./loanConfirm.css";

interface LoanConfirmDialogProps {
  application: LoanApplicationRow;
  data: LedgerView;
  /** Pays the loan out with the confirmed day and account. */
  confirm: (choice: { disbursedOn: string; cashAccountId: string | null }) => Promise<DisbursementOutcome>;
  onClose: () => void;
}

function FieldMessage({ id, text }: { id: string; text: string }) {
  return (
    <span id={id} className="field-refusal" role="alert">
      {text}
    </span>
  );
}

export function LoanConfirmDialog({ application, data, confirm, onClose }: LoanConfirmDialogProps) {
  const titleId = useId();
  const dateId = useId();
  const accountId = useId();
  const closeRef = useDialogFocus(onClose);
  const [choice, setChoice] = useState(() => defaultDisbursementChoice(data, new Date()));
  const [saving, setSaving] = useState(false);
  const [refusal, setRefusal] = useState<{ text: string; field?: DisbursementField } | null>(null);
  // The figures follow the day typed; an incomplete day shows today's until it is whole.
  const terms = loanTerms(application, choice.disbursedOn.length === 10 ? choice.disbursedOn : todayIso());
  const warnings = disbursementWarnings(application, data);
  // Money the loan fund or the chosen account does not hold stops the loan here, before any press.
  const fundRefusal = disbursementFundRefusal(application, data, choice.cashAccountId);
  const messageOn = (field: DisbursementField) => (refusal?.field === field ? refusal.text : "");

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setRefusal(null);
    const outcome = await confirm(choice);
    if (outcome.close) return onClose();
    setSaving(false);
    setRefusal({ text: outcome.message, field: outcome.field });
  };
  const closeOnOutsidePress = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget && !saving) onClose();
  };

  const dateMessage = messageOn("disbursed_on");
  const accountMessage = messageOn("cash_account_id");
  return createPortal(
    <div className="overlay" onMouseDown={closeOnOutsidePress}>
      <div className="dialog loan-confirm" role="dialog" aria-modal="true" aria-labelledby={titleId} onKeyDown={trapTab}>
        <header className="dialog-header">
          <div>
            <h2 id={titleId}>Thibitisha kutoa mkopo</h2>
            <p>
              {application.reference} · {application.memberName}
            </p>
          </div>
          <button ref={closeRef} type="button" className="icon-button" aria-label="Funga" onClick={onClose} disabled={saving}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <form className="record-dialog-form" noValidate onSubmit={submit}>
          <div className="dialog-body">
            <div className="form-grid">
              <div className="field">
                <label htmlFor={dateId}>Tarehe ya kutolewa</label>
                <DateInput
                  id={dateId}
                  name="disbursed_on"
                  value={choice.disbursedOn}
                  aria-invalid={dateMessage ? true : undefined}
                  aria-describedby={dateMessage ? `${dateId}-message` : undefined}
                  onValueChange={(disbursedOn) => setChoice({ ...choice, disbursedOn })}
                />
                {dateMessage ? <FieldMessage id={`${dateId}-message`} text={dateMessage} /> : null}
              </div>
              <div className="field">
                <label htmlFor={accountId}>Akaunti inayotoa fedha</label>
                {data.cashAccounts.length > 0 ? (
                  <select
                    id={accountId}
                    name="cash_account_id"
                    value={choice.cashAccountId ?? ""}
                    aria-invalid={accountMessage ? true : undefined}
                    aria-describedby={accountMessage ? `${accountId}-message` : undefined}
                    onChange={(event) => setChoice({ ...choice, cashAccountId: event.target.value || null })}
                  >
                    <AccountOptions accounts={data.cashAccounts} />
                  </select>
                ) : (
                  <input id={accountId} type="text" readOnly value="Hakuna akaunti ya fedha" />
                )}
                {accountMessage ? <FieldMessage id={`${accountId}-message`} text={accountMessage} /> : null}
              </div>
            </div>
            <dl className="dialog-figures">
              <div>
                <dt>Mtaji</dt>
                <dd>{formatMoney(terms.principal)}</dd>
              </div>
              <div>
                <dt>Riba ({formatPercent(terms.interestRate)} ya mkopo wote)</dt>
                <dd>{formatMoney(terms.interestAmount)}</dd>
              </div>
              <div>
                <dt>Jumla ya kurejesha</dt>
                <dd>
                  <strong>{formatMoney(terms.totalDue)}</strong>
                </dd>
              </div>
              <div>
                <dt>Muda</dt>
                <dd>{terms.termMonths} miezi</dd>
              </div>
              <div>
                <dt>Marejesho ya kwanza</dt>
                <dd>{formatDate(terms.firstDueOn)}</dd>
              </div>
              <div>
                <dt>Tarehe ya mwisho</dt>
                <dd>{formatDate(terms.dueOn)}</dd>
              </div>
            </dl>
            {fundRefusal ? (
              <p className="form-error loan-confirm-error" role="alert">
                {fundRefusal}
              </p>
            ) : null}
            {warnings.length > 0 ? (
              <div className="loan-confirm-warnings" role="note">
                <TriangleAlert size={18} aria-hidden="true" />
                <div>
                  <ul>
                    {warnings.map((warning) => (
                      <li key={warning}>{warning}</li>
                    ))}
                  </ul>
                  <p>Unaweza kuendelea kutoa mkopo ukiona inafaa.</p>
                </div>
              </div>
            ) : null}
            {refusal && !refusal.field ? (
              <p className="form-error loan-confirm-error" role="alert">
                {refusal.text}
              </p>
            ) : null}
          </div>
          <footer className="dialog-footer">
            <button type="button" className="button button-light" onClick={onClose} disabled={saving}>
              Ghairi
            </button>
            <button type="submit" className="button button-dark" disabled={saving || fundRefusal !== null}>
              {saving ? (
                <>
                  <Loader2 className="spin" size={16} aria-hidden="true" />
                  Inahifadhi…
                </>
              ) : warnings.length > 0 ? (
                "Toa mkopo hata hivyo"
              ) : (
                "Toa mkopo"
              )}
            </button>
          </footer>
        </form>
      </div>
    </div>,
    document.body,
  );
}
