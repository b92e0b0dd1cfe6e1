// Member statements as spreadsheet rows: one row per line, with the running figures.
import type { MemberStatement, StatementFigures } from "../../model/statement";
import type { CsvCell } from "../reports/csv";

const HEADINGS = [
  "Namba",
  "Mwanachama",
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

/** The heading row, then each statement's opening, lines and closing figures. */
export function statementCsvRows(statements: readonly MemberStatement[]): CsvCell[][] {
  const rows: CsvCell[][] = [HEADINGS];
  for (const { member, opening, lines, closing } of statements) {
    const who = [member.number, member.name];
    if (opening) rows.push([...who, "", "Salio kutoka mizunguko mingine", "", "", ...figures(opening), ""]);
    for (const line of lines) {
      const state = line.counted ? COUNTED : line.note;
      rows.push([...who, line.date, line.description, line.reference, line.amount, ...figures(line), state]);
    }
    rows.push([...who, "", "Jumla mwishoni", "", "", ...figures(closing), ""]);
  }
  return rows;
}

/** "taarifa-M-001-2026-03-01.csv"; the whole register's file names no member. */
export function statementFileName(statements: readonly MemberStatement[], today: string): string {
  const single = statements.length === 1 ? statements[0].member : null;
  const tag = single ? (single.number || single.name).replace(/[^\p{L}\p{N}_-]+/gu, "-").replace(/^-+|-+$/g, "") : "";
  return single && tag ? `taarifa-${tag}-${today}.csv` : `taarifa-za-wanachama-${today}.csv`;
}
