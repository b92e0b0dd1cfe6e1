// Member statements as spreadsheet rows: one row per line, with its cycle and the running figures.
import { CARRIED_TEXT, CLOSING_TEXT, type MemberStatement, type StatementFigures } from "../../model/statement";
import type { CsvCell } from "../reports/csv";

const HEADINGS = [
  "Namba",
  "Mwanachama",
  "Mzunguko",
  "Tarehe",
  "Maelezo",
  "Kumbukumbu",
  "Kiasi",
  "Hisa na akiba",
  "Salio la mkopo",
  "Faini zinazodaiwa",
  "Hali",
];

const COUNTED = "Imehesabiwa";

function figures(of: StatementFigures): CsvCell[] {
  return [of.sharesAndSavings, of.loanBalance, of.finesOwed];
}

/** The heading row, then for each statement the opening and lines of every cycle, and the closing figures. */
export function statementCsvRows(statements: readonly MemberStatement[]): CsvCell[][] {
  const rows: CsvCell[][] = [HEADINGS];
  for (const { member, sections, closing } of statements) {
    const who = [member.number, member.name];
    for (const { cycle, opening, lines } of sections) {
      const cycleName = cycle?.name ?? "";
      if (opening) rows.push([...who, cycleName, "", CARRIED_TEXT, "", "", ...figures(opening), ""]);
      for (const line of lines) {
        const state = line.counted ? COUNTED : line.note;
        rows.push([...who, cycleName, line.date, line.description, line.reference, line.amount, ...figures(line), state]);
      }
    }
    const lastCycle = sections.at(-1)?.cycle?.name ?? "";
    rows.push([...who, lastCycle, "", CLOSING_TEXT, "", "", ...figures(closing), ""]);
  }
  return rows;
}

/** "taarifa-M-001-2026-03-01.csv"; the whole register's file names no member. */
export function statementFileName(statements: readonly MemberStatement[], today: string): string {
  const single = statements.length === 1 ? statements[0].member : null;
  const tag = single ? (single.number || single.name).replace(/[^\p{L}\p{N}_-]+/gu, "-").replace(/^-+|-+$/g, "") : "";
  return single && tag ? `taarifa-${tag}-${today}.csv` : `taarifa-za-wanachama-${today}.csv`;
}
