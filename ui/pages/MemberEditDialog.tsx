// "Hariri mwanachama": the member form started from her stored details, saved as one transaction
// with the audit row that keeps the old values. A refusal stays in the dialog with what was typed.
import { useState, type FormEvent } from "react";
import { buildMemberUpdatePlan, memberDetails } from "../model/corrections";
import type { LedgerView } from "../model/types";
import { MemberForm } from "../recording/forms/MemberForm";
import { editedMemberDetails } from "../recording/forms/memberRows";
import { readFormValues } from "../recording/recordingPlan";
import "../recording/recording.css";
import type { Notify } from "../foundation/pageProps";
import { runCorrection } from "./blocks/correctionActions";
import { DialogFrame, SavingLabel } from "../foundation/DialogFrame";

interface MemberEditDialogProps {
  data: LedgerView;
  memberId: string;
  notify: Notify;
  onClose: () => void;
}

export function MemberEditDialog({ data, memberId, notify, onClose }: MemberEditDialogProps) {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  // Read once: a refresh while the form is open must not change what the user started from.
  const [details] = useState(() => memberDetails(data, memberId));
  if (!details) return null;

  const save = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setError("");
    const edited = editedMemberDetails(readFormValues(event.currentTarget));
    const answer = await runCorrection(buildMemberUpdatePlan(data, memberId, edited), notify);
    setSaving(false);
    if (answer === true) onClose();
    else setError(answer);
  };

  return (
    <DialogFrame
      title="Hariri mwanachama"
      subtitle={`${details.name} · ${details.number || "—"}`}
      className="recording-dialog"
      onClose={onClose}
      // Checked by the plan builder, so every refusal reads in Swahili inside the dialog.
      form={{ noValidate: true, onSubmit: save, onInput: () => setError("") }}
      footer={
        <footer className="dialog-footer">
          <button type="button" className="button button-light" onClick={onClose}>
            Funga
          </button>
          <button type="submit" className="button button-dark" disabled={saving}>
            <SavingLabel saving={saving} label="Hifadhi mabadiliko" />
          </button>
        </footer>
      }
    >
      <div className="dialog-body">
        <MemberForm data={data} member={details} memberId={memberId} />
        {error ? (
          <p className="form-error action-message" role="alert">
            {error}
          </p>
        ) : null}
      </div>
    </DialogFrame>
  );
}
