// The three ways a settings change runs: save a form, add a row, switch a row on or off.
// Each checks the chairperson gate first, sends the change and its audit row (if any) as one
// transaction, reports through a notice and asks for a fresh snapshot after a successful write.
import { sendPlan, SESSION_ENDED_TEXT } from "../model/ledgerClient";
import type { WritePlan } from "../model/writePlan";
import type { ActionTexts } from "./settingsTexts";
import type { SettingsClient } from "./settingsWrite";

export interface ActionContext {
  canEdit: boolean;
  client: SettingsClient;
  notify: (text: string) => void;
  refresh: () => void;
  setSaving: (saving: boolean) => void;
}

/** A saved form or a switched row: the update, followed by its audit row when it is logged. */
export interface ChangePlan {
  writes: WritePlan;
  texts: ActionTexts;
}

export type SavePlan = ChangePlan;
export type TogglePlan = ChangePlan;

/** An added row; a logged one must name its creator and carries its audit row. */
export type AddPlan =
  | { kind: "plain"; writes: (userId: string | null) => WritePlan; texts: ActionTexts }
  | {
      kind: "logged";
      writes: (userId: string) => WritePlan;
      /** Checked once the user is known, e.g. a name that is already taken. */
      refusal: string | null;
      texts: ActionTexts;
    };

/** Stores the writes together or not at all; a failure is told with the host's message. */
async function send(context: ActionContext, writes: WritePlan, texts: ActionTexts): Promise<boolean> {
  const result = await sendPlan({ plan: writes, successText: texts.success }, context.client, texts.failedPrefix);
  context.setSaving(false);
  context.notify(result.message);
  if (result.ok) context.refresh();
  return result.ok;
}

export async function runSave(context: ActionContext, plan: SavePlan): Promise<boolean> {
  if (!context.canEdit) return false;
  context.setSaving(true);
  return send(context, plan.writes, plan.texts);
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
  if (plan.kind === "plain") return send(context, plan.writes(userId), plan.texts);
  if (!userId) return refuse(context, SESSION_ENDED_TEXT);
  if (plan.refusal) return refuse(context, plan.refusal);
  return send(context, plan.writes(userId), plan.texts);
}

/** A switch has no saving state of its own: its row shows the wait. */
export async function runToggle(context: ActionContext, plan: TogglePlan): Promise<boolean> {
  if (!context.canEdit) return false;
  return send({ ...context, setSaving: () => {} }, plan.writes, plan.texts);
}
