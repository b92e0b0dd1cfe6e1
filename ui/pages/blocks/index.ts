// Building blocks shared by the dashboard, the review pages and the settings page.
export { MetricCard, MetricGrid } from "./MetricCard";
export { StatusBadge, RecordStatusBadge, type BadgeTone } from "../../foundation/StatusBadge";
export { EmptyState } from "./EmptyState";
export { LabelledValues } from "./LabelledValues";
export { RecordTable } from "./RecordTable";
export { SearchBox } from "./SearchBox";
export { RecordListPanel } from "./RecordListPanel";
export { RecordListOrEmpty } from "./RecordListOrEmpty";
export { RecordDetailDialog } from "./RecordDetailDialog";
export { useOpenRecord } from "./useOpenRecord";
export type { RecordColumn, DetailField, RecordAction, RecordDetail, ActionAnswers, ActionQuestions } from "./recordTypes";
