import type { KeyboardEvent } from "react";
import type { RecordColumn } from "./recordTypes";
import "./blocks.css";

interface RecordTableProps<Row> {
  columns: RecordColumn<Row>[];
  rows: Row[];
  rowKey: (row: Row) => string;
  onOpen: (row: Row) => void;
  label: string;
}

function cellClass(column: RecordColumn<unknown>): string | undefined {
  const names = [column.numeric ? "numeric" : "", column.strong ? "cell-strong" : ""].filter(Boolean);
  return names.length > 0 ? names.join(" ") : undefined;
}

/** A full-width table whose every row can be focused and opened with a click, Enter or Space. */
export function RecordTable<Row>({ columns, rows, rowKey, onOpen, label }: RecordTableProps<Row>) {
  const openWithKey = (event: KeyboardEvent<HTMLTableRowElement>, row: Row) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      onOpen(row);
    }
  };
  return (
    <div className="record-table-scroll">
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
          {rows.map((row) => (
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
  );
}
