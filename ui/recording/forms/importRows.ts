// The save step of the member import: keeps the members the group does not have yet (nor an
// earlier row of the same file), so that importing a file again adds no one twice. A member
// is there already when the number matches, else when the name and the phone both do.
import type { ImportRow } from "../../import/memberSheet";
import { readPayload, readText } from "../../model/reading";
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

/** What a member read from a file is compared with. */
export interface ExistingMember {
  number: string;
  name: string;
  phone: string;
}

/** The group's members from the rows the host answered with, as they were stored. */
export function existingMembers(data: unknown): ExistingMember[] {
  if (!Array.isArray(data)) return [];
  return data
    .filter((row: unknown) => row !== null && typeof row === "object")
    .map((row: unknown) => {
      const payload = readPayload(row);
      return { number: readText(payload.member_no), name: readText(payload.full_name), phone: readText(payload.phone) };
    });
}

/** Letter case and spaces do not make another member: "UP 01" is "up01", "Asha  Mussa" is "ashamussa". */
function compactKey(text: string): string {
  return text.replace(/\s+/g, "").toLowerCase();
}

/** "+255 712 000 111", "255712000111" and "0712 000 111" are one phone. */
function phoneKey(phone: string): string {
  const digits = phone.replace(/\D/g, "");
  return digits.length === 12 && digits.startsWith("255") ? `0${digits.slice(3)}` : digits;
}

function personKey(member: { name: string; phone: string }): string {
  return `${compactKey(member.name)}|${phoneKey(member.phone)}`;
}

export interface SortedImport {
  kept: ImportRow[];
  /** Rows already in the group or already earlier in the file. */
  skipped: number;
}

/** Keeps, in file order, the members that match no stored member and no member kept before them. */
export function sortImportedMembers(members: readonly ImportRow[], existing: readonly ExistingMember[]): SortedImport {
  const numbers = new Set(existing.map((member) => compactKey(member.number)).filter(Boolean));
  const people = new Set(existing.filter((member) => member.name.trim() !== "").map(personKey));
  const kept = members.filter((member) => {
    const number = compactKey(member.memberNo);
    const person = personKey(member);
    if (numbers.has(number) || people.has(person)) return false;
    numbers.add(number);
    people.add(person);
    return true;
  });
  return { kept, skipped: members.length - kept.length };
}

export function buildImportPlan(
  members: readonly ImportRow[],
  existing: readonly ExistingMember[],
  fileName: string,
  context: RecordingContext,
): ImportPlan {
  if (members.length === 0) return { error: IMPORT_NOTHING_READ_TEXT };
  const { kept, skipped } = sortImportedMembers(members, existing);
  if (kept.length === 0) return { error: IMPORT_ALL_EXIST_TEXT };
  return {
    successText: importSuccessText(kept.length, fileName, skipped),
    rows: kept.map((member) => ({
      organization_id: context.organizationId,
      member_no: member.memberNo,
      full_name: member.name,
      phone: member.phone || null,
      address: member.address || null,
      joined_on: member.joinedOn,
      status: member.status,
      notes: member.notes || null,
      ...(member.sex ? { sex: member.sex } : {}),
      created_by: context.userId,
    })),
  };
}
