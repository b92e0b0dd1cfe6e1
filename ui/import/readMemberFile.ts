// Reads a chosen member list file (.csv or .xlsx) into import rows, or into the text of
// the error line that the import form shows.
import { csvToSheet } from "./csvSheet";
import {
  HEADING_SCAN_ROWS,
  ImportReadError,
  MAX_IMPORT_ROWS,
  readMembersFromSheets,
  type ImportClock,
  type MemberSheetReading,
  UNREADABLE_FILE_TEXT,
  type SheetData,
} from "./memberSheet";

export const MAX_IMPORT_FILE_BYTES = 5_242_880;
export const FILE_TOO_LARGE_TEXT = "Faili liwe chini ya MB 5.";

export type MemberFileReading =
  | ({ ok: true; fileName: string } & MemberSheetReading)
  | { ok: false; error: string };

const loadSpreadsheet = () => import("./spreadsheet");

/**
 * Starts loading the spreadsheet library (large, and loaded only for the import) while the user is
 * still choosing a file; a failure here is met again, and reported, when a workbook is read.
 */
export function prepareWorkbookReading(): void {
  loadSpreadsheet().catch(() => undefined);
}

async function readWorkbookSheets(file: Blob): Promise<SheetData[]> {
  const { readSheets } = await loadSpreadsheet();
  const bytes = new Uint8Array(await file.arrayBuffer());
  return readSheets(bytes, { maxRows: HEADING_SCAN_ROWS + MAX_IMPORT_ROWS });
}

/** The clock gives the fallback member numbers and joining dates. */
export async function readMemberFile(file: File, clock: ImportClock): Promise<MemberFileReading> {
  if (file.size > MAX_IMPORT_FILE_BYTES) return { ok: false, error: FILE_TOO_LARGE_TEXT };
  try {
    const sheets = /\.csv$/i.test(file.name) ? [csvToSheet(await file.text())] : await readWorkbookSheets(file);
    return { ok: true, fileName: file.name, ...readMembersFromSheets(sheets, clock) };
  } catch (error) {
    // Our own failures carry a Swahili text; library and parser internals do not.
    return { ok: false, error: error instanceof ImportReadError ? error.message : UNREADABLE_FILE_TEXT };
  }
}
