import type { ReactNode } from "react";

/** One column of a record table: its heading and how a row fills the cell. */
export interface RecordColumn<Row> {
  heading: string;
  cell: (row: Row) => ReactNode;
  /** Right-aligned figures. */
  numeric?: boolean;
  /** Bold cell (references, balances). */
  strong?: boolean;
}

/** A labelled value of the record detail dialog; an empty value shows "—". */
export interface DetailField {
  label: string;
  value: ReactNode;
}

/** A button of the record detail dialog. `run` answers whether the dialog may close. */
export interface RecordAction {
  label: string;
  run: () => Promise<boolean>;
}

/** Everything the record detail dialog shows for one record. */
export interface RecordDetail {
  title: string;
  subtitle?: string;
  fields: DetailField[];
  actions?: RecordAction[];
}
