import { describe, expect, it } from "vitest";
import {
  closeRequest,
  escapeStep,
  fieldsLocked,
  initialRecordingState,
  recordingReducer,
  type RecordingEvent,
  type RecordingState,
} from "./recordingState";

type Review = { totals: number };
const review: Review = { totals: 12_000 };
const refusal = { refusal: "Kiasi hakiruhusiwi.", field: "amount" };
const start = initialRecordingState<Review>();
const state = (change: Partial<RecordingState<Review>>): RecordingState<Review> => ({ ...start, ...change });

const editing = state({ dirty: true });
const confirming = state({ phase: "confirming", review, dirty: true });
const savingReview = state({ phase: "saving", review, dirty: true });
const saving = state({ phase: "saving", dirty: true });
const refused = state({ phase: "refused", refusal, dirty: true });

describe("the recording dialog's steps", () => {
  it.each<{ name: string; from: RecordingState<Review>; event: RecordingEvent<Review>; to: RecordingState<Review> }>([
    { name: "typing marks the dialog changed", from: start, event: { type: "changed" }, to: editing },
    { name: "typing takes a refusal away", from: refused, event: { type: "changed" }, to: editing },
    { name: "a new try takes a refusal away", from: refused, event: { type: "retried" }, to: editing },
    { name: "a new try while editing changes nothing", from: editing, event: { type: "retried" }, to: editing },
    { name: "a checked meeting opens its review", from: editing, event: { type: "review", review }, to: confirming },
    { name: "back from the review to the table", from: confirming, event: { type: "back" }, to: editing },
    { name: "no way back while the review is saved", from: savingReview, event: { type: "back" }, to: savingReview },
    { name: "a form is saved", from: editing, event: { type: "saving" }, to: saving },
    { name: "the review is saved", from: confirming, event: { type: "saving" }, to: savingReview },
    { name: "a wait over returns to the form", from: saving, event: { type: "settled" }, to: editing },
    { name: "a wait over returns to the review it saved", from: savingReview, event: { type: "settled" }, to: confirming },
    { name: "settling outside a wait changes nothing", from: refused, event: { type: "settled" }, to: refused },
    { name: "a refused save closes the review and shows why", from: savingReview, event: { type: "refused", refusal }, to: refused },
    { name: "a form's own check refuses", from: editing, event: { type: "refused", refusal }, to: refused },
    {
      name: "stored with the dialog kept open: nothing left to lose",
      from: saving,
      event: { type: "storedKeptOpen" },
      to: state({}),
    },
    { name: "closing with changes asks first", from: editing, event: { type: "askDiscard" }, to: { ...editing, askingDiscard: true } },
    { name: "no question while saving", from: saving, event: { type: "askDiscard" }, to: saving },
    { name: "keep writing closes the question", from: { ...editing, askingDiscard: true }, event: { type: "keepWriting" }, to: editing },
  ])("$name", ({ from, event, to }) => {
    expect(recordingReducer(from, event)).toEqual(to);
  });

  it.each<{ name: string; from: RecordingState<Review>; close: ReturnType<typeof closeRequest>; escape: ReturnType<typeof escapeStep>; locked: boolean }>([
    { name: "untouched", from: start, close: "close", escape: "requestClose", locked: false },
    { name: "changed", from: editing, close: "ask", escape: "requestClose", locked: false },
    { name: "asking", from: { ...editing, askingDiscard: true }, close: "ask", escape: { type: "keepWriting" }, locked: false },
    { name: "confirming", from: confirming, close: "ask", escape: { type: "back" }, locked: true },
    { name: "saving", from: saving, close: "ignore", escape: "requestClose", locked: true },
    { name: "refused", from: refused, close: "ask", escape: "requestClose", locked: false },
  ])("$name: a close request, Escape and the fields", ({ from, close, escape, locked }) => {
    expect(closeRequest(from)).toBe(close);
    expect(escapeStep(from)).toEqual(escape);
    expect(fieldsLocked(from)).toBe(locked);
  });
});
