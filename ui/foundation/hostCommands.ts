// Typed wrappers for the host commands the access screen and the backup actions call.
import type { ChangesReply, DataVersion, SnapshotRecords } from "../model/snapshotChanges";
import type { DesktopUser } from "../model/types";
import { invokeCommand } from "./bridge";

export interface WorkspaceSummary {
  id: string;
  name: string;
  createdAt: string;
}

export interface BootstrapState {
  installId: string;
  workspaces: WorkspaceSummary[];
}

export interface LoginResult {
  workspaceId: string;
  userId: string;
  displayName: string;
}

export interface Snapshot {
  workspaceId: string;
  workspaceName: string;
  user: DesktopUser;
  records: SnapshotRecords;
  version: DataVersion;
  /** False when rows of closed cycles that the current cycle does not carry were left out. */
  everyCycle: boolean;
}

/** "current": what the current cycle's view needs; "every": the whole workspace. */
export type SnapshotScope = "current" | "every";

export interface CreateWorkspaceValues {
  organizationName: string;
  email: string;
  phone: string;
}

export interface LoginValues {
  workspaceId: string;
}

/** A backup written to the file the user chose, or a dialog the user closed. */
export type BackupReply = { status: "saved"; fileName: string; bytes: number } | { status: "cancelled" };

/** A checked file that would replace a group on this computer: restored only once confirmed. */
export interface RestoreOffer {
  status: "confirm";
  token: string;
  groupName: string;
  fileName: string;
}

/** The group restored and opened; `safetyCopy` names the copy of what it replaced. */
export interface RestoredGroup extends LoginResult {
  status: "restored";
  groupName: string;
  safetyCopy: string | null;
}

export type RestoreReply = { status: "cancelled" } | RestoreOffer | RestoredGroup;

export interface SafetyCopy {
  fileName: string;
  kind: "daily" | "weekly" | "restore";
  madeOn: string;
  bytes: number;
}

export interface SafetyCopyList {
  copies: SafetyCopy[];
  /** Copies the host skipped or could not make, newest first. */
  notes: { date: string; text: string }[];
}

/** One stored row breaking a stored-row rule, as "Kagua data" lists it. */
export interface DataProblem {
  table: string;
  /** The kind of record, in words ("Hisa au akiba"). */
  kind: string;
  id: string;
  reference: string;
  /** YYYY-MM-DD, or empty. */
  date: string;
  field: string;
  rule: string;
}

export interface DataCheck {
  checked: number;
  problems: DataProblem[];
}

/** Raised after a restore: the access screen reloads the group list and the restored group. */
export const DESKTOP_RESTORED_EVENT = "ferno:desktop-restored";

/** The first command of every start; the page sends it ahead while the screens load. */
export const BOOTSTRAP_COMMAND = "desktop_bootstrap";

export const hostCommands = {
  bootstrap: () => invokeCommand<BootstrapState>(BOOTSTRAP_COMMAND),
  createWorkspace: (values: CreateWorkspaceValues) =>
    invokeCommand<LoginResult>("desktop_create_workspace", values),
  login: (values: LoginValues) => invokeCommand<LoginResult>("desktop_login", values),
  logout: () => invokeCommand<null>("desktop_logout"),
  snapshot: (scope: SnapshotScope) =>
    invokeCommand<Snapshot>("desktop_snapshot", scope === "current" ? { scope } : undefined),
  /** Another group's whole records, read without leaving the open group and without writing to it. */
  groupSnapshot: (workspaceId: string, scope: SnapshotScope) =>
    invokeCommand<Snapshot>("desktop_group_snapshot", scope === "current" ? { workspaceId, scope } : { workspaceId }),
  changesSince: (version: DataVersion) => invokeCommand<ChangesReply>("desktop_changes_since", { version }),
  saveBackup: () => invokeCommand<BackupReply>("desktop_save_backup"),
  restoreBackup: () => invokeCommand<RestoreReply>("desktop_restore_backup"),
  restoreSafetyCopy: (fileName: string) => invokeCommand<RestoreReply>("desktop_restore_safety_copy", { fileName }),
  confirmRestore: (token: string) => invokeCommand<RestoreReply>("desktop_confirm_restore", { token, confirm: true }),
  listSafetyCopies: () => invokeCommand<SafetyCopyList>("desktop_list_safety_copies"),
  checkData: () => invokeCommand<DataCheck>("desktop_check_data"),
};
