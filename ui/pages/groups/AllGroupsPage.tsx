// "Vikundi vyote": every group on this computer in one table of the performance report's main figures
// and the stage of its cycle, sortable by any column, and the whole report saved as one workbook with
// a row per group. Reading the groups neither changes the open group nor writes to any of them.
import { ArrowDown, ArrowUp, ArrowUpDown, FileSpreadsheet, Loader2 } from "lucide-react";
import { useMemo, useState } from "react";
import { errorMessage } from "../../foundation/bridge";
import { todayIso } from "../../model/format";
import { sortOverviews, type GroupOverview, type OverviewSortKey, type SortDirection } from "../../model/groupOverview";
import { performanceValueText } from "../reports/performanceFigures";
import { ReportDateChoice } from "../reports/ReportDateChoice";
import { downloadPerformanceWorkbook } from "../reports/performanceWorkbook";
import { readingText, useAllGroups } from "./useAllGroups";
import "./allGroups.css";

const SHEET_NAME = "Vikundi vyote";

interface Column {
  key: OverviewSortKey;
  label: string;
  numeric: boolean;
}

const COLUMNS: Column[] = [
  { key: "group_name", label: "Kikundi", numeric: false },
  { key: "stage", label: "Hatua ya mzunguko", numeric: false },
  { key: "members_now", label: "Wanachama", numeric: true },
  { key: "savings_value_this_cycle", label: "Akiba ya mzunguko", numeric: true },
  { key: "loans_outstanding_value", label: "Mikopo inayodaiwa", numeric: true },
  { key: "portfolio_at_risk", label: "Mikopo iliyochelewa (PAR)", numeric: true },
  { key: "loan_fund_cash", label: "Mfuko wa mikopo", numeric: true },
  { key: "social_fund_cash", label: "Mfuko wa Jamii", numeric: true },
  { key: "attendance_rate", label: "Mahudhurio", numeric: true },
];

/** A group read, with the key of its table row. */
type ReadLine = GroupOverview & { id: string };

function cellText(line: ReadLine, key: OverviewSortKey): string {
  return key === "stage" ? line.stage : performanceValueText(key, line.row[key]);
}

function SortHeader({ column, sort, onSort }: { column: Column; sort: { key: OverviewSortKey; direction: SortDirection }; onSort: (key: OverviewSortKey) => void }) {
  const active = sort.key === column.key;
  const Icon = !active ? ArrowUpDown : sort.direction === "ascending" ? ArrowUp : ArrowDown;
  return (
    <th scope="col" className={column.numeric ? "numeric" : undefined} aria-sort={active ? sort.direction : "none"}>
      <button type="button" className="sort-button" onClick={() => onSort(column.key)}>
        {column.label}
        <Icon size={14} aria-hidden="true" />
      </button>
    </th>
  );
}

export function AllGroupsPage() {
  const [today] = useState(todayIso);
  const [reportDate, setReportDate] = useState(today);
  const reading = useAllGroups(reportDate);
  const [sort, setSort] = useState<{ key: OverviewSortKey; direction: SortDirection }>({ key: "group_name", direction: "ascending" });
  const [saving, setSaving] = useState(false);
  const [saveFailure, setSaveFailure] = useState("");

  const sorted = useMemo(
    () => {
      const read = reading.lines.flatMap((line): ReadLine[] => (line.overview ? [{ ...line.overview, id: line.id }] : []));
      return sortOverviews(read, sort.key, sort.direction);
    },
    [reading.lines, sort],
  );
  const unread = reading.lines.filter((line) => line.overview === null);
  const onSort = (key: OverviewSortKey) =>
    setSort((before) => ({ key, direction: before.key === key && before.direction === "ascending" ? "descending" : "ascending" }));

  async function saveWorkbook() {
    setSaving(true);
    setSaveFailure("");
    try {
      await downloadPerformanceWorkbook(`vikundi-vyote-${reportDate}.xlsx`, SHEET_NAME, sorted.map((line) => line.row));
    } catch (error) {
      setSaveFailure(errorMessage(error));
    } finally {
      setSaving(false);
    }
  }

  return (
    <section className="panel page-section all-groups" aria-labelledby="all-groups-title">
      <header className="all-groups-head">
        <div>
          <h2 id="all-groups-title">Takwimu za vikundi</h2>
          <p className="all-groups-note">Kusoma vikundi hakubadilishi kikundi kilichofunguliwa wala kuandika chochote.</p>
        </div>
        <button type="button" className="button button-dark" disabled={!reading.done || saving || sorted.length === 0} onClick={saveWorkbook}>
          {saving ? <Loader2 className="spin" size={16} aria-hidden="true" /> : <FileSpreadsheet size={16} aria-hidden="true" />}
          Pakua Excel ya vikundi vyote
        </button>
      </header>
      <ReportDateChoice today={today} reportDate={reportDate} onChange={setReportDate} />
      {!reading.done ? (
        <p className="all-groups-progress" role="status">
          <Loader2 className="spin" size={18} aria-hidden="true" />
          {reading.total === null ? "Inatafuta vikundi…" : readingText(reading.lines.length, reading.total)}
        </p>
      ) : null}
      {reading.failure ? <p className="field-error" role="alert">{reading.failure}</p> : null}
      {saveFailure ? <p className="field-error" role="alert">{saveFailure}</p> : null}
      <div className="record-table-scroll">
        <table className="table record-table all-groups-table">
          <caption className="visually-hidden">Vikundi vyote kwenye kompyuta hii</caption>
          <thead>
            <tr>
              {COLUMNS.map((column) => (
                <SortHeader key={column.key} column={column} sort={sort} onSort={onSort} />
              ))}
            </tr>
          </thead>
          <tbody>
            {sorted.map((line) => (
              <tr key={line.id}>
                {COLUMNS.map((column) => (
                  <td key={column.key} className={column.numeric ? "numeric" : column.key === "group_name" ? "cell-strong" : undefined}>
                    {cellText(line, column.key)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {unread.length > 0 ? (
        <ul className="all-groups-unread" aria-label="Vikundi visivyosomeka">
          {unread.map((line) => (
            <li key={line.id}>
              <strong>{line.name}</strong>: {line.failure}
            </li>
          ))}
        </ul>
      ) : null}
    </section>
  );
}
