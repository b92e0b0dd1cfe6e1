// Paying the approved share-out: the account the money leaves, the day, and what will happen, before
// anything is written. Deductions move no cash; they settle the members' loans and fines.
import { useState } from "react";
import { Field } from "../../foundation/Field";
import { formatMoney } from "../../model/format";
import { withdrawalRefusal } from "../../model/funds";
import { defaultPaymentChoice, paymentSummary, type PaymentChoice, type PaymentField, type ShareOutActionOutcome } from "../../model/shareOutPayment";
import type { LedgerView } from "../../model/types";
import { AccountOptions, ConfirmFooter, useConfirmAction } from "../blocks/ConfirmParts";
import { DialogFrame } from "../blocks/DialogFrame";
import "./shareOutCycle.css";

interface ShareOutPayDialogProps {
  data: LedgerView;
  pay: (choice: PaymentChoice) => Promise<ShareOutActionOutcome<PaymentField>>;
  onClose: () => void;
}

export function ShareOutPayDialog({ data, pay, onClose }: ShareOutPayDialogProps) {
  const [choice, setChoice] = useState(() => defaultPaymentChoice(data));
  const { formRef, saving, error, submit } = useConfirmAction(pay, onClose);
  const summary = paymentSummary(data);
  const account = data.cashAccounts.find((candidate) => candidate.id === choice.cashAccountId) ?? null;
  // The payouts leave the loan fund and the chosen account; one that does not hold them stops the payment.
  const short = withdrawalRefusal(data, { fund: "loan", accountId: choice.cashAccountId, amount: summary.payouts });

  return (
    <DialogFrame
      title="Lipa mgao"
      subtitle={`${data.cycle?.name ?? ""} · wanachama ${summary.members} wanalipwa`}
      className="shareout-pay-dialog"
      onClose={saving ? () => undefined : onClose}
    >
      <form ref={formRef} className="record-dialog-form" noValidate onSubmit={(event) => submit(event, choice)}>
        <div className="dialog-body">
          <div className="form-grid">
            <Field label="Akaunti inayotoa fedha">
              {data.cashAccounts.length > 0 ? (
                <select
                  name="cash_account_id"
                  required
                  value={choice.cashAccountId ?? ""}
                  onChange={(event) => setChoice({ ...choice, cashAccountId: event.target.value || null })}
                >
                  <AccountOptions accounts={data.cashAccounts} />
                </select>
              ) : (
                <input name="cash_account_id" type="text" readOnly value="Hakuna akaunti ya fedha" />
              )}
            </Field>
            <Field label="Tarehe ya malipo">
              <input
                name="paid_on"
                type="date"
                required
                value={choice.paidOn}
                onChange={(event) => setChoice({ ...choice, paidOn: event.target.value })}
              />
            </Field>
          </div>
          <dl className="dialog-figures">
            <div>
              <dt>Jumla ya malipo</dt>
              <dd>
                <strong>{formatMoney(summary.payouts)}</strong>
              </dd>
            </div>
            <div>
              <dt>Wanachama wanaolipwa</dt>
              <dd>{summary.members}</dd>
            </div>
            <div>
              <dt>Salio la akaunti baadaye</dt>
              <dd className={short ? "amount-out" : undefined}>{account ? formatMoney(account.balance - summary.payouts) : "—"}</dd>
            </div>
            <div>
              <dt>Kitabaki kwenye mfuko wa mikopo</dt>
              <dd>{formatMoney(summary.loanFundAfter)}</dd>
            </div>
            <div>
              <dt>Mikopo inayokatwa</dt>
              <dd>{formatMoney(summary.loanDeductions)}</dd>
            </div>
            <div>
              <dt>Faini zinazokatwa</dt>
              <dd>{formatMoney(summary.fineDeductions)}</dd>
            </div>
          </dl>
          <p className="cycle-note">
            Kila mwanachama anapokea kiasi chake cha mwisho kutoka akaunti hii. Makato hayatoi fedha: yanalipa mikopo (riba kwanza,
            kisha mtaji) na faini za mwanachama, na hizo zinaonekana zimelipwa.
          </p>
          {short ? (
            <p className="form-error cycle-error" role="alert">
              {short} Hamisha fedha kwenye akaunti hii kwanza, au chagua akaunti nyingine.
            </p>
          ) : null}
          {error && error !== short ? (
            <p className="form-error cycle-error" role="alert">
              {error}
            </p>
          ) : null}
        </div>
        <ConfirmFooter saving={saving} label="Lipa mgao" onCancel={onClose} disabled={short !== null} />
      </form>
    </DialogFrame>
  );
}
