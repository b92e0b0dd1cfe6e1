// The one dialog that hosts every recording form and the meeting table. It never loses typing:
// closing with changes asks first, a refusal or a failure stays inside it, and a meeting is kept
// as a draft on this computer until it is posted.
import { TriangleAlert, X } from "lucide-react";
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type FormEvent,
  type KeyboardEvent,
  type MouseEvent,
  type RefObject,
} from "react";
import { getDataClient } from "../foundation/dataClient";
import { checkFields, isControl, showFieldRefusal, validityText } from "../foundation/fieldCheck";
import { desktopRouter } from "../foundation/desktopRouter";
import type { MemberFileReading } from "../import/readMemberFile";
import { todayIso } from "../model/format";
import { meetingOnDate, meetingOnDateQuestion } from "../model/meetings";
import type { LedgerView } from "../model/types";
import { DialogFrame, SavingLabel, trapTab } from "../pages/blocks/DialogFrame";
import { AddAnotherButton, SavedNotice, useAddAnother } from "./forms/addAnother";
import { RecordingForm } from "./RecordingForm";
import { DraftOffer, MeetingConfirmation } from "./MeetingPanels";
import { firstLimitRefusal } from "./meetingLimits";
import { buildMeetingBatch, meetingTotals, type CorrectedMeeting, type MeetingEntryLine, type MeetingTotals } from "./meetingEntry";
import { RECORDING_TEXTS, resolveRecordingType, saveDisabled, showsCycleBlock } from "./recordingCatalog";
import { readFormValues, type FormValues, type Refusal } from "./recordingPlan";
import type { RecordingModalProps, RecordingType } from "./recordingTypes";
import { submitRecording } from "./submitRecording";
import { useMeetingDraft } from "./useMeetingDraft";
import "./recording.css";

/** Forms whose save button waits for a fine, loan or Jamii loan to be chosen. */
const CHOICE_FORMS: ReadonlySet<RecordingType> = new Set(["fine_payment", "repayment", "jamii_repayment", "reconciliation"]);

export const DISCARD_QUESTION = "Ondoa mabadiliko?";

function correctionTexts(meeting: CorrectedMeeting) {
  return {
    title: `Rekebisha mkutano ${meeting.reference}`,
    subtitle: "Mkutano wa zamani utabatilishwa na huu utawekwa mahali pake, kwa pamoja.",
    saveLabel: "Weka marekebisho",
  };
}

function CycleRequired() {
  return (
    <div className="recording-warning" role="alert">
      <TriangleAlert aria-hidden="true" size={20} />
      <div>
        <h3>Mzunguko unahitajika</h3>
        <p>Weka mzunguko kwenye Mipangilio kabla ya kuhifadhi rekodi hii.</p>
      </div>
    </div>
  );
}

function useFocusFirstField(bodyRef: RefObject<HTMLElement | null>, ready: boolean) {
  useEffect(() => {
    if (ready) bodyRef.current?.querySelector<HTMLElement>("input:not([type=hidden]), select, textarea")?.focus();
  }, [bodyRef, ready]);
}

/**
 * The text of a failed check that no field frame shows (a cell of the meeting table), naming the
 * cell by its label ("Jamii ya Asha Mussa"); empty when the field shows its own.
 */
function unframedCheckText(form: HTMLFormElement): string {
  const failed = Array.from(form.elements).find((element) => isControl(element) && !element.validity.valid);
  if (!isControl(failed) || failed.closest(".field")) return "";
  const label = failed.getAttribute("aria-label");
  return label ? `${label}: ${validityText(failed)}` : validityText(failed);
}

/** Typing keys pressed in a field (not on a button) that would otherwise submit the form. */
function isFieldEnter(event: KeyboardEvent<HTMLElement>): boolean {
  const target = event.target as HTMLElement;
  return event.key === "Enter" && (target instanceof HTMLInputElement || target instanceof HTMLSelectElement);
}

interface Confirming {
  values: FormValues;
  lines: MeetingEntryLine[];
  totals: MeetingTotals;
  /** Another meeting already held on the chosen date. */
  warning?: string;
}

/** The question for a date that already has a meeting; a correction of that very meeting is not asked. */
function sameDateWarning(view: LedgerView, date: string, corrected: CorrectedMeeting | undefined): string | undefined {
  const existing = meetingOnDate(view, date);
  return existing && existing.id !== corrected?.id ? meetingOnDateQuestion(existing) : undefined;
}

/** A form never opens on an earlier cycle shown read-only: new entries go to the current cycle. */
export function RecordingModal(props: RecordingModalProps) {
  return props.data.readOnly ? <ReadOnlyRefusal onClose={props.onClose} /> : <RecordingDialog {...props} />;
}

function ReadOnlyRefusal({ onClose }: { onClose: () => void }) {
  return (
    <DialogFrame title="Mzunguko huu umefungwa" subtitle="Rekodi mpya zinaingia mzunguko unaoendelea." className="recording-dialog" onClose={onClose}>
      <div className="dialog-body">
        <div className="recording-warning" role="alert">
          <TriangleAlert aria-hidden="true" size={20} />
          <div>
            <h3>Rudi kwenye mzunguko unaoendelea</h3>
            <p>Unatazama mzunguko wa awali, unaosomwa tu. Chagua mzunguko unaoendelea kuweka rekodi hii.</p>
          </div>
        </div>
      </div>
      <footer className="dialog-footer">
        <button type="button" className="button button-light" onClick={onClose}>
          Funga
        </button>
      </footer>
    </DialogFrame>
  );
}

function RecordingDialog({ type: requestedType, data, onClose, notify, corrected }: RecordingModalProps) {
  const type = resolveRecordingType(requestedType);
  const meetingCorrection = type === "meeting" ? corrected : undefined;
  const texts = meetingCorrection ? correctionTexts(meetingCorrection) : RECORDING_TEXTS[type];
  const cycleBlock = showsCycleBlock(type, data);
  const meetingMode = type === "meeting" && !cycleBlock;
  const sharePrice = data.cycle?.sharePrice ?? 0;

  const [saving, setSaving] = useState(false);
  const [dirty, setDirty] = useState(false);
  const [changes, setChanges] = useState(0);
  const [askingDiscard, setAskingDiscard] = useState(false);
  const [problem, setProblem] = useState<Refusal | null>(null);
  // The refusal is shown beside the field it names, when the form has that field.
  const [problemAtField, setProblemAtField] = useState(false);
  const [confirming, setConfirming] = useState<Confirming | null>(null);
  const meeting = useMeetingDraft(data, meetingMode, meetingCorrection);
  const [importReading, setImportReading] = useState<MemberFileReading | null>(null);
  const [importError, setImportError] = useState("");
  const [choiceMade, setChoiceMade] = useState(!CHOICE_FORMS.has(type));
  const formRef = useRef<HTMLFormElement>(null);
  const bodyRef = useRef<HTMLFieldSetElement>(null);
  const confirmRef = useRef<HTMLButtonElement>(null);
  const keepRef = useRef<HTMLButtonElement>(null);
  const offering = meetingMode && meeting.offered !== null;
  useFocusFirstField(bodyRef, !offering);
  const another = useAddAnother(type === "member", bodyRef);

  const disabled =
    offering ||
    saveDisabled(type, data, saving, {
      choiceMade,
      importedMembers: importReading?.ok ? importReading.rows.length : 0,
      meetingLines: meeting.lines.length,
    });
  const onChoiceChange = useCallback((chosen: boolean) => setChoiceMade(chosen), []);
  const locked = saving || confirming !== null;

  const showProblem = useCallback((refusal: Refusal | null) => {
    setProblemAtField(false);
    setProblem(refusal);
  }, []);
  // Once the fields can be focused again (saving is over), before the dialog is drawn.
  useLayoutEffect(() => {
    const form = formRef.current;
    if (problem?.field && !locked && form) setProblemAtField(showFieldRefusal(form, problem.field, problem.refusal));
  }, [problem, locked]);

  // Every change of a meeting is kept on this computer as it is typed.
  const { keep, lines } = meeting;
  useEffect(() => {
    if (meetingMode && dirty && !offering && formRef.current) keep(readFormValues(formRef.current), lines);
  }, [meetingMode, dirty, offering, keep, lines, changes]);

  useEffect(() => {
    if (confirming) confirmRef.current?.focus();
  }, [confirming]);
  // The field (or table cell) the user left for the question gets the focus back when she keeps
  // writing; from a button, the first field does.
  const leftFieldRef = useRef<HTMLElement | null>(null);
  const askedRef = useRef(false);
  useEffect(() => {
    if (askingDiscard) {
      askedRef.current = true;
      keepRef.current?.focus();
      return;
    }
    if (!askedRef.current) return;
    askedRef.current = false;
    const left = leftFieldRef.current;
    leftFieldRef.current = null;
    if (left?.isConnected) left.focus();
    else bodyRef.current?.querySelector<HTMLElement>("input:not([type=hidden]), select, textarea")?.focus();
  }, [askingDiscard]);

  const closeNow = useCallback(() => {
    if (meetingMode) meeting.discard();
    onClose();
  }, [meetingMode, meeting, onClose]);

  const requestClose = useCallback(() => {
    if (saving) return;
    if (!dirty) return onClose();
    const active = document.activeElement;
    if (!askingDiscard) leftFieldRef.current = active instanceof HTMLElement && bodyRef.current?.contains(active) ? active : null;
    setAskingDiscard(true);
  }, [saving, dirty, askingDiscard, onClose]);

  // Escape is answered here, before the shell would close the dialog unasked.
  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.stopPropagation();
      if (askingDiscard) setAskingDiscard(false);
      else if (confirming) setConfirming(null);
      else requestClose();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [askingDiscard, confirming, requestClose]);

  function noteChange() {
    setDirty(true);
    setChanges((count) => count + 1);
    if (problem) showProblem(null);
    another.clear();
  }

  async function handleSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (disabled) return;
    showProblem(null);
    // An over-limit cell is already marked in the table; posting names it in the member's words first.
    const overLimit = meetingMode && data.cycle ? firstLimitRefusal(meeting.lines, data.memberOptions, data.cycle) : null;
    if (overLimit) return showProblem({ refusal: overLimit });
    // The form's own checks show their texts beside the fields; nothing goes further until they pass.
    if (!checkFields(event.currentTarget)) {
      const text = unframedCheckText(event.currentTarget);
      return text ? showProblem({ refusal: text }) : undefined;
    }
    const now = new Date();
    if (meetingMode && !confirming) {
      // Nothing is written before the totals are confirmed.
      const values = readFormValues(event.currentTarget);
      const checked = buildMeetingBatch(values, meeting.lines, data, todayIso(now), meetingCorrection);
      if ("refusal" in checked) return showProblem(checked);
      return setConfirming({
        values,
        lines: meeting.lines,
        totals: meetingTotals(meeting.lines, sharePrice),
        warning: sameDateWarning(data, checked.batch.p_meeting_date, meetingCorrection),
      });
    }
    const values = confirming?.values ?? readFormValues(event.currentTarget);
    const addsAnother = another.asked(event);
    await submitRecording(
      {
        type,
        view: data,
        values,
        meetingLines: confirming?.lines ?? meeting.lines,
        importReading,
        now,
        corrected: meetingCorrection,
      },
      {
        client: getDataClient(),
        refresh: () => desktopRouter.refresh(),
        notify: addsAnother
          ? (text) => {
              another.saved(text);
              setDirty(false);
            }
          : notify,
        close: addsAnother ? () => undefined : closeNow,
        setSaving,
        showRefusal: (refusal) => {
          setConfirming(null);
          showProblem(refusal);
        },
        showImportError: setImportError,
      },
    );
  }

  function handleKeyDown(event: KeyboardEvent<HTMLFormElement>) {
    if (event.key !== "Enter") return;
    if (confirming && (event.repeat || event.ctrlKey || event.metaKey)) {
      // The meeting's review, and its question about a date already used, need a press of their
      // own: the shortcut that opened the review, held or pressed again, never passes it.
      event.preventDefault();
    } else if (event.ctrlKey || event.metaKey) {
      // Ctrl+Enter saves from anywhere in the dialog.
      event.preventDefault();
      if (!disabled && !askingDiscard && !event.repeat) event.currentTarget.requestSubmit();
    } else if (meetingMode && isFieldEnter(event)) {
      // In the meeting only the save button posts; the table moves Enter down a row itself.
      event.preventDefault();
    }
  }

  function closeOnOverlay(event: MouseEvent<HTMLDivElement>) {
    if (event.target === event.currentTarget) requestClose();
  }

  const wide = meetingMode;
  return (
    // Tab goes round inside: from the footer's last button back to the close icon.
    <div className="overlay recording-overlay" onMouseDown={closeOnOverlay} onKeyDown={trapTab}>
      <form
        ref={formRef}
        className={wide ? "dialog recording-dialog recording-dialog-wide" : "dialog recording-dialog"}
        role="dialog"
        aria-modal="true"
        aria-labelledby="recording-title"
        aria-describedby="recording-subtitle"
        noValidate
        onSubmit={handleSubmit}
        onChange={noteChange}
        onKeyDown={handleKeyDown}
      >
        <header className="dialog-header">
          <div>
            <h2 id="recording-title">{texts.title}</h2>
            <p id="recording-subtitle">{texts.subtitle}</p>
          </div>
          <button type="button" className="icon-button" aria-label="Funga" onClick={requestClose}>
            <X aria-hidden="true" size={18} />
          </button>
        </header>
        <div className={wide ? "dialog-body recording-body-meeting" : "dialog-body"}>
          <fieldset ref={bodyRef} className="recording-fields" disabled={locked}>
            {cycleBlock ? (
              <CycleRequired />
            ) : offering && meeting.offered ? (
              <DraftOffer
                draft={meeting.offered}
                sharePrice={sharePrice}
                onResume={() => {
                  meeting.resume();
                  setDirty(true);
                }}
                onStartAfresh={meeting.startAfresh}
              />
            ) : (
              <RecordingForm
                key={another.round}
                type={type}
                data={data}
                meetingLines={meeting.lines}
                setMeetingLines={meeting.setLines}
                meetingHeader={meeting.header}
                corrected={meetingCorrection}
                importReading={importReading}
                importError={importError}
                onImportReading={setImportReading}
                onImportError={setImportError}
                onChoiceChange={onChoiceChange}
              />
            )}
          </fieldset>
        </div>
        {confirming ? (
          <MeetingConfirmation
            totals={confirming.totals}
            sharePrice={sharePrice}
            replacedReference={meetingCorrection?.reference}
            warning={confirming.warning}
          />
        ) : null}
        <SavedNotice text={another.savedText} />
        {problem && !problemAtField ? (
          <p className="form-error recording-problem" role="alert">
            {problem.refusal}
          </p>
        ) : null}
        {askingDiscard ? (
          <footer className="dialog-footer recording-discard" role="alertdialog" aria-labelledby="recording-discard-title">
            <div>
              <strong id="recording-discard-title">{DISCARD_QUESTION}</strong>
              <span>Ulichoandika kwenye dirisha hili kitapotea.</span>
            </div>
            <button ref={keepRef} type="button" className="button button-light" onClick={() => setAskingDiscard(false)}>
              Endelea kuandika
            </button>
            <button type="button" className="button button-danger" onClick={closeNow}>
              Ondoa mabadiliko
            </button>
          </footer>
        ) : (
          // The save button comes first in the tab order and is drawn last, after "Ghairi".
          <footer className="dialog-footer recording-footer">
            <button ref={confirmRef} type="submit" className="button button-dark" disabled={disabled}>
              <SavingLabel saving={saving} label={confirming ? "Thibitisha na weka" : texts.saveLabel} />
            </button>
            {type === "member" ? <AddAnotherButton disabled={disabled} /> : null}
            {confirming ? (
              <button type="button" className="button button-light" disabled={saving} onClick={() => setConfirming(null)}>
                Rudi kwenye jedwali
              </button>
            ) : (
              <button type="button" className="button button-light" onClick={requestClose}>
                Ghairi
              </button>
            )}
          </footer>
        )}
      </form>
    </div>
  );
}
