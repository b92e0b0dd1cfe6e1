// The meeting being typed, kept on this computer until it is posted or discarded, so that closing
// the window or a crash loses none of it. One draft per group, cycle and meeting corrected.
import type { AttendanceStatus, MeetingEntryLine } from "./meetingEntry";

/** The meeting's own fields as the form submits them. */
export interface MeetingHeader {
  meeting_date: string;
  starts_at: string;
  location: string;
  cash_account_id: string;
  /** Only when a posted meeting is corrected. */
  correction_reason?: string;
}

export interface MeetingDraft {
  /** When it was last kept, ISO 8601 UTC. */
  savedAt: string;
  header: MeetingHeader;
  lines: MeetingEntryLine[];
}

export type DraftStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

const KEY_PREFIX = "ferno.meeting-draft";
const ATTENDANCE: ReadonlySet<string> = new Set<AttendanceStatus>(["present", "late", "absent", "excused"]);

export function draftKey(organizationId: string, cycleId: string, correctedMeetingId?: string): string {
  return [KEY_PREFIX, organizationId, cycleId, correctedMeetingId ?? "new"].join(":");
}

/** The browser's storage; none where it is switched off, and then drafts are simply not kept. */
export function browserStorage(): DraftStorage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

const isText = (value: unknown): value is string => typeof value === "string";
const isWhole = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

function lineFrom(value: unknown): MeetingEntryLine | null {
  if (typeof value !== "object" || value === null) return null;
  const line = value as Record<string, unknown>;
  const { memberId, attendanceStatus, shareCount, savingsAmount, jamiiAmount, notes } = line;
  if (!isText(memberId) || !isText(attendanceStatus) || !ATTENDANCE.has(attendanceStatus)) return null;
  if (!isWhole(shareCount) || !isWhole(savingsAmount) || !isWhole(jamiiAmount) || !isText(notes)) return null;
  return { memberId, attendanceStatus: attendanceStatus as AttendanceStatus, shareCount, savingsAmount, jamiiAmount, notes };
}

function headerFrom(value: unknown): MeetingHeader | null {
  if (typeof value !== "object" || value === null) return null;
  const header = value as Record<string, unknown>;
  const texts = ["meeting_date", "starts_at", "location", "cash_account_id"].map((key) => header[key]);
  if (!texts.every(isText)) return null;
  const [meeting_date, starts_at, location, cash_account_id] = texts as string[];
  const reason = header.correction_reason;
  return { meeting_date, starts_at, location, cash_account_id, ...(isText(reason) ? { correction_reason: reason } : {}) };
}

/** The kept draft; anything unreadable counts as none. */
export function readDraft(storage: DraftStorage | null, key: string): MeetingDraft | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(storage?.getItem(key) ?? "null");
  } catch {
    return null;
  }
  if (typeof parsed !== "object" || parsed === null) return null;
  const { savedAt, header, lines } = parsed as Record<string, unknown>;
  const readHeader = headerFrom(header);
  if (!isText(savedAt) || !readHeader || !Array.isArray(lines)) return null;
  const readLines = lines.map(lineFrom);
  if (readLines.some((line) => line === null)) return null;
  return { savedAt, header: readHeader, lines: readLines as MeetingEntryLine[] };
}

/** A full or refused storage only means the draft is not kept; typing goes on. */
export function keepDraft(storage: DraftStorage | null, key: string, draft: MeetingDraft): void {
  try {
    storage?.setItem(key, JSON.stringify(draft));
  } catch {
    // Nothing to do: the meeting is still in the open dialog.
  }
}

export function discardDraft(storage: DraftStorage | null, key: string): void {
  try {
    storage?.removeItem(key);
  } catch {
    // A draft that cannot be removed is offered again and can be discarded then.
  }
}

/**
 * The draft's lines for the members listed now: members gone from the register are dropped, and
 * members listed since the draft was kept are added with the lines they would start with.
 */
export function restoredLines(draft: MeetingDraft, startingLines: readonly MeetingEntryLine[]): MeetingEntryLine[] {
  const listed = new Map(startingLines.map((line) => [line.memberId, line]));
  const kept = draft.lines.filter((line) => listed.has(line.memberId));
  const keptIds = new Set(kept.map((line) => line.memberId));
  return [...kept, ...startingLines.filter((line) => !keptIds.has(line.memberId))];
}
