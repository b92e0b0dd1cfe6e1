import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { Pager } from "./Pager";
import { choosePage, pageBounds, pageOfIndex, type PageChoice } from "./paging";
import type { RecordColumn } from "./recordTypes";
import "./blocks.css";

interface RecordTableProps<Row> {
  columns: RecordColumn<Row>[];
  /** Every row of the list, already filtered; only one page of them becomes table rows. */
  rows: readonly Row[];
  rowKey: (row: Row) => string;
  onOpen: (row: Row) => void;
  label: string;
  /** The filter the rows were chosen by; when it changes the table goes back to the first page. */
  filterKey?: string;
  /** A row to bring into view (the one whose dialog is open): the table turns to its page. */
  revealKey?: string | null;
}

function cellClass(column: RecordColumn<unknown>): string | undefined {
  const names = [column.numeric ? "numeric" : "", column.strong ? "cell-strong" : ""].filter(Boolean);
  return names.length > 0 ? names.join(" ") : undefined;
}

/**
 * A full-width table whose every row can be focused and opened with a click, Enter or Space. Long
 * lists are paged; a list that changes under the same filter (a refresh) keeps its page.
 */
export function RecordTable<Row>({ columns, rows, rowKey, onOpen, label, filterKey = "", revealKey = null }: RecordTableProps<Row>) {
  const [choice, setChoice] = useState<PageChoice>({ page: 1, filter: filterKey });
  const frame = useRef<HTMLDivElement>(null);
  const bounds = pageBounds(choosePage(choice, filterKey), rows.length);
  const pageRows = useMemo(() => rows.slice(bounds.start, bounds.end), [rows, bounds.start, bounds.end]);

  // The list is searched for the revealed row only when that row or the rows change; rowKey is
  // usually a fresh inline function on every render, so it is read through a ref.
  const keyOf = useRef(rowKey);
  keyOf.current = rowKey;
  const revealIndex = useMemo(
    () => (revealKey === null ? -1 : rows.findIndex((row) => keyOf.current(row) === revealKey)),
    [rows, revealKey],
  );
  useEffect(() => {
    if (revealIndex >= 0) setChoice({ page: pageOfIndex(revealIndex), filter: filterKey });
  }, [revealIndex, filterKey]);

  const turnTo = (page: number) => {
    setChoice({ page, filter: filterKey });
    // The pager sits below the rows: a new page is read from its top.
    const top = frame.current;
    if (top && top.getBoundingClientRect().top < 0) top.scrollIntoView?.({ block: "start" });
  };
  const openWithKey = (event: KeyboardEvent<HTMLTableRowElement>, row: Row) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      onOpen(row);
    }
  };
  return (
    <>
      <div className="record-table-scroll" ref={frame}>
        <table className="table record-table" aria-label={label}>
          <thead>
            <tr>
              {columns.map((column) => (
                <th key={column.heading} scope="col" className={column.numeric ? "numeric" : undefined}>
                  {column.heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {pageRows.map((row) => (
              <tr
                key={rowKey(row)}
                className="record-row"
                tabIndex={0}
                aria-haspopup="dialog"
                onClick={() => onOpen(row)}
                onKeyDown={(event) => openWithKey(event, row)}
              >
                {columns.map((column) => (
                  <td key={column.heading} className={cellClass(column as RecordColumn<unknown>)}>
                    {column.cell(row)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {bounds.pageCount > 1 && <Pager bounds={bounds} total={rows.length} label={label} onPage={turnTo} />}
    </>
  );
}
