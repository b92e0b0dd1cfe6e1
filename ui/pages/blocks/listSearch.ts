// The text a list's search looks through is the text its cells show, so a row is found by any
// figure, date, name or status the user can read in it, without each page naming its fields.
import { isValidElement, type ReactNode } from "react";
import { statusLabel } from "../../model/format";
import type { RecordColumn } from "./recordTypes";
import { RecordStatusBadge } from "../../foundation/StatusBadge";

/** The readable text of a cell: plain texts and numbers, inside elements too; a status badge reads its label. */
export function cellText(node: ReactNode): string {
  if (node === null || node === undefined || typeof node === "boolean") return "";
  if (typeof node === "string") return node;
  if (typeof node === "number" || typeof node === "bigint") return String(node);
  if (Array.isArray(node)) return node.map(cellText).filter(Boolean).join(" ");
  if (isValidElement<{ children?: ReactNode; status?: string }>(node)) {
    if (node.type === RecordStatusBadge && typeof node.props.status === "string") return statusLabel(node.props.status);
    return cellText(node.props.children);
  }
  return "";
}

/** One lower-cased search text per row: its cells' texts joined by blanks, as the table shows them. */
export function rowSearchTexts<Row>(rows: readonly Row[], columns: readonly RecordColumn<Row>[]): string[] {
  return rows.map((row) =>
    columns
      .map((column) => (column.searchText ? column.searchText(row) : cellText(column.cell(row))))
      .join(" ")
      .toLowerCase(),
  );
}
