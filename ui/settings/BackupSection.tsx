// The "Nakala rudufu" section: a backup to a file, a restore from one, and the automatic
// safety copies with a restore of each.
import { ArchiveRestore, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { errorMessage } from "../foundation/bridge";
import { hostCommands, type SafetyCopyList } from "../foundation/hostCommands";
import { formatDate } from "../model/format";
import { EmptyState, StatusBadge } from "../pages/blocks";
import { BACKUP_TEXTS, copyKindLabel, formatCopySize, safetyCopyList } from "./backupFlow";
import { SectionToolbar } from "./SectionToolbar";
import type { SectionProps } from "./sectionProps";
import { useBackupActions, type BackupPending } from "./useBackupActions";
import "./backup.css";

type CopiesState = { kind: "loading" } | { kind: "failed"; message: string } | { kind: "loaded"; list: SafetyCopyList };

/** The group's safety copies, read again whenever a new snapshot arrives (a write may have made one). */
function useSafetyCopies(data: SectionProps["data"]): CopiesState {
  const [state, setState] = useState<CopiesState>({ kind: "loading" });
  useEffect(() => {
    let current = true;
    hostCommands.listSafetyCopies().then(
      (reply) => current && setState({ kind: "loaded", list: safetyCopyList(reply) }),
      (error) => current && setState({ kind: "failed", message: errorMessage(error) }),
    );
    return () => {
      current = false;
    };
  }, [data]);
  return state;
}

function ActionButton(props: { label: string; busyLabel: string; busy: boolean; disabled: boolean; dark?: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      className={props.dark ? "button button-dark" : "button button-light"}
      disabled={props.disabled}
      aria-busy={props.busy || undefined}
      onClick={props.onClick}
    >
      {props.busy ? <Loader2 className="spin" size={16} aria-hidden="true" /> : null}
      {props.busy ? props.busyLabel : props.label}
    </button>
  );
}

function CopyList({ state, blocked, restore }: { state: CopiesState; blocked: boolean; restore: (fileName: string) => void }) {
  if (state.kind === "loading") {
    return (
      <p className="settings-note" role="status">
        <Loader2 className="spin" size={14} aria-hidden="true" /> Inapakia nakala rudufu…
      </p>
    );
  }
  if (state.kind === "failed") return <p className="settings-note">Orodha ya nakala haijasomeka: {state.message}</p>;
  const { copies, notes } = state.list;
  return (
    <>
      {notes.slice(0, 3).map((note) => (
        <p key={note.date} className="settings-note backup-note" role="note">
          {note.text}
        </p>
      ))}
      {copies.length === 0 ? (
        <EmptyState
          icon={ArchiveRestore}
          title="Hakuna nakala rudufu bado"
          description="Nakala ya kwanza itahifadhiwa kabla ya mabadiliko ya kwanza ya siku."
        />
      ) : (
        <ul className="settings-list" aria-label="Nakala rudufu">
          {copies.map((copy) => (
            <li key={copy.fileName} className="settings-row">
              <div className="settings-row-text">
                <strong>{formatDate(copy.madeOn)}</strong>
                <span className="muted">{formatCopySize(copy.bytes)}</span>
              </div>
              <StatusBadge tone={copy.kind === "restore" ? "warning" : "neutral"}>{copyKindLabel(copy.kind)}</StatusBadge>
              <button
                type="button"
                className="button button-light button-small settings-row-action"
                disabled={blocked}
                onClick={() => restore(copy.fileName)}
              >
                Rejesha
              </button>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}

export function BackupSection({ data, context }: SectionProps) {
  const actions = useBackupActions({ notify: context.notify });
  const copies = useSafetyCopies(data);
  const pending: BackupPending = actions.pending;
  const blocked = !context.canEdit || pending !== null;
  const count = copies.kind === "loaded" ? ` ${copies.list.copies.length}` : "";

  return (
    <>
      <SectionToolbar
        title="Nakala ya kikundi"
        description="Hifadhi data yote ya kikundi kwenye faili unaloweza kubeba, au irejeshe kutoka kwenye faili hilo."
      />
      <div className="backup-actions">
        <ActionButton
          dark
          label={BACKUP_TEXTS.save}
          busyLabel="Inahifadhi…"
          busy={pending === "save"}
          disabled={blocked}
          onClick={() => void actions.save()}
        />
        <ActionButton
          label={BACKUP_TEXTS.restore}
          busyLabel="Inarejesha…"
          busy={pending === "restore"}
          disabled={blocked}
          onClick={() => void actions.restoreFromFile()}
        />
      </div>
      <SectionToolbar
        title={`Nakala rudufu${count}`}
        description="Huhifadhiwa zenyewe kabla ya mabadiliko ya kwanza ya kila siku: za siku saba za karibuni na za wiki nne."
      />
      <CopyList state={copies} blocked={blocked} restore={(fileName) => void actions.restoreCopy(fileName)} />
      {actions.dialog}
    </>
  );
}
