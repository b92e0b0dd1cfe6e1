// The one dialog that hosts every recording form and the meeting table.
import { LoaderCircle, TriangleAlert, X } from "lucide-react";
import { useCallback, useEffect, useRef, useState, type FormEvent, type MouseEvent, type RefObject } from "react";
import { getDataClient } from "../foundation/dataClient";
import { desktopRouter } from "../foundation/desktopRouter";
import type { MemberFileReading } from "../import/readMemberFile";
import { RecordingForm } from "./RecordingForm";
import { initialMeetingLines, type MeetingEntryLine } from "./meetingEntry";
import { RECORDING_TEXTS, resolveRecordingType, saveDisabled, showsCycleBlock } from "./recordingCatalog";
import { readFormValues } from "./recordingPlan";
import type { RecordingModalProps, RecordingType } from "./recordingTypes";
import { submitRecording } from "./submitRecording";
import "./recording.css";

/** Forms whose save button waits for a fine, loan or Jamii loan to be chosen. */
const CHOICE_FORMS: ReadonlySet<RecordingType> = new Set(["fine_payment", "repayment", "jamii_repayment", "reconciliation"]);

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

function useFocusFirstField(bodyRef: RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    bodyRef.current?.querySelector<HTMLElement>("input:not([type=hidden]), select, textarea")?.focus();
  }, [bodyRef]);
}

export function RecordingModal({ type: requestedType, data, onClose, notify }: RecordingModalProps) {
  const type = resolveRecordingType(requestedType);
  const texts = RECORDING_TEXTS[type];
  const [saving, setSaving] = useState(false);
  const [meetingLines, setMeetingLines] = useState<MeetingEntryLine[]>(() =>
    type === "meeting" ? initialMeetingLines(data) : [],
  );
  const [importReading, setImportReading] = useState<MemberFileReading | null>(null);
  const [importError, setImportError] = useState("");
  const [choiceMade, setChoiceMade] = useState(!CHOICE_FORMS.has(type));
  const bodyRef = useRef<HTMLDivElement>(null);
  useFocusFirstField(bodyRef);

  const cycleBlock = showsCycleBlock(type, data);
  const disabled = saveDisabled(type, data, saving, {
    choiceMade,
    importedMembers: importReading?.ok ? importReading.rows.length : 0,
    meetingLines: meetingLines.length,
  });
  const onChoiceChange = useCallback((chosen: boolean) => setChoiceMade(chosen), []);

  async function handleSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (disabled) return;
    await submitRecording(
      { type, view: data, values: readFormValues(event.currentTarget), meetingLines, importReading, now: new Date() },
      {
        client: getDataClient(),
        refresh: () => desktopRouter.refresh(),
        notify,
        close: onClose,
        setSaving,
        showImportError: setImportError,
      },
    );
  }

  function closeOnOverlay(event: MouseEvent<HTMLDivElement>) {
    if (event.target === event.currentTarget) onClose();
  }

  const wide = type === "meeting" && !cycleBlock;
  return (
    <div className="overlay recording-overlay" onMouseDown={closeOnOverlay}>
      <form
        className={wide ? "dialog recording-dialog recording-dialog-wide" : "dialog recording-dialog"}
        role="dialog"
        aria-modal="true"
        aria-labelledby="recording-title"
        aria-describedby="recording-subtitle"
        onSubmit={handleSubmit}
      >
        <header className="dialog-header">
          <div>
            <h2 id="recording-title">{texts.title}</h2>
            <p id="recording-subtitle">{texts.subtitle}</p>
          </div>
          <button type="button" className="icon-button" aria-label="Funga" onClick={onClose}>
            <X aria-hidden="true" size={18} />
          </button>
        </header>
        <div ref={bodyRef} className={wide ? "dialog-body recording-body-meeting" : "dialog-body"}>
          {cycleBlock ? (
            <CycleRequired />
          ) : (
            <RecordingForm
              type={type}
              data={data}
              meetingLines={meetingLines}
              setMeetingLines={setMeetingLines}
              importReading={importReading}
              importError={importError}
              onImportReading={setImportReading}
              onImportError={setImportError}
              onChoiceChange={onChoiceChange}
            />
          )}
        </div>
        <footer className="dialog-footer">
          <button type="button" className="button button-light" onClick={onClose}>
            Ghairi
          </button>
          <button type="submit" className="button button-dark" disabled={disabled}>
            {saving ? (
              <>
                <LoaderCircle className="spin" aria-hidden="true" size={16} />
                Inahifadhi…
              </>
            ) : (
              texts.saveLabel
            )}
          </button>
        </footer>
      </form>
    </div>
  );
}
