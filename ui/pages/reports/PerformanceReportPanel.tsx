// "Ripoti ya utendaji": the open group's performance row on a chosen end date, each figure with what it
// measures, saved as CSV or as an Excel workbook.
import { Download, FileSpreadsheet, Loader2 } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { errorMessage } from "../../foundation/bridge";
import { PERFORMANCE_COLUMNS, performanceRow } from "../../model/performanceReport";
import type { SnapshotRecords } from "../../model/snapshotChanges";
import type { LedgerView } from "../../model/types";
import { toCsv } from "./csv";
import { downloadCsv } from "./downloadCsv";
import { downloadPerformanceWorkbook } from "./performanceWorkbook";
import { ReportDateChoice } from "./ReportDateChoice";
import {
  PERFORMANCE_FIGURES,
  performanceCsvRows,
  performanceFileName,
  performanceValueText,
} from "./performanceFigures";

const SHEET_NAME = "Ripoti ya utendaji";
const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

interface PerformanceReportPanelProps {
  /** Changes after every write, so the figures are read again. */
  data: LedgerView;
  /** The whole workspace's records: the report reads every cycle. */
  readRecords: () => Promise<SnapshotRecords>;
  today: string;
}

function useWorkspaceRecords(data: LedgerView, readRecords: () => Promise<SnapshotRecords>) {
  const [records, setRecords] = useState<SnapshotRecords | null>(null);
  const [errorText, setErrorText] = useState("");
  useEffect(() => {
    let current = true;
    setErrorText("");
    readRecords().then(
      (read) => current && setRecords(read),
      (error: unknown) => current && setErrorText(errorMessage(error)),
    );
    return () => {
      current = false;
    };
  }, [data, readRecords]);
  return { records, errorText };
}

export function PerformanceReportPanel({ data, readRecords, today }: PerformanceReportPanelProps) {
  const [reportDate, setReportDate] = useState(today);
  const [savingWorkbook, setSavingWorkbook] = useState(false);
  const [saveError, setSaveError] = useState("");
  const { records, errorText } = useWorkspaceRecords(data, readRecords);
  const row = useMemo(() => (records && ISO_DATE.test(reportDate) ? performanceRow(records, reportDate) : null), [records, reportDate]);

  const saveCsv = () => row && downloadCsv(performanceFileName(reportDate, "csv"), toCsv(performanceCsvRows([row])));
  const saveWorkbook = async () => {
    if (!row) return;
    setSavingWorkbook(true);
    setSaveError("");
    try {
      await downloadPerformanceWorkbook(performanceFileName(reportDate, "xlsx"), SHEET_NAME, [row]);
    } catch (error) {
      setSaveError(errorMessage(error));
    } finally {
      setSavingWorkbook(false);
    }
  };

  return (
    <section className="panel page-section performance-report" aria-labelledby="performance-title">
      <header className="section-header performance-header">
        <div>
          <h2 className="section-title" id="performance-title">
            Ripoti ya utendaji
          </h2>
          <p className="section-subtitle">Vipimo vya kawaida vya vikundi vya akiba, kwa tarehe uliyochagua. Kumbukumbu za baada yake haziingii.</p>
        </div>
        <div className="performance-actions">
          <button type="button" className="button button-light" onClick={saveCsv} disabled={!row}>
            <Download size={16} aria-hidden="true" />
            Pakua CSV
          </button>
          <button type="button" className="button button-light" onClick={saveWorkbook} disabled={!row || savingWorkbook} aria-busy={savingWorkbook}>
            {savingWorkbook ? <Loader2 size={16} className="spin" aria-hidden="true" /> : <FileSpreadsheet size={16} aria-hidden="true" />}
            Pakua Excel
          </button>
        </div>
      </header>
      <ReportDateChoice today={today} reportDate={reportDate} onChange={setReportDate} />
      {errorText || saveError ? (
        <p className="form-error" role="alert">
          {errorText || saveError}
        </p>
      ) : null}
      {row ? (
        <dl className="performance-grid">
          {PERFORMANCE_COLUMNS.map((column) => (
            <div key={column} className="performance-figure" data-column={column}>
              <dt>
                {PERFORMANCE_FIGURES[column].label} <code>{column}</code>
              </dt>
              <dd className={row[column] === null ? "performance-value muted" : "performance-value"}>{performanceValueText(column, row[column])}</dd>
              <dd className="performance-explanation">{PERFORMANCE_FIGURES[column].explanation}</dd>
            </div>
          ))}
        </dl>
      ) : errorText ? null : (
        <p className="performance-loading muted" role="status">
          <Loader2 size={16} className="spin" aria-hidden="true" /> Inasoma kumbukumbu za kikundi…
        </p>
      )}
    </section>
  );
}
