// The pieces the recording dialog is drawn from: the footers (save, or the question before typed
// changes are thrown away) and the notices that stand in for a form.
import { TriangleAlert } from "lucide-react";
import type { RefObject } from "react";
import { DialogFrame, SavingLabel } from "../foundation/DialogFrame";
import { AddAnotherButton } from "./forms/addAnother";

const DISCARD_QUESTION = "Ondoa mabadiliko?";

export function CycleRequired() {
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

export function ReadOnlyRefusal({ onClose }: { onClose: () => void }) {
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

interface DiscardQuestionProps {
  keepRef: RefObject<HTMLButtonElement | null>;
  onKeepWriting: () => void;
  onDiscard: () => void;
}

/** Asked before typed changes are thrown away; "Endelea kuandika" takes the focus. */
export function DiscardQuestion({ keepRef, onKeepWriting, onDiscard }: DiscardQuestionProps) {
  return (
    <footer className="dialog-footer recording-discard" role="alertdialog" aria-labelledby="recording-discard-title">
      <div>
        <strong id="recording-discard-title">{DISCARD_QUESTION}</strong>
        <span>Ulichoandika kwenye dirisha hili kitapotea.</span>
      </div>
      <button ref={keepRef} type="button" className="button button-light" onClick={onKeepWriting}>
        Endelea kuandika
      </button>
      <button type="button" className="button button-danger" onClick={onDiscard}>
        Ondoa mabadiliko
      </button>
    </footer>
  );
}

interface RecordingFooterProps {
  confirmRef: RefObject<HTMLButtonElement | null>;
  saveLabel: string;
  saving: boolean;
  disabled: boolean;
  /** The member form also saves and stays open for the next one. */
  addsAnother: boolean;
  /** Back from a meeting's review to its table; null outside the review. */
  onBack: (() => void) | null;
  onCancel: () => void;
}

/** The save button comes first in the tab order and is drawn last, after "Ghairi". */
export function RecordingFooter({ confirmRef, saveLabel, saving, disabled, addsAnother, onBack, onCancel }: RecordingFooterProps) {
  return (
    <footer className="dialog-footer recording-footer">
      <button ref={confirmRef} type="submit" className="button button-dark" disabled={disabled}>
        <SavingLabel saving={saving} label={saveLabel} />
      </button>
      {addsAnother ? <AddAnotherButton disabled={disabled} /> : null}
      {onBack ? (
        <button type="button" className="button button-light" disabled={saving} onClick={onBack}>
          Rudi kwenye jedwali
        </button>
      ) : (
        <button type="button" className="button button-light" onClick={onCancel}>
          Ghairi
        </button>
      )}
    </footer>
  );
}
