import { EmptyState, type EmptyStateProps } from "./EmptyState";
import { RecordListPanel, type RecordListPanelProps } from "./RecordListPanel";

interface RecordListOrEmptyProps<Row> extends RecordListPanelProps<Row> {
  /** What stands in for the panel while there are no rows. */
  empty: EmptyStateProps;
}

/** The record list of a page, or its empty state when there is nothing to list yet. */
export function RecordListOrEmpty<Row>({ empty, ...panel }: RecordListOrEmptyProps<Row>) {
  return panel.rows.length > 0 ? <RecordListPanel {...panel} /> : <EmptyState {...empty} />;
}
