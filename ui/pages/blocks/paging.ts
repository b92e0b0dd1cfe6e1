// Long lists are shown a page at a time: a table of tens of thousands of rows would make opening a
// page cost as much as the group's whole history. Filtering happens before paging, so a search still
// reaches every row; only the page in view becomes table rows.
import { formatCount } from "../../model/format";

/** Rows on one page of a record table. */
export const PAGE_SIZE = 50;

/** Pages needed for `total` rows; an empty list still has its one (empty) page. */
export function pageCount(total: number, size = PAGE_SIZE): number {
  return Math.max(1, Math.ceil(total / size));
}

/** The page of the row at `index` (0-based), counted from 1. */
export function pageOfIndex(index: number, size = PAGE_SIZE): number {
  return Math.floor(Math.max(0, index) / size) + 1;
}

/** Which rows a page holds. A page beyond the end (the list shrank) becomes the last page. */
export interface PageBounds {
  page: number;
  pageCount: number;
  /** First row's index, inclusive. */
  start: number;
  /** Index after the last row. */
  end: number;
}

export function pageBounds(page: number, total: number, size = PAGE_SIZE): PageBounds {
  const count = pageCount(total, size);
  const shown = Math.min(Math.max(1, Math.floor(page) || 1), count);
  const start = (shown - 1) * size;
  return { page: shown, pageCount: count, start, end: Math.min(total, start + size) };
}

export function pageLabel(bounds: PageBounds): string {
  return `Ukurasa ${formatCount(bounds.page)} kati ya ${formatCount(bounds.pageCount)}`;
}

/** "51–100 kati ya 1,240": which rows the page shows, out of all the list's rows. */
export function rangeLabel(bounds: PageBounds, total: number): string {
  if (total === 0) return "0 kati ya 0";
  return `${formatCount(bounds.start + 1)}–${formatCount(bounds.end)} kati ya ${formatCount(total)}`;
}

/**
 * Where the page stands: the page the user chose, and the filter it was chosen under. A page chosen
 * under another filter no longer means anything, so a changed filter starts again from page 1.
 */
export interface PageChoice {
  page: number;
  filter: string;
}

export function choosePage(choice: PageChoice, filter: string): number {
  return choice.filter === filter ? choice.page : 1;
}

/** The rows whose search text holds the query, case ignored; the same array when the query is empty. */
export function filterRows<Row>(rows: readonly Row[], texts: readonly string[], query: string): readonly Row[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return rows;
  const found: Row[] = [];
  for (let index = 0; index < rows.length; index += 1) {
    if (texts[index].includes(needle)) found.push(rows[index]);
  }
  return found;
}
