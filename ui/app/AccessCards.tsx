// The cards of the access page: create a group, choose a group, or recover from a failure.
import { useState, type ReactNode } from "react";
import { ArchiveRestore, Building2, Loader2, RotateCcw, TriangleAlert } from "lucide-react";
import { BACKUP_TEXTS } from "../settings/backupFlow";
import { useBackupActions } from "../settings/useBackupActions";
import { BrandMark } from "../foundation/BrandMark";
import { Field } from "../foundation/Field";
import { checkFields } from "../foundation/fieldCheck";
import { PhoneInput } from "../foundation/PhoneInput";
import { RequiredLegend } from "../foundation/FieldMessage";
import type { WorkspaceAccess } from "../foundation/useWorkspace";

function FormError({ text }: { text: string }) {
  if (!text) return null;
  return (
    <p className="desktop-form-error" role="alert">
      <TriangleAlert size={16} aria-hidden="true" /> {text}
    </p>
  );
}

function SubmitButton({ busy }: { busy: boolean }) {
  return (
    <button type="submit" className="button button-dark" disabled={busy}>
      {busy ? <Loader2 size={16} className="spin" aria-hidden="true" /> : null} Fungua kikundi
    </button>
  );
}

function CardHeading({ icon, title, text }: { icon: ReactNode; title: string; text: string }) {
  return (
    <div className="desktop-access-card-heading">
      <span className="desktop-access-icon">{icon}</span>
      <h2>{title}</h2>
      <p>{text}</p>
    </div>
  );
}

export function CreateWorkspaceCard({ access }: { access: WorkspaceAccess }) {
  const hasWorkspaces = (access.startup?.workspaces.length ?? 0) > 0;
  return (
    <form
      className="desktop-access-form"
      noValidate
      onSubmit={(event) => {
        if (checkFields(event.currentTarget)) void access.createWorkspace(event);
        else event.preventDefault();
      }}
    >
      <CardHeading
        icon={<BrandMark size={28} />}
        title="Andaa kikundi chako"
        text="Weka taarifa za kikundi. Rekodi zitatunzwa kwenye kompyuta hii na kikundi kitafunguka bila nenosiri."
      />
      <Field label="Jina la kikundi">
        <input name="organizationName" required minLength={3} autoComplete="organization" />
      </Field>
      <Field label="Barua pepe">
        <input name="email" type="email" required autoComplete="email" />
      </Field>
      <Field label="Namba ya simu">
        <PhoneInput name="phone" required placeholder="+255…" autoComplete="tel" />
      </Field>
      <RequiredLegend />
      <FormError text={access.errorText} />
      <SubmitButton busy={access.busy} />
      {hasWorkspaces ? (
        <button type="button" className="desktop-text-button" onClick={access.showLogin}>
          Rudi kwenye vikundi
        </button>
      ) : (
        <RestoreFromBackup />
      )}
    </form>
  );
}

/** A computer without groups can start from a backup file; the restored group then opens. */
function RestoreFromBackup() {
  const [failure, setFailure] = useState("");
  const backup = useBackupActions({ notify: () => setFailure(""), failure: setFailure });
  const restoring = backup.pending !== null;
  return (
    <>
      <FormError text={failure} />
      <button
        type="button"
        className="desktop-text-button"
        disabled={restoring}
        onClick={() => {
          setFailure("");
          void backup.restoreFromFile();
        }}
      >
        {restoring ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <ArchiveRestore size={14} aria-hidden="true" />}{" "}
        {BACKUP_TEXTS.restore}
      </button>
      {backup.dialog}
    </>
  );
}

export function ChooseWorkspaceCard({ access }: { access: WorkspaceAccess }) {
  const workspaces = access.startup?.workspaces ?? [];
  return (
    <form className="desktop-access-form" onSubmit={access.openWorkspace}>
      <CardHeading
        icon={<Building2 size={24} aria-hidden="true" />}
        title="Chagua kikundi"
        text="Chagua kikundi kilichohifadhiwa kwenye kompyuta hii ili kufungua mfumo."
      />
      <label className="field">
        Kikundi
        <select
          name="workspaceId"
          value={access.selectedWorkspace}
          onChange={(event) => access.setSelectedWorkspace(event.target.value)}
        >
          {workspaces.map((workspace) => (
            <option key={workspace.id} value={workspace.id}>
              {workspace.name}
            </option>
          ))}
        </select>
      </label>
      <FormError text={access.errorText} />
      <SubmitButton busy={access.busy} />
      <button type="button" className="desktop-text-button" onClick={access.startCreating}>
        Ongeza kikundi kingine
      </button>
    </form>
  );
}

/** Shown when the list of groups could not be read or a group could not be opened. */
export function AccessErrorCard({ access }: { access: WorkspaceAccess }) {
  const switchFailed = access.mode === "workspace";
  return (
    <div className="desktop-access-form">
      <CardHeading
        icon={<TriangleAlert size={24} aria-hidden="true" />}
        title={switchFailed ? "Kikundi hakijafunguka" : "FERNO haijaweza kuanza"}
        text={
          switchFailed
            ? "Jaribu tena kufungua kikundi hiki, au rudi kwenye orodha ya vikundi."
            : "Orodha ya vikundi haijasomeka. Jaribu tena."
        }
      />
      <FormError text={access.errorText} />
      <button type="button" className="button button-dark" onClick={access.retry}>
        <RotateCcw size={16} aria-hidden="true" /> Jaribu tena
      </button>
      {switchFailed ? (
        <button type="button" className="desktop-text-button" onClick={access.backToGroups}>
          Rudi kwenye vikundi
        </button>
      ) : null}
    </div>
  );
}
