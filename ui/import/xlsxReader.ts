// Reads the sheets of an .xlsx workbook: each sheet's name, in workbook order, with its rows
// as lists of cell values. Loaded on demand (its own script chunk) when a workbook is chosen.
import { ImportReadError, UNREADABLE_FILE_TEXT, type CellValue, type SheetData } from "./memberSheet";
import { BoundedZip } from "./zipArchive";

export interface XlsxReadOptions {
  /** Rows past this count are not read, only counted when they hold a value. */
  maxRows: number;
}

const WORKBOOK_PATH = "xl/workbook.xml";
const WORKBOOK_RELS_PATH = "xl/_rels/workbook.xml.rels";
const SHARED_STRINGS_PATH = "xl/sharedStrings.xml";
/** Column XFD, the last one a spreadsheet can have. */
const LAST_COLUMN_INDEX = 16383;

function unreadable(): never {
  throw new ImportReadError(UNREADABLE_FILE_TEXT);
}

async function parseXml(zip: BoundedZip, path: string): Promise<Document | null> {
  const bytes = await zip.read(path);
  if (!bytes) return null;
  const document = new DOMParser().parseFromString(new TextDecoder().decode(bytes), "application/xml");
  if (document.getElementsByTagName("parsererror").length > 0) unreadable();
  return document;
}

function elements(parent: Document | Element, localName: string): Element[] {
  return Array.from(parent.getElementsByTagNameNS("*", localName));
}

function childElements(parent: Element, localName: string): Element[] {
  return Array.from(parent.children).filter((child) => child.localName === localName);
}

/** Text of a string item: its own text and rich-text runs, without phonetic guides. */
function stringItemText(item: Element): string {
  return elements(item, "t")
    .filter((text) => text.parentElement?.localName !== "rPh")
    .map((text) => text.textContent ?? "")
    .join("");
}

async function sharedStrings(zip: BoundedZip): Promise<string[]> {
  const document = await parseXml(zip, SHARED_STRINGS_PATH);
  return document ? elements(document, "si").map(stringItemText) : [];
}

/** "xl/" relative targets and package-absolute ones ("/xl/...") both occur. */
function resolveTarget(target: string): string {
  const parts = (target.startsWith("/") ? target.slice(1) : `xl/${target}`).split("/");
  const resolved: string[] = [];
  for (const part of parts) {
    if (part === "..") resolved.pop();
    else if (part !== "." && part !== "") resolved.push(part);
  }
  return resolved.join("/");
}

async function relationshipTargets(zip: BoundedZip): Promise<Map<string, string>> {
  const document = await parseXml(zip, WORKBOOK_RELS_PATH);
  const targets = new Map<string, string>();
  for (const relation of document ? elements(document, "Relationship") : []) {
    targets.set(relation.getAttribute("Id") ?? "", resolveTarget(relation.getAttribute("Target") ?? ""));
  }
  return targets;
}

function relationshipId(sheet: Element): string {
  const attribute = Array.from(sheet.attributes).find((item) => item.localName === "id" && item.prefix);
  return attribute?.value ?? "";
}

function columnIndex(reference: string): number {
  const letters = /^[A-Z]+/i.exec(reference)?.[0].toUpperCase() ?? "";
  let index = 0;
  for (const letter of letters) index = index * 26 + (letter.charCodeAt(0) - 64);
  return index - 1;
}

function rowNumber(reference: string | null): number | null {
  const digits = reference ? /\d+$/.exec(reference)?.[0] : undefined;
  return digits ? Number(digits) : null;
}

function cellValue(cell: Element, strings: readonly string[]): CellValue {
  const type = cell.getAttribute("t") ?? "n";
  const raw = childElements(cell, "v")[0]?.textContent ?? null;
  switch (type) {
    case "s":
      return strings[Number(raw)] ?? null;
    case "inlineStr": {
      const inline = childElements(cell, "is")[0];
      return inline ? stringItemText(inline) : null;
    }
    case "str":
      return raw;
    case "b":
      return raw === null ? null : raw === "1";
    case "d": {
      const date = raw === null ? null : new Date(raw);
      return date && !Number.isNaN(date.getTime()) ? date : null;
    }
    case "e":
      return null;
    default: {
      const number = raw === null || raw.trim() === "" ? Number.NaN : Number(raw);
      return Number.isFinite(number) ? number : null;
    }
  }
}

function readRow(row: Element, strings: readonly string[]): CellValue[] {
  const values: CellValue[] = [];
  let next = 0;
  for (const cell of childElements(row, "c")) {
    const reference = cell.getAttribute("r");
    const index = reference ? columnIndex(reference) : next;
    if (index < 0 || index > LAST_COLUMN_INDEX) continue;
    values[index] = cellValue(cell, strings);
    next = index + 1;
  }
  return Array.from(values, (value) => value ?? null);
}

/** A row past the limit is only looked at for a value in any cell, so the import can say it left it out. */
function rowHasValue(row: Element): boolean {
  return childElements(row, "c").some((cell) =>
    [...childElements(cell, "v"), ...childElements(cell, "is")].some((value) => (value.textContent ?? "").trim() !== ""),
  );
}

function readSheetRows(document: Document, strings: readonly string[], maxRows: number): Omit<SheetData, "name"> {
  const rows: CellValue[][] = [];
  let filledRowsNotRead = 0;
  let next = 1;
  for (const row of elements(document, "row")) {
    const number = rowNumber(row.getAttribute("r")) ?? next;
    next = number + 1;
    if (number > maxRows) filledRowsNotRead += rowHasValue(row) ? 1 : 0;
    else rows[number - 1] = readRow(row, strings);
  }
  return { rows: Array.from(rows, (row) => row ?? []), filledRowsNotRead };
}

export async function readXlsxSheets(bytes: Uint8Array, options: XlsxReadOptions): Promise<SheetData[]> {
  const zip = new BoundedZip(bytes);
  const workbook = (await parseXml(zip, WORKBOOK_PATH)) ?? unreadable();
  const targets = await relationshipTargets(zip);
  const strings = await sharedStrings(zip);
  const sheets: SheetData[] = [];
  for (const sheet of elements(workbook, "sheet")) {
    const path = targets.get(relationshipId(sheet));
    const document = path ? await parseXml(zip, path) : null;
    if (document) sheets.push({ name: sheet.getAttribute("name") ?? "", ...readSheetRows(document, strings, options.maxRows) });
  }
  return sheets;
}
