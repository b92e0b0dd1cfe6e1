import { RecordDetailDialog } from "./RecordDetailDialog";
import { RecordTable } from "./RecordTable";
import type { RecordColumn, RecordDetail } from "./recordTypes";
import { useOpenRecord } from "./useOpenRecord";
import "./blocks.css";

export interface RecordListPanelProps<Row> {
  title: string;
  subtitle: string;
  columns: RecordColumn<Row>[];
  rows: Row[];
  rowKey: (row: Row) => string;
  /** The detail dialog of a row. */
  describe: (row: Row) => RecordDetail;
}

/** A titled panel with a table of records; a row opens its detail dialog. */
export function RecordListPanel<Row>({ title, subtitle, columns, rows, rowKey, describe }: RecordListPanelProps<Row>) {
  const { openRow, open, close } = useOpenRecord(rows, rowKey);
  return (
    <section className="record-panel panel">
      <header className="record-panel-header">
        <div>
          <h2 className="record-panel-title">{title}</h2>
          <p className="record-panel-subtitle">{subtitle}</p>
        </div>
        <span className="record-panel-hint">Bonyeza mstari kuona taarifa zote</span>
      </header>
      <RecordTable columns={columns} rows={rows} rowKey={rowKey} onOpen={open} label={title} />
      {openRow !== undefined && <RecordDetailDialog {...describe(openRow)} onClose={close} />}
    </section>
  );
}
