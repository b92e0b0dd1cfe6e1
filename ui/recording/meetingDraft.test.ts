import { describe, expect, it } from "vitest";
import { discardDraft, draftKey, keepDraft, readDraft, restoredLines, type DraftStorage, type MeetingDraft } from "./meetingDraft";
import type { MeetingEntryLine } from "./meetingEntry";

function memoryStorage(): DraftStorage & { items: Map<string, string> } {
  const items = new Map<string, string>();
  return {
    items,
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
    removeItem: (key) => void items.delete(key),
  };
}

function line(memberId: string, change: Partial<MeetingEntryLine> = {}): MeetingEntryLine {
  return { memberId, attendanceStatus: "present", shareCount: 0, savingsAmount: 0, jamiiAmount: 1000, notes: "", ...change };
}

const draft: MeetingDraft = {
  savedAt: "2026-08-02T09:15:00.000Z",
  header: { meeting_date: "2026-08-01", starts_at: "14:30", location: "Ofisini", cash_account_id: "cash-1" },
  lines: [line("m1", { shareCount: 3, notes: "simu" }), line("m2", { attendanceStatus: "absent", jamiiAmount: 0 })],
};

describe("meeting drafts", () => {
  it("keeps one draft per group, cycle and corrected meeting, until it is discarded", () => {
    const storage = memoryStorage();
    const key = draftKey("org-1", "cycle-1");
    expect(new Set([key, draftKey("org-2", "cycle-1"), draftKey("org-1", "cycle-2"), draftKey("org-1", "cycle-1", "mt-1")]).size).toBe(4);
    expect(readDraft(storage, key)).toBeNull();
    keepDraft(storage, key, draft);
    expect(readDraft(storage, key)).toEqual(draft);
    expect(readDraft(storage, draftKey("org-1", "cycle-1", "mt-1"))).toBeNull();
    discardDraft(storage, key);
    expect(readDraft(storage, key)).toBeNull();
  });

  it.each([
    ["text that is not JSON", "{"],
    ["a line with an unknown attendance", JSON.stringify({ ...draft, lines: [{ ...draft.lines[0], attendanceStatus: "amelala" }] })],
    ["a line with a text amount", JSON.stringify({ ...draft, lines: [{ ...draft.lines[0], shareCount: "3" }] })],
    ["no header", JSON.stringify({ savedAt: draft.savedAt, lines: [] })],
  ])("reads %s as no draft", (_label, text) => {
    const storage = memoryStorage();
    storage.items.set("k", text);
    expect(readDraft(storage, "k")).toBeNull();
  });

  it("goes on without a draft when the storage refuses", () => {
    const refusing: DraftStorage = {
      getItem: () => {
        throw new Error("imezimwa");
      },
      setItem: () => {
        throw new Error("imejaa");
      },
      removeItem: () => {
        throw new Error("imezimwa");
      },
    };
    expect(() => keepDraft(refusing, "k", draft)).not.toThrow();
    expect(() => discardDraft(refusing, "k")).not.toThrow();
    expect(readDraft(null, "k")).toBeNull();
  });

  it("restores the lines of members still listed and adds members listed since", () => {
    const listedNow = [line("m2"), line("m3")];
    expect(restoredLines(draft, listedNow)).toEqual([draft.lines[1], line("m3")]);
  });
});
