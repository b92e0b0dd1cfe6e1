// Where the cycle's share-out stands and what comes next, as the share-out page shows it: the four
// steps (check, approve, pay, close), a badge, one plain next-step sentence and the buttons, each
// with the reason when it cannot be pressed.
import { canCloseCycle, CLOSE_ROLE_REFUSED } from "../../model/cycleClosing";
import { formatDate, formatMoney } from "../../model/format";
import { sumShillings } from "../../model/money";
import {
  APPROVE_ROLE_REFUSED,
  canApproveShareOut,
  canPayShareOut,
  cycleTakesEntries,
  FIGURES_CHANGED_TEXT,
  PAY_ROLE_REFUSED,
  shareOutState,
  shortfallText,
  type ShareOutStage,
  type ShareOutState,
} from "../../model/shareOutPayment";
import type { LedgerView, StatusTone } from "../../model/types";

export type StepMark = "done" | "current" | "waiting";

export interface ShareOutStep {
  title: string;
  mark: StepMark;
}

/** A button of the page: shown to everyone, pressable only when `blockedBy` is empty. */
export interface StageAction {
  blockedBy: string;
}

export interface ShareOutStageView {
  state: ShareOutState;
  /** The share-out stage, or "closed" once the cycle is. */
  stage: ShareOutStage | "closed";
  badge: { text: string; tone: StatusTone };
  steps: ShareOutStep[];
  /** What to do next (or why nothing can be done), in one sentence. */
  nextStep: string;
  /** The figures changed since the last check: said plainly, as a warning. */
  warning: string;
  approve: StageAction | null;
  pay: StageAction | null;
  close: StageAction | null;
}

const BADGES: Readonly<Record<ShareOutStageView["stage"], { text: string; tone: StatusTone }>> = {
  none: { text: "Hakikisho bado", tone: "neutral" },
  draft: { text: "Rasimu", tone: "warning" },
  approved: { text: "Umeidhinishwa", tone: "success" },
  paid: { text: "Umelipwa", tone: "success" },
  closed: { text: "Mzunguko umefungwa", tone: "neutral" },
};

const STEP_TITLES = ["Hakikisho", "Idhinisha mgao", "Lipa mgao", "Funga mzunguko"] as const;
const STAGE_STEP: Readonly<Record<ShareOutStageView["stage"], number>> = { none: 0, draft: 1, approved: 2, paid: 3, closed: 4 };

function steps(stage: ShareOutStageView["stage"]): ShareOutStep[] {
  const reached = STAGE_STEP[stage];
  return STEP_TITLES.map((title, index) => ({ title, mark: index < reached ? "done" : index === reached ? "current" : "waiting" }));
}

function closedText(view: LedgerView): string {
  const current = view.currentCycle && view.currentCycle.id !== view.cycle?.id ? `: ${view.currentCycle.name}` : "";
  const when = view.cycle?.status === "closed" && view.cycle.endsOn ? ` tarehe ${formatDate(view.cycle.endsOn)}` : "";
  return `Mzunguko huu ulifungwa${when}. Takwimu zake zinaonyeshwa kwa kusoma tu; rekodi mpya zinaingia mzunguko unaoendelea${current}.`;
}

const NEXT_STEPS: Readonly<Record<ShareOutStage, string>> = {
  none: "Endesha hakikisho ili kuhesabu mgao wa kila mwanachama. Kikundi kisichofanya mgao kinaweza kufunga mzunguko moja kwa moja.",
  draft: "Hakikisho limeendeshwa. Mwenyekiti akiridhika na takwimu, aidhinishe mgao ili zisibadilike.",
  approved: "Mgao umeidhinishwa. Lipa mgao: kila mwanachama anapokea kiasi chake, na makato yanalipa mikopo na faini zake.",
  paid: "Mgao umelipwa. Funga mzunguko ili kuanza mzunguko mpya na salio lililobaki.",
};

function roleBlock(allowed: boolean, refusal: string): string {
  return allowed ? "" : refusal;
}

/** The page's view of the share-out and of the cycle's end. */
export function shareOutStageView(view: LedgerView): ShareOutStageView {
  const state = shareOutState(view);
  if (!view.cycle || !cycleTakesEntries(view)) {
    const stage = view.cycle ? "closed" : state.stage;
    return {
      state,
      stage,
      badge: BADGES[stage],
      steps: steps(stage),
      nextStep: view.cycle ? closedText(view) : "Hakuna mzunguko wa kuandaa mgao.",
      warning: "",
      approve: null,
      pay: null,
      close: null,
    };
  }
  const stage = state.stage;
  const shortfall = state.shareOut?.shortfall ?? 0;
  const changed = state.changed ? FIGURES_CHANGED_TEXT : shortfall > 0 ? shortfallText(shortfall) : "";
  return {
    state,
    stage,
    badge: BADGES[stage],
    steps: steps(stage),
    nextStep: NEXT_STEPS[stage],
    warning: changed,
    approve: stage === "draft" ? { blockedBy: changed || roleBlock(canApproveShareOut(view), APPROVE_ROLE_REFUSED) } : null,
    pay: stage === "approved" ? { blockedBy: changed || roleBlock(canPayShareOut(view), PAY_ROLE_REFUSED) } : null,
    close: { blockedBy: roleBlock(canCloseCycle(view), CLOSE_ROLE_REFUSED) },
  };
}

/** "TZS 347,889 zimelipwa kwa wanachama 2", with the day and account when the cash book shows the payouts. */
export function paidSummary(view: LedgerView, state: ShareOutState): string {
  const paid = state.lines.filter((line) => line.finalPayout > 0);
  const payout = view.cashbookEntries.find((entry) => entry.sourceType === "share_out_payouts" && entry.cycleId === state.shareOut?.cycleId);
  const where = payout ? ` tarehe ${formatDate(payout.date)} kutoka ${payout.cashAccountName}` : "";
  if (paid.length === 0) return `Hakuna mwanachama aliyepata malipo${where}.`;
  return `${formatMoney(sumShillings(paid.map((line) => line.finalPayout)))} zimelipwa kwa wanachama ${paid.length}${where}.`;
}
