// A settings change described as plain data: the builders stay pure, and the page sends every
// change, with its audit row when it has one, as one transaction of the data client.
import type { ActionSender } from "../model/ledgerClient";

export type Row = Record<string, unknown>;

/** The part of the shared data client the settings page uses. */
export interface SettingsClient extends ActionSender {
  auth: {
    getUser(): PromiseLike<{ data: { user: { id?: unknown } | null } | null; error: { message: string } | null }>;
  };
}

/** Added rows name their creator when the signed-in user is known. */
export function withCreator(row: Row, userId: string | null): Row {
  return userId ? { ...row, created_by: userId } : row;
}
