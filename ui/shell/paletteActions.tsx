// Actions the command palette can start besides opening a page: backing up and restoring the
// group, and the recordings of the page headers.
import { ArchiveRestore, ArrowRight, HardDriveDownload, Plus, type LucideIcon } from "lucide-react";
import type { RecordingType } from "../recording/recordingTypes";
import { BACKUP_TEXTS } from "../settings/backupFlow";
import type { BackupActions } from "../settings/useBackupActions";
import { recordingActions } from "./pages";

export interface PaletteAction {
  key: string;
  label: string;
  icon: LucideIcon;
  run: () => void;
}

export function backupPaletteActions(backup: BackupActions): PaletteAction[] {
  return [
    { key: "backup-save", label: BACKUP_TEXTS.save, icon: HardDriveDownload, run: () => void backup.save() },
    { key: "backup-restore", label: BACKUP_TEXTS.restore, icon: ArchiveRestore, run: () => void backup.restoreFromFile() },
  ];
}

/** "Rekodi hisa · Hisa na akiba" and the like: every recording the role may start, each opening its form. */
export function recordingPaletteActions(role: string | undefined, startRecording: (type: RecordingType) => void): PaletteAction[] {
  return recordingActions(role).map(({ label, type, icon, pageTitle }) => ({
    key: `record-${type}`,
    label: `${label} · ${pageTitle}`,
    icon: icon ?? Plus,
    run: () => startRecording(type),
  }));
}

/** Recordings are offered once three letters are typed, so browsing the pages stays a short list. */
const RECORDING_QUERY_MIN = 3;

export function filterRecordingActions(actions: readonly PaletteAction[], query: string): PaletteAction[] {
  return query.trim().length < RECORDING_QUERY_MIN ? [] : filterActions(actions, query);
}

/** Actions whose label, or one of its words, starts with the query, ignoring case; all of them
 * for an empty query. (Any part of a word would match too much: "fa" is inside "Hifadhi".) */
export function filterActions(actions: readonly PaletteAction[], query: string): PaletteAction[] {
  const needle = query.trim().toLowerCase();
  return actions.filter((action) => {
    const label = action.label.toLowerCase();
    return label.startsWith(needle) || label.split(" ").some((word) => word.startsWith(needle));
  });
}

/** The palette's list of matching actions under their heading; choosing one closes the palette first. */
export function PaletteActionList({ actions, onClose }: { actions: readonly PaletteAction[]; onClose: () => void }) {
  if (actions.length === 0) return null;
  return (
    <>
      <p className="palette-heading">Vitendo</p>
      {actions.map(({ key, label, icon: Icon, run }) => (
        <button
          key={key}
          type="button"
          className="palette-item"
          onClick={() => {
            onClose();
            run();
          }}
        >
          <Icon size={18} aria-hidden="true" />
          <span>{label}</span>
          <small>
            Anza <ArrowRight size={14} aria-hidden="true" />
          </small>
        </button>
      ))}
    </>
  );
}
