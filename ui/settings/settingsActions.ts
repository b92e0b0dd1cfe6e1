// The three ways a settings change runs: save a form, add a row, switch a row on or off.
// Each checks the chairperson gate first, reports through a notice and asks for a
// fresh snapshot after a successful write.
import { SESSION_ENDED_TEXT } from "../model/ledgerClient";
import type { ActionTexts } from "./settingsTexts";
import { sendWrite, type SettingsClient, type SettingsWrite } from "./settingsWrite";

export interface ActionContext {
  canEdit: boolean;
  client: SettingsClient;
  notify: (text: string) => void;
  refresh: () => void;
  setSaving: (saving: boolean) => void;
}

export interface SavePlan {
  write: SettingsWrite;
  /** Logged after a successful save; its own failure is not reported. */
  audit?: SettingsWrite;
  texts: ActionTexts;
}

/** An added row; a logged one must name its creator and is followed by an audit row. */
export type AddPlan =
  | { kind: "plain"; row: (userId: string | null) => SettingsWrite; texts: ActionTexts }
  | {
      kind: "logged";
      row: (userId: string) => SettingsWrite;
      audit: (userId: string) => SettingsWrite;
      /** Checked once the user is known, e.g. a name that is already taken. */
      refusal: string | null;
      texts: ActionTexts;
    };

export interface TogglePlan {
  write: SettingsWrite;
  texts: ActionTexts;
}

export async function runSave(context: ActionContext, plan: SavePlan): Promise<boolean> {
  if (!context.canEdit) return false;
  context.setSaving(true);
  const { error } = await sendWrite(context.client, plan.write);
  context.setSaving(false);
  if (error) {
    context.notify(plan.texts.failure(error.message));
    return false;
  }
  if (plan.audit) await sendWrite(context.client, plan.audit);
  context.notify(plan.texts.success);
  context.refresh();
  return true;
}

async function signedInUserId(client: SettingsClient): Promise<string | null> {
  const { data, error } = await client.auth.getUser();
  const id = data?.user?.id;
  return !error && typeof id === "string" && id !== "" ? id : null;
}

function refuse(context: ActionContext, text: string): false {
  context.setSaving(false);
  context.notify(text);
  return false;
}

/** Resolves true when the row was added, so the caller can empty its form. */
export async function runAdd(context: ActionContext, plan: AddPlan): Promise<boolean> {
  if (!context.canEdit) return false;
  context.setSaving(true);
  const userId = await signedInUserId(context.client);
  let row: SettingsWrite;
  let audit: SettingsWrite | null = null;
  if (plan.kind === "logged") {
    if (!userId) return refuse(context, SESSION_ENDED_TEXT);
    if (plan.refusal) return refuse(context, plan.refusal);
    row = plan.row(userId);
    audit = plan.audit(userId);
  } else {
    row = plan.row(userId);
  }
  const { error } = await sendWrite(context.client, row);
  context.setSaving(false);
  if (error) {
    context.notify(plan.texts.failure(error.message));
    return false;
  }
  if (audit) await sendWrite(context.client, audit);
  context.notify(plan.texts.success);
  context.refresh();
  return true;
}

export async function runToggle(context: ActionContext, plan: TogglePlan): Promise<boolean> {
  if (!context.canEdit) return false;
  const { error } = await sendWrite(context.client, plan.write);
  if (error) {
    context.notify(plan.texts.failure(error.message));
    return false;
  }
  context.notify(plan.texts.success);
  context.refresh();
  return true;
}
