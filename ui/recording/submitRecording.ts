// The save routine of the recording dialog: checks the session, lets the form build its
// rows, writes them and their audit entry in one transaction, then asks for a fresh snapshot
// and reports. A refusal or a failure is shown inside the dialog, which keeps what was typed.
import { todayIso } from "../model/format";
import { sendPlan, SESSION_ENDED_TEXT, type LedgerClient } from "../model/ledgerClient";
import { referenceMaker } from "../model/references";
import { runShareOut } from "../model/shareOut";
import type { LedgerView } from "../model/types";
import type { MemberFileReading } from "../import/readMemberFile";
import { buildCashPlan } from "./forms/cashRows";
import { buildFinePaymentPlan } from "./forms/finePaymentRows";
import { buildFinePlan } from "./forms/fineRows";
import { buildImportPlan, existingMembers, IMPORT_NOTHING_READ_TEXT, importCheckFailedText } from "./forms/importRows";
import { buildJamiiContributionPlan } from "./forms/jamiiContributionRows";
import { buildJamiiPayoutPlan } from "./forms/jamiiPayoutRows";
import { buildJamiiRepaymentPlan } from "./forms/jamiiRepaymentRows";
import { buildLoanPlan } from "./forms/loanRows";
import { buildMemberPlan } from "./forms/memberRows";
import { buildReconciliationPlan } from "./forms/reconciliationRows";
import { buildRepaymentPlan } from "./forms/repaymentRows";
import { buildSharesPlan } from "./forms/sharesRows";
import { buildTransferRecording } from "./forms/transferRows";
import { meetingChangeBlock } from "./meetingCorrection";
import {
  buildMeetingBatch,
  MEETING_POSTED_TEXT,
  meetingCorrectedText,
  meetingRefusedText,
  type MeetingEntryLine,
} from "./meetingEntry";
import { firstLimitRefusal } from "./meetingLimits";
import { showsCycleBlock } from "./recordingCatalog";
import {
  recordingWritePlan,
  type FormValues,
  type PlannedRecording,
  type RecordingContext,
  type RecordingPlan,
  type RecordingRows,
  type Refusal,
} from "./recordingPlan";
import type { CorrectedMeeting, RecordingType } from "./recordingTypes";

const SAVE_FAILED = "Imeshindikana kuhifadhi";

type DataError = { message: string } | null;

/** The parts of the data client the dialog uses. */
export interface RecordingClient extends LedgerClient {
  auth: { getUser(): Promise<{ data: { user: { id: string } | null } | null; error: DataError }> };
  rpc(name: string, args: unknown): Promise<{ error: DataError }>;
}

export interface RecordingEffects {
  client: RecordingClient;
  /** Raises the refresh signal so the open group is read again. */
  refresh(): void;
  /** The shell's notice of a stored recording; it also closes the dialog. */
  notify(text: string): void;
  /** Closes the dialog once the recording is stored. */
  close(): void;
  setSaving(saving: boolean): void;
  /** A refusal or a failure, shown inside the open dialog next to its field when it names one. */
  showRefusal(refusal: Refusal): void;
  /** The import keeps its texts in its own preview. */
  showImportError(text: string): void;
}

export interface RecordingSubmission {
  type: RecordingType;
  view: LedgerView;
  values: FormValues;
  meetingLines: readonly MeetingEntryLine[];
  importReading: MemberFileReading | null;
  now: Date;
  /** A meeting correction: the posted meeting the table replaces. */
  corrected?: CorrectedMeeting;
}

type SingleRowType = Exclude<RecordingType, "meeting" | "shareout" | "import">;
type PlanBuilder = (values: FormValues, view: LedgerView, context: RecordingContext) => RecordingPlan;

const PLAN_BUILDERS: Record<SingleRowType, PlanBuilder> = {
  member: buildMemberPlan,
  shares: buildSharesPlan,
  loan: buildLoanPlan,
  repayment: buildRepaymentPlan,
  fine: buildFinePlan,
  fine_payment: buildFinePaymentPlan,
  cash: buildCashPlan,
  jamii_contribution: buildJamiiContributionPlan,
  jamii_payout: buildJamiiPayoutPlan,
  jamii_repayment: buildJamiiRepaymentPlan,
  reconciliation: buildReconciliationPlan,
  transfer: buildTransferRecording,
};

export function recordingContext(view: LedgerView, userId: string, now: Date): RecordingContext {
  return {
    organizationId: view.organization.id,
    cycleId: view.cycle?.id ?? "",
    userId,
    now: now.toISOString(),
    today: todayIso(now),
    reference: referenceMaker(view, now.getTime()),
  };
}

function finish(effects: RecordingEffects, text: string) {
  effects.refresh();
  effects.setSaving(false);
  effects.close();
  effects.notify(text);
}

function refuse(effects: RecordingEffects, refusal: Refusal | string) {
  effects.setSaving(false);
  effects.showRefusal(typeof refusal === "string" ? { refusal } : refusal);
}

/** The rows and their audit entry are one action: a refusal of either stores nothing. */
async function record(type: RecordingType, recording: RecordingRows | PlannedRecording, context: RecordingContext, effects: RecordingEffects) {
  const plan = "plan" in recording ? recording.plan : recordingWritePlan(type, recording, context);
  const result = await sendPlan({ plan, successText: recording.successText }, effects.client, SAVE_FAILED);
  if (!result.ok) return refuse(effects, result.message);
  finish(effects, result.message);
}

async function postMeeting(submission: RecordingSubmission, context: RecordingContext, effects: RecordingEffects) {
  const { corrected, view } = submission;
  const blocked = corrected ? meetingChangeBlock(view, corrected) : null;
  if (blocked) return refuse(effects, blocked);
  const overLimit = view.cycle && firstLimitRefusal(submission.meetingLines, view.memberOptions, view.cycle);
  if (overLimit) return refuse(effects, overLimit);
  const plan = buildMeetingBatch(submission.values, submission.meetingLines, view, context.today, corrected);
  if ("refusal" in plan) return refuse(effects, plan);
  const { error } = await effects.client.rpc("post_meeting_batch", plan.batch);
  if (error) return refuse(effects, meetingRefusedText(error.message));
  finish(effects, corrected ? meetingCorrectedText(corrected.reference) : MEETING_POSTED_TEXT);
}

async function runShareOutCheck(submission: RecordingSubmission, effects: RecordingEffects) {
  const outcome = await runShareOut(submission.view, effects.client, submission.now);
  if (!outcome.ok) return refuse(effects, outcome.message);
  finish(effects, outcome.message);
}

async function saveImport(submission: RecordingSubmission, context: RecordingContext, effects: RecordingEffects) {
  const reading = submission.importReading;
  const inDialog = (text: string) => {
    effects.setSaving(false);
    effects.showImportError(text);
  };
  if (!reading?.ok) return inDialog(IMPORT_NOTHING_READ_TEXT);
  const existing = await effects.client.from("members").select().eq("organization_id", context.organizationId);
  if (existing.error) return inDialog(importCheckFailedText(existing.error.message));
  const plan = buildImportPlan(reading.rows, existingMembers(existing.data), reading.fileName, context);
  if ("error" in plan) return inDialog(plan.error);
  await record("import", { table: "members", rows: plan.rows, successText: plan.successText }, context, effects);
}

export async function submitRecording(submission: RecordingSubmission, effects: RecordingEffects): Promise<void> {
  const { type, view } = submission;
  if (showsCycleBlock(type, view)) return;
  effects.setSaving(true);
  const { data, error } = await effects.client.auth.getUser();
  const user = data?.user;
  if (error || !user) return refuse(effects, SESSION_ENDED_TEXT);
  const context = recordingContext(view, user.id, submission.now);
  if (type === "meeting") return postMeeting(submission, context, effects);
  if (type === "shareout") return runShareOutCheck(submission, effects);
  if (type === "import") return saveImport(submission, context, effects);
  const plan = PLAN_BUILDERS[type](submission.values, view, context);
  if ("refusal" in plan) return refuse(effects, plan);
  return record(type, plan, context, effects);
}
