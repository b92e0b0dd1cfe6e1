// The cycle's limits on one member's line of the meeting table, checked as each cell is typed:
// a cell over its limit names the member and the limit, and counts as nothing until it is fixed.
import { formatMoney } from "../model/format";
import type { CycleInfo, MemberOption } from "../model/types";
import { jamiiLimit, type MeetingEntryLine } from "./meetingEntry";

/** The text beside each cell that breaks a limit; a cell within its limits has none. */
export interface LineRefusals {
  shareCount?: string;
  jamiiAmount?: string;
}

function sharesWithin(count: number, cycle: CycleInfo): boolean {
  return Number.isInteger(count) && count >= 0 && count <= cycle.maxSharesPerMeeting;
}

function jamiiWithin(amount: number, cycle: CycleInfo): boolean {
  return amount >= 0 && amount <= jamiiLimit(cycle);
}

export function lineRefusals(line: MeetingEntryLine, memberName: string, cycle: CycleInfo): LineRefusals {
  const refusals: LineRefusals = {};
  if (!sharesWithin(line.shareCount, cycle)) {
    refusals.shareCount = `${memberName}: hisa ziwe kati ya 0 na ${cycle.maxSharesPerMeeting} kwa mkutano.`;
  }
  if (!jamiiWithin(line.jamiiAmount, cycle)) {
    refusals.jamiiAmount = `${memberName}: Jamii isizidi ${formatMoney(jamiiLimit(cycle))} kwa mkutano.`;
  }
  return refusals;
}

/** The line as the running total counts it: a cell over its limit counts as 0. */
export function countedLine(line: MeetingEntryLine, cycle: CycleInfo): MeetingEntryLine {
  const shareCount = sharesWithin(line.shareCount, cycle) ? line.shareCount : 0;
  const jamiiAmount = jamiiWithin(line.jamiiAmount, cycle) ? line.jamiiAmount : 0;
  return shareCount === line.shareCount && jamiiAmount === line.jamiiAmount ? line : { ...line, shareCount, jamiiAmount };
}

/** The first over-limit cell of the table, named as beside the cell; null when every cell is within. */
export function firstLimitRefusal(
  lines: readonly MeetingEntryLine[],
  members: readonly Pick<MemberOption, "id" | "name">[],
  cycle: CycleInfo,
): string | null {
  const names = new Map(members.map((member) => [member.id, member.name]));
  for (const line of lines) {
    const refusals = lineRefusals(line, names.get(line.memberId) ?? "Mwanachama", cycle);
    const text = refusals.shareCount ?? refusals.jamiiAmount;
    if (text) return text;
  }
  return null;
}
