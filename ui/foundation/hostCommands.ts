// Typed wrappers for the host commands the access screen calls.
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
  records: Record<string, unknown[]>;
}

export interface CreateWorkspaceValues {
  organizationName: string;
  email: string;
  phone: string;
}

export interface LoginValues {
  workspaceId: string;
}

export const hostCommands = {
  bootstrap: () => invokeCommand<BootstrapState>("desktop_bootstrap"),
  createWorkspace: (values: CreateWorkspaceValues) =>
    invokeCommand<LoginResult>("desktop_create_workspace", values),
  login: (values: LoginValues) => invokeCommand<LoginResult>("desktop_login", values),
  logout: () => invokeCommand<null>("desktop_logout"),
  snapshot: () => invokeCommand<Snapshot>("desktop_snapshot"),
};
