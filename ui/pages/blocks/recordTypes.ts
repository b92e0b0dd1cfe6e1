import type { ReactNode } from "react";

/** One column of a record table: its heading and how a row fills the cell. */
export interface RecordColumn<Row> {
  heading: string;
  cell: (row: Row) => ReactNode;
  /** Right-aligned figures. */
  numeric?: boolean;
  /** Bold cell (references, balances). */
  strong?: boolean;
  /** What the list's search reads in this cell, for a cell whose text its elements do not show directly. */
  searchText?: (row: Row) => string;
}

/** A labelled value of the record detail dialog; an empty value shows "—". */
export interface DetailField {
  label: string;
  value: ReactNode;
}

/** What an action asks before it runs: always a reason ("Sababu"), for some an amount too. */
export interface ActionQuestions {
  /** The button that runs the action once answered. */
  confirmLabel: string;
  /** One sentence on what the action will do. */
  explanation: string;
  /** An amount from 1 to `max` shillings, starting at `max`. */
  amount?: { label: string; max: number };
  /** A confirm button in the danger tone (reversals). */
  danger?: boolean;
}

export interface ActionAnswers {
  reason: string;
  amount: number;
}

/**
 * A button of the record detail dialog. `run` answers whether the dialog may close (true), stays
 * open (false), or stays open showing a text (a refusal or the host's failure).
 */
export interface RecordAction {
  label: string;
  run: (answers: ActionAnswers) => Promise<boolean | string>;
  /** Asked inside the dialog before `run`. */
  asks?: ActionQuestions;
  /** Why the action cannot run yet; pressing the button shows it instead of going on. */
  blockedBy?: string | null;
  /** The action writes nothing (it shows or prints the record): an earlier cycle's view offers it too. */
  writesNothing?: boolean;
}

/** Everything the record detail dialog shows for one record. */
export interface RecordDetail {
  title: string;
  subtitle?: string;
  fields: DetailField[];
  actions?: RecordAction[];
}
