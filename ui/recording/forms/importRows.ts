// The save step of the member import: keeps the members whose numbers the group does not
// have yet (nor an earlier row of the same file), compared without regard to letter case.
import type { ImportRow } from "../../import/memberSheet";
import type { RecordingContext, Row } from "../recordingPlan";

export const IMPORT_NOTHING_READ_TEXT = "Chagua faili na uhakiki majina kwanza.";
export const IMPORT_ALL_EXIST_TEXT = "Wanachama wote kwenye faili hili tayari wapo kwenye kikundi.";

export function importCheckFailedText(error: string): string {
  return `Imeshindikana kuhakiki namba zilizopo: ${error}`;
}

export type ImportPlan = { error: string } | { rows: Row[]; successText: string };

export function importSuccessText(kept: number, fileName: string, skipped: number): string {
  const skippedPart = skipped > 0 ? `; ${skipped} walirukwa kwa sababu tayari wapo` : "";
  return `Wanachama ${kept} wameingizwa kutoka ${fileName}${skippedPart}.`;
}

/** Member numbers of the rows the host answered with, as they were stored. */
export function existingMemberNumbers(data: unknown): string[] {
  if (!Array.isArray(data)) return [];
  return data
    .map((row: unknown) => (row && typeof row === "object" ? (row as { member_no?: unknown }).member_no : undefined))
    .filter((number): number is string => typeof number === "string");
}

export function buildImportPlan(
  members: readonly ImportRow[],
  existingNumbers: readonly string[],
  fileName: string,
  context: RecordingContext,
): ImportPlan {
  if (members.length === 0) return { error: IMPORT_NOTHING_READ_TEXT };
  const taken = new Set(existingNumbers.map((number) => number.toLowerCase()));
  const kept = members.filter((member) => {
    const key = member.memberNo.toLowerCase();
    if (taken.has(key)) return false;
    taken.add(key);
    return true;
  });
  if (kept.length === 0) return { error: IMPORT_ALL_EXIST_TEXT };
  return {
    successText: importSuccessText(kept.length, fileName, members.length - kept.length),
    rows: kept.map((member) => ({
      organization_id: context.organizationId,
      member_no: member.memberNo,
      full_name: member.name,
      phone: member.phone || null,
      address: member.address || null,
      joined_on: member.joinedOn,
      status: member.status,
      notes: member.notes || null,
      created_by: context.userId,
    })),
  };
}
