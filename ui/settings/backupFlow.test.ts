import { describe, expect, it } from "vitest";
import { backupNotice, copyKindLabel, formatCopySize, offerFields, restoreStep, safetyCopyList } from "./backupFlow";

describe("backup answers", () => {
  it("names the saved file and says nothing for a closed dialog", () => {
    expect(backupNotice({ status: "saved", fileName: "FERNO-Umoja-2026-05-04.ferno", bytes: 40960 })).toBe(
      "Nakala imehifadhiwa: FERNO-Umoja-2026-05-04.ferno",
    );
    expect(backupNotice({ status: "cancelled" })).toBeNull();
  });

  it("turns each restore answer into its next step", () => {
    const offer = { status: "confirm", token: "t1", groupName: "Umoja", fileName: "nakala.ferno" } as const;
    const restored = { status: "restored", workspaceId: "w1", userId: "u1", displayName: "Umoja", groupName: "Umoja" } as const;
    expect(restoreStep({ status: "cancelled" })).toEqual({ kind: "quiet" });
    expect(restoreStep(offer)).toEqual({ kind: "confirm", offer });
    expect(restoreStep({ ...restored, safetyCopy: null })).toEqual({ kind: "restored", notice: "Nakala ya Umoja imerejeshwa." });
    expect(restoreStep({ ...restored, safetyCopy: "restore-2026-05-04-101500.ferno" })).toEqual({
      kind: "restored",
      notice: "Nakala ya Umoja imerejeshwa. Data iliyobadilishwa imehifadhiwa kama nakala rudufu.",
    });
    expect(offerFields(offer).map((field) => field.value)).toEqual([
      "Umoja",
      "nakala.ferno",
      "Data ya sasa itahifadhiwa kwanza kama nakala rudufu.",
    ]);
  });
});

describe("safety copy list", () => {
  it.each([
    [0, "1 KB"],
    [1536, "2 KB"],
    [1024 * 1023, "1023 KB"],
    [1024 * 1024, "1.0 MB"],
    [5 * 1024 * 1024 + 300 * 1024, "5.3 MB"],
  ])("shows %i bytes as %s", (bytes, text) => {
    expect(formatCopySize(bytes)).toBe(text);
  });

  it("labels each kind of copy and reads a reply without lists as empty", () => {
    expect(["daily", "weekly", "restore"].map((kind) => copyKindLabel(kind as "daily"))).toEqual([
      "Ya kila siku",
      "Ya kila wiki",
      "Kabla ya kurejesha",
    ]);
    expect(safetyCopyList({ data: null })).toEqual({ copies: [], notes: [] });
    expect(safetyCopyList(null)).toEqual({ copies: [], notes: [] });
  });
});
