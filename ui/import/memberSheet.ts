// Turns the sheets of a member list (from a workbook or a CSV file) into member rows:
// finds the sheet and row that hold the headings, then reads up to 500 rows below it.

/** One cell as the spreadsheet readers return it. */
export type CellValue = string | number | boolean | Date | null;

export interface SheetData {
  name: string;
  rows: CellValue[][];
}

export interface ImportRow {
  memberNo: string;
  name: string;
  phone: string;
  /** YYYY-MM-DD */
  joinedOn: string;
  address: string;
  notes: string;
  status: "active" | "suspended";
}

export interface MemberSheetReading {
  rows: ImportRow[];
  /** "{sheet name} · vichwa kwenye mstari {n}" */
  sheetText: string;
}

/** The clock the reading depends on, passed in so the reading stays repeatable. */
export interface ImportClock {
  nowMs: number;
  today: string;
}

/** A failure whose message is meant for the import form's error line. */
export class ImportReadError extends Error {}

export const HEADING_SCAN_ROWS = 30;
export const MAX_IMPORT_ROWS = 500;

export const NO_NAME_COLUMN_TEXT = "Safu ya jina la mwanachama haijapatikana kwenye karatasi yoyote ya faili.";
export const NO_NAMES_TEXT = "Hakuna jina la mwanachama lililopatikana.";
export const UNREADABLE_FILE_TEXT = "Faili halijasomeka.";

type ImportField = "name" | "phone" | "number" | "joined" | "address" | "region" | "district" | "notes" | "status";

const HEADING_SYNONYMS: Record<ImportField, readonly string[]> = {
  name: ["jina", "jina kamili", "jina la mwanachama", "majina", "name", "full name", "member name"],
  phone: ["simu", "namba ya simu", "simu ya mwanachama", "phone", "phone number", "mobile"],
  number: ["namba ya mwanachama", "namba", "member no", "member number", "membership number"],
  joined: ["tarehe ya kujiunga", "tarehe ya usajili", "joined on", "join date", "registration date"],
  address: ["anwani", "address"],
  region: ["mkoa", "region"],
  district: ["wilaya", "district"],
  notes: ["maelezo", "notes", "kazi biashara", "kazi/biashara", "occupation"],
  status: ["hali", "status"],
};

const MEMBER_SHEET_WORDS = ["mwanachama", "wanachama", "member"];
const SUSPENDED_WORDS = ["suspend", "simamishwa", "inactive"];
const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;
const DAY_MS = 86_400_000;
const SERIAL_EPOCH_MS = Date.UTC(1899, 11, 30);

type ColumnMap = Partial<Record<ImportField, number>>;

export function cellText(value: CellValue | undefined): string {
  if (value === null || value === undefined) return "";
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? "" : value.toISOString().slice(0, 10);
  return String(value);
}

export function normalizeHeading(value: CellValue | undefined): string {
  return cellText(value).trim().toLowerCase().replace(/[_-]+/g, " ").replace(/\s+/g, " ");
}

function columnsOf(row: readonly CellValue[]): ColumnMap {
  const columns: ColumnMap = {};
  const headings = row.map(normalizeHeading);
  for (const field of Object.keys(HEADING_SYNONYMS) as ImportField[]) {
    const index = headings.findIndex((heading) => HEADING_SYNONYMS[field].includes(heading));
    if (index >= 0) columns[field] = index;
  }
  return columns;
}

function headingScore(columns: ColumnMap, sheetBonus: number): number {
  if (columns.name === undefined) return 0;
  return (
    5 +
    (columns.number !== undefined ? 2 : 0) +
    (columns.phone !== undefined ? 2 : 0) +
    (columns.joined !== undefined ? 1 : 0) +
    sheetBonus
  );
}

interface HeadingChoice {
  sheet: SheetData;
  rowIndex: number;
  columns: ColumnMap;
  score: number;
}

function bestHeadingOfSheet(sheet: SheetData): HeadingChoice | null {
  const lowerName = sheet.name.toLowerCase();
  const sheetBonus = MEMBER_SHEET_WORDS.some((word) => lowerName.includes(word)) ? 3 : 0;
  let best: HeadingChoice | null = null;
  const scanned = Math.min(sheet.rows.length, HEADING_SCAN_ROWS);
  for (let rowIndex = 0; rowIndex < scanned; rowIndex += 1) {
    const columns = columnsOf(sheet.rows[rowIndex] ?? []);
    const score = headingScore(columns, sheetBonus);
    if (score > 0 && (!best || score > best.score)) best = { sheet, rowIndex, columns, score };
  }
  return best;
}

/** The sheet and row holding the headings; earlier sheets and rows win ties. */
export function findHeading(sheets: readonly SheetData[]): HeadingChoice | null {
  let best: HeadingChoice | null = null;
  for (const sheet of sheets) {
    const choice = bestHeadingOfSheet(sheet);
    if (choice && (!best || choice.score > best.score)) best = choice;
  }
  return best;
}

/** A date value, a spreadsheet serial day or an exact YYYY-MM-DD text; anything else is today. */
export function readJoinedOn(value: CellValue | undefined, today: string): string {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? today : value.toISOString().slice(0, 10);
  if (typeof value === "number") {
    if (value > 20000 && value < 80000) return new Date(SERIAL_EPOCH_MS + value * DAY_MS).toISOString().slice(0, 10);
    return today;
  }
  const text = cellText(value).trim();
  return ISO_DATE.test(text) ? text : today;
}

export function readImportStatus(value: CellValue | undefined): ImportRow["status"] {
  const normalized = normalizeHeading(value);
  return SUSPENDED_WORDS.some((word) => normalized.includes(word)) ? "suspended" : "active";
}

function importRowAt(row: readonly CellValue[], columns: ColumnMap, ordinal: number, clock: ImportClock): ImportRow {
  const text = (field: ImportField) => (columns[field] === undefined ? "" : cellText(row[columns[field]]).trim());
  const memberNo = text("number") || `MCH-${String(clock.nowMs).slice(-6)}-${ordinal}`;
  const address = text("address") || [text("district"), text("region")].filter(Boolean).join(", ");
  return {
    memberNo,
    name: text("name"),
    phone: text("phone"),
    joinedOn: columns.joined === undefined ? clock.today : readJoinedOn(row[columns.joined], clock.today),
    address,
    notes: text("notes"),
    status: columns.status === undefined ? "active" : readImportStatus(row[columns.status]),
  };
}

/** Reads the member rows of the best heading found; throws ImportReadError with the form's text. */
export function readMembersFromSheets(sheets: readonly SheetData[], clock: ImportClock): MemberSheetReading {
  const heading = findHeading(sheets);
  if (!heading) throw new ImportReadError(NO_NAME_COLUMN_TEXT);
  const window = heading.sheet.rows.slice(heading.rowIndex + 1, heading.rowIndex + 1 + MAX_IMPORT_ROWS);
  const rows = window
    .map((row, index) => importRowAt(row ?? [], heading.columns, index + 1, clock))
    .filter((row) => row.name !== "");
  if (rows.length === 0) throw new ImportReadError(NO_NAMES_TEXT);
  return { rows, sheetText: `${heading.sheet.name} · vichwa kwenye mstari ${heading.rowIndex + 1}` };
}
