import { useId, useState, type FormEvent, type ReactNode } from "react";
import { AmountInput } from "../../foundation/AmountInput";
import { DialogFrame, SavingLabel } from "../../foundation/DialogFrame";
import { useReadOnlyView } from "./readOnlyView";
import type { ActionAnswers, ActionQuestions, RecordDetail } from "./recordTypes";
import "./blocks.css";

interface RecordDetailDialogProps extends RecordDetail {
  onClose: () => void;
}

// Other dialogs import these from here.
export { trapTab, useDialogFocus } from "../../foundation/DialogFrame";

const DEFAULT_SUBTITLE = "Taarifa kamili ya rekodi hii.";

function shownValue(value: ReactNode): ReactNode {
  return value === null || value === undefined || value === "" ? "—" : value;
}

const NO_ANSWERS: ActionAnswers = { reason: "", amount: 0 };

function answersOf(form: HTMLFormElement): ActionAnswers {
  const values = new FormData(form);
  const amount = String(values.get("amount") ?? "");
  return { reason: String(values.get("reason") ?? ""), amount: amount === "" ? Number.NaN : Number(amount) };
}

/** The questions of an action, asked in place below the record's values. */
function ActionQuestionFields({ questions }: { questions: ActionQuestions }) {
  const reasonId = useId();
  const amountId = useId();
  return (
    <div className="action-questions">
      <p className="action-explanation">{questions.explanation}</p>
      {questions.amount ? (
        <div className="field">
          <label htmlFor={amountId}>{questions.amount.label}</label>
          <AmountInput id={amountId} name="amount" min={1} max={questions.amount.max} defaultValue={questions.amount.max} />
        </div>
      ) : null}
      <div className="field">
        <label htmlFor={reasonId}>Sababu</label>
        <textarea id={reasonId} name="reason" rows={3} autoFocus />
      </div>
    </div>
  );
}

/**
 * A modal with every labelled value of one record, the "Funga" button and the record's actions. An
 * action that asks questions (a reason, an amount) shows them in place first and runs on its
 * confirm button; a refusal or a failure stays in the dialog with everything typed.
 */
export function RecordDetailDialog({ title, subtitle, fields, actions: offered = [], onClose }: RecordDetailDialogProps) {
  const actions = useReadOnlyView() ? offered.filter((action) => action.writesNothing) : offered;
  const [pending, setPending] = useState<number | null>(null);
  const [asking, setAsking] = useState<number | null>(null);
  const [message, setMessage] = useState("");
  const questions = asking === null ? undefined : actions[asking]?.asks;

  const runAction = async (index: number, answers: ActionAnswers) => {
    setPending(index);
    setMessage("");
    // An action reports its own failures; one that throws simply keeps the dialog open.
    const answer = await actions[index].run(answers).catch(() => false);
    setPending(null);
    if (answer === true) onClose();
    else if (typeof answer === "string") setMessage(answer);
  };
  const press = (index: number) => {
    const action = actions[index];
    if (action.blockedBy) setMessage(action.blockedBy);
    else if (action.asks) {
      setMessage("");
      setAsking(index);
    } else void runAction(index, NO_ANSWERS);
  };
  const confirm = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (asking !== null && pending === null) void runAction(asking, answersOf(event.currentTarget));
  };

  return (
    <DialogFrame
      title={title}
      subtitle={subtitle ?? DEFAULT_SUBTITLE}
      className="record-dialog"
      onClose={onClose}
      // Answers are checked by the action itself, so its Swahili refusal shows here.
      form={{ noValidate: true, onSubmit: confirm, onInput: () => setMessage("") }}
      footer={
        <footer className="dialog-footer">
          {questions && asking !== null ? (
            <>
              <button type="button" className="button button-light" disabled={pending !== null} onClick={() => setAsking(null)}>
                Rudi
              </button>
              <button type="submit" className={`button ${questions.danger ? "button-danger" : "button-dark"}`} disabled={pending !== null}>
                <SavingLabel saving={pending === asking} label={questions.confirmLabel} />
              </button>
            </>
          ) : (
            <>
              <button type="button" className="button button-light" onClick={onClose}>
                Funga
              </button>
              {actions.map((action, index) => (
                <button
                  key={action.label}
                  type="button"
                  // Showing or printing the record is a lighter step than changing it.
                  className={action.writesNothing ? "button button-light" : "button button-dark"}
                  disabled={pending !== null}
                  onClick={() => press(index)}
                >
                  <SavingLabel saving={pending === index} label={action.label} />
                </button>
              ))}
            </>
          )}
        </footer>
      }
    >
      <div className="dialog-body">
        <dl className="detail-grid">
          {fields.map((field) => (
            <div key={field.label} className="detail-item">
              <dt>{field.label}</dt>
              <dd>{shownValue(field.value)}</dd>
            </div>
          ))}
        </dl>
        {questions ? <ActionQuestionFields questions={questions} /> : null}
        {message ? (
          <p className="form-error action-message" role="alert">
            {message}
          </p>
        ) : null}
      </div>
    </DialogFrame>
  );
}
