// Turns the sheets of a member list (from a workbook or a CSV file) into member rows:
// finds the sheet and row that hold the headings, then reads up to 500 rows below it. A row
// whose joining date cannot be read is listed by its row number and left out, never given
// another date.

/** One cell as the spreadsheet readers return it. */
export type CellValue = string | number | boolean | Date | null;

export interface SheetData {
  name: string;
  rows: CellValue[][];
  /** Rows with content after those the reader returned (it stops early on large sheets). */
  filledRowsNotRead?: number;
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
  /** Present only when the sheet has a "Jinsia" column that says it. */
  sex?: MemberSex;
}

export type MemberSex = "female" | "male";

/** A member row left out because its joining date is written in a way the import cannot read. */
export interface UnreadableDate {
  /** The row's number in the sheet, counted from 1 as the spreadsheet shows it. */
  row: number;
  name: string;
  text: string;
}

export interface MemberSheetReading {
  rows: ImportRow[];
  /** "{sheet name} · vichwa kwenye mstari {n}" */
  sheetText: string;
  unreadableDates: UnreadableDate[];
  /** Rows with content below the 500 that are read. */
  rowsPastLimit: number;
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

type ImportField = "name" | "phone" | "number" | "joined" | "address" | "region" | "district" | "notes" | "status" | "sex";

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
  sex: ["jinsia", "jinsi", "sex", "gender"],
};

// The words a sheet may use for each sex, Swahili and English, full or short.
const SEX_WORDS: Readonly<Record<MemberSex, readonly string[]>> = {
  female: ["mwanamke", "mke", "ke", "f", "female", "woman"],
  male: ["mwanamume", "mwanaume", "mume", "me", "m", "male", "man"],
};

const MEMBER_SHEET_WORDS = ["mwanachama", "wanachama", "member"];
const SUSPENDED_WORDS = ["suspend", "simamishwa", "inactive"];
/** Year first (2025-01-15) or, as Tanzanian sheets write it, day first (15/01/2025, 15-01-2025, 15.01.2025). */
const YEAR_FIRST_DATE = /^(\d{4})([/.-])(\d{1,2})\2(\d{1,2})$/;
const DAY_FIRST_DATE = /^(\d{1,2})([/.-])(\d{1,2})\2(\d{4})$/;
/** A time of day that some programs write after the date ("15/01/2025 00:00"). */
const TRAILING_TIME = /(?:\s+|T)\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?Z?$/i;
const SERIAL_TEXT = /^\d{5}(?:\.\d+)?$/;
const EARLIEST_YEAR = 1900;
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

function calendarDate(year: number, month: number, day: number): string | null {
  if (year < EARLIEST_YEAR) return null;
  const date = new Date(Date.UTC(year, month - 1, day));
  // Date.UTC rolls 31/04 over into May; a date that does not round-trip does not exist.
  if (date.getUTCFullYear() !== year || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) return null;
  return date.toISOString().slice(0, 10);
}

function serialDate(serial: number): string | null {
  return serial > 20000 && serial < 80000 ? new Date(SERIAL_EPOCH_MS + serial * DAY_MS).toISOString().slice(0, 10) : null;
}

/**
 * The joining date as YYYY-MM-DD: from a date value, a spreadsheet serial day, or a text written
 * year first or day first. An empty cell is today; null means the date is there but unreadable.
 */
export function readJoinedOn(value: CellValue | undefined, today: string): string | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value.toISOString().slice(0, 10);
  if (typeof value === "number") return serialDate(value);
  const text = cellText(value).trim().replace(TRAILING_TIME, "");
  if (text === "") return today;
  if (SERIAL_TEXT.test(text)) return serialDate(Number(text));
  const yearFirst = YEAR_FIRST_DATE.exec(text);
  if (yearFirst) return calendarDate(Number(yearFirst[1]), Number(yearFirst[3]), Number(yearFirst[4]));
  const dayFirst = DAY_FIRST_DATE.exec(text);
  if (dayFirst) return calendarDate(Number(dayFirst[4]), Number(dayFirst[3]), Number(dayFirst[1]));
  return null;
}

export function readImportStatus(value: CellValue | undefined): ImportRow["status"] {
  const normalized = normalizeHeading(value);
  return SUSPENDED_WORDS.some((word) => normalized.includes(word)) ? "suspended" : "active";
}

export function readImportSex(value: CellValue | undefined): MemberSex | undefined {
  const normalized = normalizeHeading(value);
  return (Object.keys(SEX_WORDS) as MemberSex[]).find((sex) => SEX_WORDS[sex].includes(normalized));
}

type RowReading = { member: ImportRow } | { unreadable: UnreadableDate } | null;

/** One row below the headings; null for a row without a name. */
function readRowAt(row: readonly CellValue[], columns: ColumnMap, ordinal: number, rowNumber: number, clock: ImportClock): RowReading {
  const text = (field: ImportField) => (columns[field] === undefined ? "" : cellText(row[columns[field]]).trim());
  const name = text("name");
  if (name === "") return null;
  const joinedOn = columns.joined === undefined ? clock.today : readJoinedOn(row[columns.joined], clock.today);
  if (joinedOn === null) return { unreadable: { row: rowNumber, name, text: text("joined") } };
  return {
    member: {
      memberNo: text("number") || `MCH-${String(clock.nowMs).slice(-6)}-${ordinal}`,
      name,
      phone: text("phone"),
      joinedOn,
      address: text("address") || [text("district"), text("region")].filter(Boolean).join(", "),
      notes: text("notes"),
      status: columns.status === undefined ? "active" : readImportStatus(row[columns.status]),
      sex: columns.sex === undefined ? undefined : readImportSex(row[columns.sex]),
    },
  };
}

function hasContent(row: readonly CellValue[] | undefined): boolean {
  return (row ?? []).some((cell) => cellText(cell).trim() !== "");
}

/** Reads the member rows of the best heading found; throws ImportReadError with the form's text. */
export function readMembersFromSheets(sheets: readonly SheetData[], clock: ImportClock): MemberSheetReading {
  const heading = findHeading(sheets);
  if (!heading) throw new ImportReadError(NO_NAME_COLUMN_TEXT);
  const { sheet, rowIndex, columns } = heading;
  const windowEnd = rowIndex + 1 + MAX_IMPORT_ROWS;
  const rows: ImportRow[] = [];
  const unreadableDates: UnreadableDate[] = [];
  sheet.rows.slice(rowIndex + 1, windowEnd).forEach((row, index) => {
    // Row numbers count from 1 as the spreadsheet shows them; the heading is row rowIndex + 1.
    const reading = readRowAt(row ?? [], columns, index + 1, rowIndex + index + 2, clock);
    if (reading && "member" in reading) rows.push(reading.member);
    else if (reading) unreadableDates.push(reading.unreadable);
  });
  if (rows.length === 0 && unreadableDates.length === 0) throw new ImportReadError(NO_NAMES_TEXT);
  const rowsPastLimit = sheet.rows.slice(windowEnd).filter(hasContent).length + (sheet.filledRowsNotRead ?? 0);
  return {
    rows,
    sheetText: `${sheet.name} · vichwa kwenye mstari ${rowIndex + 1}`,
    unreadableDates,
    rowsPastLimit,
  };
}
