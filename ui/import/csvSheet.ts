// Reads a member list saved as CSV into one sheet named "CSV". Quoted line breaks and
// separators other than the comma are not supported: one line is one row.
import type { SheetData } from "./memberSheet";

export function splitCsvLine(line: string): string[] {
  const cells: string[] = [];
  let cell = "";
  let quoted = false;
  for (let index = 0; index < line.length; index += 1) {
    const char = line[index];
    if (char === '"') {
      if (quoted && line[index + 1] === '"') {
        cell += '"';
        index += 1;
      } else {
        quoted = !quoted;
      }
    } else if (char === "," && !quoted) {
      cells.push(cell);
      cell = "";
    } else {
      cell += char;
    }
  }
  cells.push(cell);
  // String trim also removes a byte-order mark, so a file saved with one reads the same.
  return cells.map((value) => value.trim());
}

/** Empty lines inside the file stay as empty rows, so row numbers match the lines a person sees. */
export function csvToSheet(text: string): SheetData {
  const lines = text.split(/\r?\n/);
  while (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  return { name: "CSV", rows: lines.map((line) => (line === "" ? [] : splitCsvLine(line))) };
}
