import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { referenceMaker } from "./references";
import { snapshotWith, TODAY } from "./testing/snapshots";

const NOW_MS = 1_785_312_345_678;
const CLOCK = "12345678";
/** Every reference the clock's own millisecond can give with this prefix. */
const fullMillisecond = (prefix: string) => Array.from({ length: 90 }, (_, index) => `${prefix}-${CLOCK}${index + 10}`);

describe("references that do not repeat", () => {
  it("keeps the makeReference form", () => {
    const make = referenceMaker(buildLedgerView(snapshotWith(), TODAY), NOW_MS, () => 0);
    expect(make("HSA")).toBe(`HSA-${CLOCK}10`);
  });

  it.each<[string, string, (reference: string, index: number) => Record<string, unknown>]>([
    ["share_transactions", "HSA", (reference, index) => ({ id: `s${index}`, reference })],
    ["fines", "FNI", (reference, index) => ({ id: `f${index}`, reference })],
    ["income_transactions", "MLF", (reference, index) => ({ id: `i${index}`, reference })],
    ["meetings", "MKT", (reference, index) => ({ id: `mt${index}`, reference })],
    ["jamii_repayments", "MRJ-J", (reference, index) => ({ id: `jr${index}`, reference })],
    ["members", "MCH", (member_no, index) => ({ id: `m${index}`, member_no })],
  ])("skips every reference already in %s", (table, prefix, row) => {
    const taken = fullMillisecond(prefix);
    const view = buildLedgerView(snapshotWith({ [table]: taken.map(row) }), TODAY);
    const reference = referenceMaker(view, NOW_MS)(prefix);
    expect(taken).not.toContain(reference);
    // The next millisecond still has every choice free.
    expect(reference).toMatch(new RegExp(`^${prefix}-12345679\\d{2}$`));
  });

  it("never hands out the same reference twice", () => {
    const make = referenceMaker(buildLedgerView(snapshotWith(), TODAY), NOW_MS, () => 0.5);
    const made = Array.from({ length: 200 }, () => make("FNI"));
    expect(new Set(made).size).toBe(200);
    expect(made.slice(0, 90).every((reference) => reference.startsWith(`FNI-${CLOCK}`))).toBe(true);
  });
});
