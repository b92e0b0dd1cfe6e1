// Where the recording dialog stands, as one small machine: the user writes (editing), reviews a
// meeting's totals before they are posted (confirming), waits while the rows are stored (saving), or
// reads why nothing was stored (refused). Beside it: whether anything was typed, and whether the
// dialog is asking before it throws that away. Pure, so each step can be checked without a screen.
import type { Refusal } from "./recordingPlan";

export type RecordingPhase = "editing" | "confirming" | "saving" | "refused";

/** `Review` is what the confirmation shows and posts: the meeting's values, lines and totals. */
export interface RecordingState<Review> {
  phase: RecordingPhase;
  /** The review being confirmed; kept while it is saved, so a save from it posts what was reviewed. */
  review: Review | null;
  /** Shown while refused. */
  refusal: Refusal | null;
  /** Something was typed since the dialog opened or last stored. */
  dirty: boolean;
  /** The question before typed changes are thrown away is open. */
  askingDiscard: boolean;
}

export type RecordingEvent<Review> =
  /** Something was typed: a refusal shown is taken away. */
  | { type: "changed" }
  /** A new try to save: the last refusal is taken away. */
  | { type: "retried" }
  | { type: "review"; review: Review }
  /** Back from the review to the table. */
  | { type: "back" }
  | { type: "saving" }
  /** The wait is over, whatever came of it. */
  | { type: "settled" }
  | { type: "refused"; refusal: Refusal }
  /** Stored, and the dialog stays open for the next one: nothing typed is left to lose. */
  | { type: "storedKeptOpen" }
  | { type: "askDiscard" }
  | { type: "keepWriting" };

export function initialRecordingState<Review>(): RecordingState<Review> {
  return { phase: "editing", review: null, refusal: null, dirty: false, askingDiscard: false };
}

export function recordingReducer<Review>(state: RecordingState<Review>, event: RecordingEvent<Review>): RecordingState<Review> {
  switch (event.type) {
    case "changed":
      return { ...state, dirty: true, ...(state.phase === "refused" ? { phase: "editing", refusal: null } : {}) };
    case "retried":
      return state.phase === "refused" ? { ...state, phase: "editing", refusal: null } : state;
    case "review":
      return state.phase === "saving" ? state : { ...state, phase: "confirming", review: event.review, refusal: null };
    case "back":
      return state.phase === "confirming" ? { ...state, phase: "editing", review: null } : state;
    case "saving":
      return { ...state, phase: "saving", refusal: null };
    case "settled":
      if (state.phase !== "saving") return state;
      return { ...state, phase: state.review ? "confirming" : "editing" };
    case "refused":
      return { ...state, phase: "refused", review: null, refusal: event.refusal };
    case "storedKeptOpen":
      return { ...state, phase: "editing", review: null, refusal: null, dirty: false };
    case "askDiscard":
      return state.phase === "saving" ? state : { ...state, askingDiscard: true };
    case "keepWriting":
      return { ...state, askingDiscard: false };
  }
}

/** What a request to close does: nothing while saving, closes at once when nothing was typed, else asks. */
export function closeRequest(state: RecordingState<unknown>): "ignore" | "close" | "ask" {
  if (state.phase === "saving") return "ignore";
  return state.dirty ? "ask" : "close";
}

/** Escape steps back one level: from the question, from the review, else it asks to close. */
export function escapeStep<Review>(state: RecordingState<Review>): RecordingEvent<Review> | "requestClose" {
  if (state.askingDiscard) return { type: "keepWriting" };
  if (state.phase === "confirming") return { type: "back" };
  return "requestClose";
}

/** The form's fields take no typing while the review is open or the rows are being stored. */
export function fieldsLocked(state: RecordingState<unknown>): boolean {
  return state.phase === "confirming" || state.phase === "saving";
}
