import { useDeferredValue, useEffect, useMemo, useState } from "react";
import { formatCount } from "../../model/format";
import { rowSearchTexts } from "./listSearch";
import { filterRows, PAGE_SIZE } from "./paging";
import { RecordDetailDialog } from "./RecordDetailDialog";
import { RecordTable } from "./RecordTable";
import { SearchBox } from "./SearchBox";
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
  /** The page's own filter of `rows`, if it has one: when it changes the list goes back to its first page. */
  filterKey?: string;
}

const NO_TEXTS: readonly string[] = [];

/**
 * A titled panel with a table of records; a row opens its detail dialog. A list longer than one
 * page gets a search box that looks through all its rows, not only the page in view.
 */
export function RecordListPanel<Row>({ title, subtitle, columns, rows, rowKey, describe, filterKey = "" }: RecordListPanelProps<Row>) {
  const { openRow, open, close } = useOpenRecord(rows, rowKey);
  const [query, setQuery] = useState("");
  // Typing stays quick on a long list: the filtering follows the text a moment later.
  const search = useDeferredValue(query.trim());
  const searchable = rows.length > PAGE_SIZE;
  // The rows' texts are read once per list, on the first search, not on every render.
  const texts = useMemo(() => (searchable && search ? rowSearchTexts(rows, columns) : NO_TEXTS), [searchable, search !== "", rows, columns]);
  const shown = useMemo(() => (texts === NO_TEXTS ? rows : filterRows(rows, texts, search)), [rows, texts, search]);
  const openKey = openRow === undefined ? null : rowKey(openRow);

  // A row opened from elsewhere (the command palette) but hidden by this list's search is shown again.
  useEffect(() => {
    if (openRow !== undefined && shown !== rows && !shown.includes(openRow)) setQuery("");
  }, [openRow, shown, rows]);

  return (
    <section className="record-panel panel">
      <header className="record-panel-header">
        <div>
          <h2 className="record-panel-title">{title}</h2>
          <p className="record-panel-subtitle">{subtitle}</p>
        </div>
        <span className="record-panel-hint">Bonyeza mstari kuona taarifa zote</span>
      </header>
      {searchable && (
        <div className="list-toolbar">
          <SearchBox
            label={`Tafuta kwenye ${title}`}
            placeholder="Tafuta kumbukumbu, jina, tarehe au kiasi…"
            value={query}
            onChange={setQuery}
          />
          {search ? (
            <span className="record-search-count" role="status">
              Zimepatikana rekodi {formatCount(shown.length)}
            </span>
          ) : null}
        </div>
      )}
      <RecordTable
        columns={columns}
        rows={shown}
        rowKey={rowKey}
        onOpen={open}
        label={title}
        filterKey={`${filterKey}\n${search}`}
        revealKey={openKey}
      />
      {searchable && search && shown.length === 0 ? (
        <p className="record-search-empty">Hakuna rekodi inayolingana na “{query.trim()}”.</p>
      ) : null}
      {openRow !== undefined && <RecordDetailDialog {...describe(openRow)} onClose={close} />}
    </section>
  );
}
