// Backing up and restoring the group from any screen: the host shows the file dialogs, this
// hook keeps which action is waiting, asks before a group is replaced and announces a restore.
import { useCallback, useState, type ReactNode } from "react";
import { errorMessage } from "../foundation/bridge";
import {
  DESKTOP_RESTORED_EVENT,
  hostCommands,
  type RestoreOffer,
  type RestoreReply,
} from "../foundation/hostCommands";
import { RecordDetailDialog } from "../pages/blocks";
import {
  BACKUP_TEXTS,
  backupFailure,
  backupNotice,
  offerFields,
  restoreFailure,
  restoreStep,
} from "./backupFlow";

export type BackupPending = "save" | "restore" | null;

export interface BackupReports {
  /** Successes (and failures, unless `failure` is given). */
  notify: (text: string) => void;
  failure?: (text: string) => void;
}

export function useBackupActions({ notify, failure = notify }: BackupReports) {
  const [pending, setPending] = useState<BackupPending>(null);
  const [offer, setOffer] = useState<RestoreOffer | null>(null);

  const finishRestore = useCallback(
    (reply: RestoreReply): boolean => {
      const step = restoreStep(reply);
      if (step.kind === "confirm") setOffer(step.offer);
      if (step.kind !== "restored") return false;
      notify(step.notice);
      window.dispatchEvent(new Event(DESKTOP_RESTORED_EVENT));
      return true;
    },
    [notify],
  );

  async function run(kind: Exclude<BackupPending, null>, work: () => Promise<void>, describe: (message: string) => string) {
    if (pending) return;
    setPending(kind);
    try {
      await work();
    } catch (error) {
      failure(describe(errorMessage(error)));
    } finally {
      setPending(null);
    }
  }

  const save = () =>
    run(
      "save",
      async () => {
        const notice = backupNotice(await hostCommands.saveBackup());
        if (notice) notify(notice);
      },
      backupFailure,
    );

  /** `start` asks the host for the file (the open dialog, or a safety copy by name). */
  const restore = (start: () => Promise<RestoreReply>) =>
    run("restore", async () => void finishRestore(await start()), restoreFailure);

  async function confirm(): Promise<boolean> {
    if (!offer) return true;
    try {
      return finishRestore(await hostCommands.confirmRestore(offer.token));
    } catch (error) {
      failure(restoreFailure(errorMessage(error)));
      return true;
    }
  }

  const dialog: ReactNode = offer ? (
    <RecordDetailDialog
      title={BACKUP_TEXTS.confirmTitle}
      subtitle={BACKUP_TEXTS.confirmSubtitle}
      fields={offerFields(offer)}
      actions={[{ label: BACKUP_TEXTS.confirmAction, run: confirm }]}
      onClose={() => setOffer(null)}
    />
  ) : null;

  return {
    pending,
    save,
    restoreFromFile: () => restore(hostCommands.restoreBackup),
    restoreCopy: (fileName: string) => restore(() => hostCommands.restoreSafetyCopy(fileName)),
    dialog,
  };
}

export type BackupActions = ReturnType<typeof useBackupActions>;
