import { describe, expect, it } from "vitest";
import type { CycleInfo } from "../model/types";
import type { MeetingEntryLine } from "./meetingEntry";
import { countedLine, lineRefusals } from "./meetingLimits";

// At most 5 shares; Jamii 1,000 per meeting, at most 2 payments: 2,000.
const cycle = { maxSharesPerMeeting: 5, jamiiContributionPerMeeting: 1000, maxJamiiPaymentsPerMeeting: 2 } as CycleInfo;

function line(shareCount: number, jamiiAmount: number): MeetingEntryLine {
  return { memberId: "m1", attendanceStatus: "present", shareCount, savingsAmount: 3000, jamiiAmount, notes: "" };
}

const SHARES_TEXT = "Asha Juma: hisa ziwe kati ya 0 na 5 kwa mkutano.";
const JAMII_TEXT = "Asha Juma: Jamii isizidi TZS 2,000 kwa mkutano.";

describe("limits of one meeting line", () => {
  it.each<[string, MeetingEntryLine, { shareCount?: string; jamiiAmount?: string }, [number, number]]>([
    ["within both limits", line(5, 2000), {}, [5, 2000]],
    ["one share too many", line(6, 1000), { shareCount: SHARES_TEXT }, [0, 1000]],
    ["a part of a share", line(1.5, 1000), { shareCount: SHARES_TEXT }, [0, 1000]],
    ["Jamii above contribution × payments", line(2, 2001), { jamiiAmount: JAMII_TEXT }, [2, 0]],
    ["both over", line(9, 5000), { shareCount: SHARES_TEXT, jamiiAmount: JAMII_TEXT }, [0, 0]],
  ])("%s", (_case, entered, refusals, [shares, jamii]) => {
    expect(lineRefusals(entered, "Asha Juma", cycle)).toEqual(refusals);
    const counted = countedLine(entered, cycle);
    expect([counted.shareCount, counted.jamiiAmount, counted.savingsAmount]).toEqual([shares, jamii, 3000]);
  });

  it("refuses any Jamii when the cycle asks for none", () => {
    const noJamii = { ...cycle, jamiiContributionPerMeeting: 0 };
    expect(lineRefusals(line(0, 500), "Asha Juma", noJamii)).toEqual({
      jamiiAmount: "Asha Juma: Jamii isizidi TZS 0 kwa mkutano.",
    });
  });

  it("keeps a line within its limits as it is", () => {
    const entered = line(3, 1000);
    expect(countedLine(entered, cycle)).toBe(entered);
  });
});
