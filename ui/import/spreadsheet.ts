// The one door to the spreadsheet library: reading the sheets of an .xlsx workbook and writing a
// workbook of one sheet. The library is large, so callers load this module with import() when a
// workbook is actually read or written, never at start-up.
import ExcelJS from "exceljs";
import { ImportReadError, UNREADABLE_FILE_TEXT, type CellValue, type SheetData } from "./memberSheet";
import { checkUnpackedSize } from "./unpackedSize";

export interface SheetReadOptions {
  /** Rows past this count are not returned, only counted when they hold a value. */
  maxRows: number;
}

export type WorkbookCell = string | number | null;

/** What a cell shows: a formula's last result, rich text joined, an error as nothing. */
function plainValue(value: ExcelJS.CellValue): CellValue {
  if (value === null || value === undefined) return null;
  if (typeof value === "string" || typeof value === "number" || typeof value === "boolean" || value instanceof Date) return value;
  if ("richText" in value) return value.richText.map((run) => run.text).join("");
  if ("formula" in value || "sharedFormula" in value) return plainValue((value.result ?? null) as ExcelJS.CellValue);
  if ("text" in value && typeof value.text === "string") return value.text;
  return null;
}

function rowValues(row: ExcelJS.Row): CellValue[] {
  const values: CellValue[] = [];
  row.eachCell({ includeEmpty: false }, (cell, column) => {
    values[column - 1] = plainValue(cell.value);
  });
  return Array.from(values, (value) => value ?? null);
}

const hasValue = (values: readonly CellValue[]) => values.some((value) => value !== null && String(value).trim() !== "");

function sheetData(sheet: ExcelJS.Worksheet, maxRows: number): SheetData {
  const rows: CellValue[][] = [];
  let filledRowsNotRead = 0;
  sheet.eachRow({ includeEmpty: false }, (row, number) => {
    const values = rowValues(row);
    if (number <= maxRows) rows[number - 1] = values;
    else if (hasValue(values)) filledRowsNotRead += 1;
  });
  return { name: sheet.name, rows: Array.from(rows, (row) => row ?? []), filledRowsNotRead };
}

/** Each sheet's name, in workbook order, with its rows as lists of cell values. */
export async function readSheets(bytes: Uint8Array, options: SheetReadOptions): Promise<SheetData[]> {
  await checkUnpackedSize(bytes);
  const workbook = new ExcelJS.Workbook();
  try {
    await workbook.xlsx.load(bytes.slice().buffer);
  } catch {
    throw new ImportReadError(UNREADABLE_FILE_TEXT);
  }
  return workbook.worksheets.map((sheet) => sheetData(sheet, options.maxRows));
}

/** An .xlsx file of one sheet: the column names in bold on the first row, then the rows; null leaves a cell empty. */
export async function writeWorkbook(sheetName: string, columns: readonly string[], rows: readonly (readonly WorkbookCell[])[]): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet(sheetName);
  sheet.addRow([...columns]).font = { bold: true };
  for (const row of rows) sheet.addRow([...row]);
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}
