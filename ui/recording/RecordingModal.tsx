// The one dialog that hosts every recording form and the meeting table. It never loses typing:
// closing with changes asks first, a refusal or a failure stays inside it, and a meeting is kept
// as a draft on this computer until it is posted. Its steps are the pure machine of recordingState
// (editing, confirming, saving, refused); it stands in the shared dialog frame.
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useReducer,
  useRef,
  useState,
  type FormEvent,
  type KeyboardEvent,
  type RefObject,
} from "react";
import { getDataClient } from "../foundation/dataClient";
import { checkFields, isControl, showFieldRefusal, validityText } from "../foundation/fieldCheck";
import { desktopRouter } from "../foundation/desktopRouter";
import type { MemberFileReading } from "../import/readMemberFile";
import { todayIso } from "../model/format";
import { meetingOnDate, meetingOnDateQuestion } from "../model/meetings";
import type { LedgerView } from "../model/types";
import { DialogFrame } from "../foundation/DialogFrame";
import { SavedNotice, useAddAnother } from "./forms/addAnother";
import { CycleRequired, DiscardQuestion, ReadOnlyRefusal, RecordingFooter } from "./RecordingDialogParts";
import { RecordingForm } from "./RecordingForm";
import { DraftOffer, MeetingConfirmation } from "./MeetingPanels";
import { firstLimitRefusal } from "./meetingLimits";
import { buildMeetingBatch, meetingTotals, type MeetingEntryLine, type MeetingTotals } from "./meetingEntry";
import { RECORDING_TEXTS, resolveRecordingType, saveDisabled, showsCycleBlock } from "./recordingCatalog";
import { readFormValues, type FormValues, type Refusal } from "./recordingPlan";
import { closeRequest, escapeStep, fieldsLocked, initialRecordingState, recordingReducer } from "./recordingState";
import type { CorrectedMeeting, RecordingModalProps, RecordingType } from "./recordingTypes";
import { submitRecording } from "./submitRecording";
import { useMeetingDraft } from "./useMeetingDraft";
import "./recording.css";

/** Forms whose save button waits for a fine, loan or Jamii loan to be chosen. */
const CHOICE_FORMS: ReadonlySet<RecordingType> = new Set(["fine_payment", "repayment", "jamii_repayment", "reconciliation"]);

function correctionTexts(meeting: CorrectedMeeting) {
  return {
    title: `Rekebisha mkutano ${meeting.reference}`,
    subtitle: "Mkutano wa zamani utabatilishwa na huu utawekwa mahali pake, kwa pamoja.",
    saveLabel: "Weka marekebisho",
  };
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


function RecordingDialog({ type: requestedType, data, onClose, notify, corrected }: RecordingModalProps) {
  const type = resolveRecordingType(requestedType);
  const meetingCorrection = type === "meeting" ? corrected : undefined;
  const texts = meetingCorrection ? correctionTexts(meetingCorrection) : RECORDING_TEXTS[type];
  const cycleBlock = showsCycleBlock(type, data);
  const meetingMode = type === "meeting" && !cycleBlock;
  const sharePrice = data.cycle?.sharePrice ?? 0;

  const [state, dispatch] = useReducer(recordingReducer<Confirming>, undefined, initialRecordingState<Confirming>);
  const { dirty, askingDiscard, refusal: problem, review: confirming } = state;
  const saving = state.phase === "saving";
  const [changes, setChanges] = useState(0);
  // The refusal is shown beside the field it names, when the form has that field.
  const [problemAtField, setProblemAtField] = useState(false);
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
  const locked = fieldsLocked(state);

  const showProblem = useCallback((refusal: Refusal | null) => {
    setProblemAtField(false);
    dispatch(refusal ? { type: "refused", refusal } : { type: "retried" });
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
    const answer = closeRequest(state);
    if (answer === "ignore") return;
    if (answer === "close") return onClose();
    const active = document.activeElement;
    if (!askingDiscard) leftFieldRef.current = active instanceof HTMLElement && bodyRef.current?.contains(active) ? active : null;
    dispatch({ type: "askDiscard" });
  }, [state, askingDiscard, onClose]);

  function noteChange() {
    dispatch({ type: "changed" });
    setChanges((count) => count + 1);
    if (problem) setProblemAtField(false);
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
      return dispatch({
        type: "review",
        review: {
          values,
          lines: meeting.lines,
          totals: meetingTotals(meeting.lines, sharePrice),
          warning: sameDateWarning(data, checked.batch.p_meeting_date, meetingCorrection),
        },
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
              dispatch({ type: "storedKeptOpen" });
            }
          : notify,
        close: addsAnother ? () => undefined : closeNow,
        setSaving: (now) => dispatch({ type: now ? "saving" : "settled" }),
        showRefusal: showProblem,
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

  const onEscape = () => {
    const step = escapeStep(state);
    if (step === "requestClose") requestClose();
    else dispatch(step);
  };

  const wide = meetingMode;
  const footer = askingDiscard ? (
    <DiscardQuestion keepRef={keepRef} onKeepWriting={() => dispatch({ type: "keepWriting" })} onDiscard={closeNow} />
  ) : (
    <RecordingFooter
      confirmRef={confirmRef}
      saveLabel={confirming ? "Thibitisha na weka" : texts.saveLabel}
      saving={saving}
      disabled={disabled}
      addsAnother={type === "member"}
      onBack={confirming ? () => dispatch({ type: "back" }) : null}
      onCancel={requestClose}
    />
  );
  return (
    <DialogFrame
      title={texts.title}
      subtitle={texts.subtitle}
      className={wide ? "recording-dialog recording-dialog-wide" : "recording-dialog"}
      overlayClassName="recording-overlay"
      onClose={requestClose}
      onEscape={onEscape}
      form={{ ref: formRef, noValidate: true, onSubmit: handleSubmit, onChange: noteChange, onKeyDown: handleKeyDown }}
      footer={footer}
    >
      {/* The share-out check has no field to reach: its body takes the focus, so the keyboard scrolls it. */}
      <div className={wide ? "dialog-body recording-body-meeting" : "dialog-body"} tabIndex={type === "shareout" ? 0 : undefined}>
        <fieldset ref={bodyRef} className="recording-fields" disabled={locked}>
          {cycleBlock ? (
            <CycleRequired />
          ) : offering && meeting.offered ? (
            <DraftOffer
              draft={meeting.offered}
              sharePrice={sharePrice}
              onResume={() => {
                meeting.resume();
                dispatch({ type: "changed" });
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
    </DialogFrame>
  );
}
