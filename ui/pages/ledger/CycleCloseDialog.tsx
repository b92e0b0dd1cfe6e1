// "Funga mzunguko": the closing day, what happens to the Jamii money, the next cycle's name, dates
// and money rules (carried over, editable), and the money it starts with. Nothing is written until
// the chairperson confirms.
import { CircleCheck, TriangleAlert } from "lucide-react";
import { useId, useState, type ReactNode } from "react";
import { AmountInput } from "../../foundation/AmountInput";
import { Field } from "../../foundation/Field";
import { FieldMessage, useFieldMessage } from "../../foundation/FieldMessage";
import {
  addDays,
  closingFigures,
  defaultClosingChoice,
  jamiiTreatmentText,
  RULE_LIMITS,
  suggestedCycleName,
  yearEndFrom,
  type ClosingChoice,
  type ClosingOutcome,
  type CycleRules,
  type RuleName,
} from "../../model/cycleClosing";
import { formatCount, formatDate, formatMoney } from "../../model/format";
import { shareOutState } from "../../model/shareOutPayment";
import type { CycleInfo, LedgerView } from "../../model/types";
import { JAMII_END_CHOICES } from "../../settings/jamiiRows";
import { AccountOptions, ConfirmFooter, useConfirmAction } from "../blocks/ConfirmParts";
import { DialogFrame } from "../blocks/DialogFrame";
import "./shareOutCycle.css";

interface CycleCloseDialogProps {
  data: LedgerView;
  cycle: CycleInfo;
  close: (choice: ClosingChoice) => Promise<ClosingOutcome>;
  onClose: () => void;
}

/** Money rules are typed as money; the other rules as plain numbers. */
const MONEY_RULES: ReadonlySet<RuleName> = new Set(["sharePrice", "jamiiContributionPerMeeting"]);

function RuleField({ rule, value, onChange }: { rule: RuleName; value: number; onChange: (value: number) => void }) {
  const { label, min, fraction } = RULE_LIMITS[rule];
  if (MONEY_RULES.has(rule)) {
    return (
      <Field label={label}>
        <AmountInput name={rule} min={min} required value={value} onValueChange={onChange} />
      </Field>
    );
  }
  return (
    <Field label={label}>
      <input
        name={rule}
        type="number"
        min={min}
        step={fraction ? "any" : 1}
        required
        value={Number.isNaN(value) ? "" : value}
        onChange={(event) => onChange(event.target.value === "" ? Number.NaN : Number(event.target.value))}
      />
    </Field>
  );
}

/** The confirmation that the group shares nothing out, with the refusal beside it when it is missing. */
function NoShareOutConfirm({ checked, onChange }: { checked: boolean; onChange: (checked: boolean) => void }) {
  const id = useId();
  const { frame, message } = useFieldMessage();
  return (
    <div {...frame} className="field cycle-confirm">
      <label>
        <input
          name="without_share_out"
          type="checkbox"
          checked={checked}
          aria-describedby={message ? `${id}-message ${id}-hint` : `${id}-hint`}
          onChange={(event) => onChange(event.target.checked)}
        />
        <span>Kikundi hakifanyi mgao mzunguko huu</span>
      </label>
      <FieldMessage id={`${id}-message`} message={message} />
      <span id={`${id}-hint`} className="field-hint">
        Mgao haujalipwa. Thibitisha tu kama fedha hazigawiwi mzunguko huu.
      </span>
    </div>
  );
}

interface JamiiEndSelectProps {
  /** Given by the field around it, like every control's. */
  id?: string;
  "aria-describedby"?: string;
  name: string;
  value: string;
  onChange: (value: string) => void;
}

/** What becomes of the Jamii balance at a cycle's end: the closing cycle's choice and the next one's. */
function JamiiEndSelect({ onChange, ...selectProps }: JamiiEndSelectProps) {
  return (
    <select {...selectProps} onChange={(event) => onChange(event.target.value)}>
      {JAMII_END_CHOICES.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="cycle-close-section">
      <h3>{title}</h3>
      {children}
    </section>
  );
}

export function CycleCloseDialog({ data, cycle, close, onClose }: CycleCloseDialogProps) {
  const [choice, setChoice] = useState(() => defaultClosingChoice(cycle, data));
  // The next cycle's name and end follow the closing day until the chairperson types her own.
  const [typed, setTyped] = useState({ name: false, end: false });
  const { formRef, saving, error, submit } = useConfirmAction(close, onClose);
  const figures = closingFigures(data, choice);
  const paid = shareOutState(data, cycle.id).stage === "paid";
  const startsOn = choice.closedOn.length === 10 ? addDays(choice.closedOn, 1) : "";

  const setClosedOn = (closedOn: string) => {
    const next = { ...choice, closedOn };
    if (closedOn.length === 10 && formatDate(closedOn) !== "—") {
      const endsOn = yearEndFrom(addDays(closedOn, 1));
      if (!typed.end) next.newEndsOn = endsOn;
      if (!typed.name) next.newName = suggestedCycleName(addDays(closedOn, 1), typed.end ? choice.newEndsOn : endsOn);
    }
    setChoice(next);
  };
  const setRule = (rule: keyof CycleRules, value: number | string) => setChoice({ ...choice, rules: { ...choice.rules, [rule]: value } });

  return (
    <DialogFrame
      title="Funga mzunguko"
      subtitle={`${cycle.name} · ${formatDate(cycle.startsOn)} — ${formatDate(cycle.endsOn)}`}
      className="cycle-close-dialog"
      onClose={saving ? () => undefined : onClose}
    >
      <form ref={formRef} className="record-dialog-form" noValidate onSubmit={(event) => submit(event, choice)}>
        <div className="dialog-body">
          <fieldset className="cycle-close-fields" disabled={saving}>
            <Section title="Mzunguko unaofungwa">
              <div className="form-grid">
                <Field label="Tarehe ya kufunga" hint="Siku ya mwisho ya mzunguko huu.">
                  <input name="closed_on" type="date" required value={choice.closedOn} onChange={(event) => setClosedOn(event.target.value)} />
                </Field>
                {paid ? (
                  <p className="cycle-state cycle-state-done">
                    <CircleCheck size={17} aria-hidden="true" />
                    <span>Mgao wa mzunguko huu umelipwa.</span>
                  </p>
                ) : (
                  <NoShareOutConfirm checked={choice.withoutShareOut} onChange={(withoutShareOut) => setChoice({ ...choice, withoutShareOut })} />
                )}
              </div>
            </Section>

            <Section title={`Mfuko wa Jamii wa ${cycle.name}`}>
              <div className="form-grid">
                <Field label="Salio la Jamii la mzunguko huu" hint="Chaguo la mzunguko unaofungwa; linatumika sasa.">
                  <JamiiEndSelect
                    name="jamii_treatment"
                    value={choice.jamiiTreatment}
                    onChange={(jamiiTreatment) => setChoice({ ...choice, jamiiTreatment })}
                  />
                </Field>
                {figures.jamii.paid > 0 && data.cashAccounts.length > 0 ? (
                  <Field label="Akaunti ya kulipa Jamii">
                    <select
                      name="jamii_account_id"
                      required
                      value={choice.jamiiAccountId ?? ""}
                      onChange={(event) => setChoice({ ...choice, jamiiAccountId: event.target.value || null })}
                    >
                      <AccountOptions accounts={data.cashAccounts} />
                    </select>
                  </Field>
                ) : null}
              </div>
              <p className="cycle-jamii">
                <span>
                  Salio la Jamii ni {formatMoney(figures.jamiiBalance)}. {jamiiTreatmentText(choice.jamiiTreatment, figures)}
                </span>
              </p>
            </Section>

            <Section title="Mzunguko mpya">
              <p className="cycle-note">
                Unaanza siku inayofuata tarehe ya kufunga. Sera za fedha zimenakiliwa kutoka mzunguko unaofungwa; zibadilishe ukipenda.
              </p>
              <div className="form-grid form-grid-3 cycle-rules">
                <Field label="Jina la mzunguko mpya" wide>
                  <input
                    name="new_name"
                    required
                    value={choice.newName}
                    onChange={(event) => {
                      setTyped({ ...typed, name: true });
                      setChoice({ ...choice, newName: event.target.value });
                    }}
                  />
                </Field>
                <Field label="Tarehe ya kuanza">
                  <input name="new_starts_on" type="date" readOnly value={startsOn} />
                </Field>
                <Field label="Tarehe ya mwisho">
                  <input
                    name="new_ends_on"
                    type="date"
                    required
                    value={choice.newEndsOn}
                    onChange={(event) => {
                      setTyped({ ...typed, end: true });
                      setChoice({ ...choice, newEndsOn: event.target.value });
                    }}
                  />
                </Field>
                {(Object.keys(RULE_LIMITS) as RuleName[]).map((rule) => (
                  <RuleField key={rule} rule={rule} value={choice.rules[rule]} onChange={(value) => setRule(rule, value)} />
                ))}
                <Field label="Salio la Jamii mwisho wa mzunguko mpya" hint="Chaguo la mzunguko mpya; litatumika utakapofungwa.">
                  <JamiiEndSelect
                    name="jamiiEndTreatment"
                    value={choice.rules.jamiiEndTreatment}
                    onChange={(treatment) => setRule("jamiiEndTreatment", treatment)}
                  />
                </Field>
              </div>
            </Section>

            <Section title="Mzunguko mpya unaanza na">
              <dl className="dialog-figures">
                <div>
                  <dt>Fedha zote sandukuni</dt>
                  <dd>
                    <strong>{formatMoney(figures.openingCash)}</strong>
                  </dd>
                </div>
                {data.cashAccounts.map((account) => (
                  <div key={account.id}>
                    <dt>{account.name}</dt>
                    <dd>{formatMoney(figures.openingAccounts[account.id] ?? 0)}</dd>
                  </div>
                ))}
                <div>
                  <dt>Salio la Jamii</dt>
                  <dd>{formatMoney(figures.jamii.carried)}</dd>
                </div>
                <div>
                  <dt>Mikopo inayodaiwa</dt>
                  <dd>
                    {formatCount(figures.owedLoans.count)} · {formatMoney(figures.owedLoans.balance)}
                  </dd>
                </div>
                <div>
                  <dt>Faini zinazodaiwa</dt>
                  <dd>
                    {formatCount(figures.owedFines.count)} · {formatMoney(figures.owedFines.balance)}
                  </dd>
                </div>
                <div>
                  <dt>Maombi ya mikopo yanayohamia</dt>
                  <dd>{formatCount(figures.waitingApplicationIds.length)}</dd>
                </div>
              </dl>
              <p className="cycle-note">
                Mikopo na faini zinazodaiwa hazifutwi: zinaendelea kudaiwa kwenye mzunguko mpya na zitakatwa kwenye mgao ujao.
                Baada ya kufunga, rekodi za mzunguko huu zinasomwa tu.
              </p>
            </Section>
          </fieldset>
          {error ? (
            <p className="form-error cycle-error" role="alert">
              <TriangleAlert size={16} aria-hidden="true" />
              {error}
            </p>
          ) : null}
        </div>
        <ConfirmFooter saving={saving} label="Funga mzunguko" onCancel={onClose} />
      </form>
    </DialogFrame>
  );
}
