import { Download, Loader2 } from "lucide-react";
import { lazy, Suspense } from "react";
import { hostCommands } from "../foundation/hostCommands";
import type { DataPageProps } from "../foundation/pageProps";
import { todayIso } from "../model/format";
import type { SnapshotRecords } from "../model/snapshotChanges";
import type { LedgerView } from "../model/types";
import { toCsv } from "./reports/csv";
import { downloadCsv } from "./reports/downloadCsv";
import { REPORTS, type ReportDefinition } from "./reports/reportCatalog";
import "./pages.css";

function ReportCard({ report, data }: { report: ReportDefinition; data: LedgerView }) {
  const Icon = report.icon;
  const save = () => downloadCsv(report.fileName, toCsv(report.rows(data)));
  return (
    <article className="panel report-card">
      <span className="glyph-tile report-icon" aria-hidden="true">
        <Icon size={20} />
      </span>
      <h2 className="report-title">{report.title}</h2>
      <strong className="report-value">{report.value(data)}</strong>
      <span className="report-detail">{report.detail(data)}</span>
      <span className="report-source">Data ya kikundi chako</span>
      <button type="button" className="button button-light report-button" aria-label={`Pakua ${report.title}`} onClick={save}>
        <Download size={16} aria-hidden="true" />
        Pakua CSV
      </button>
    </article>
  );
}

// The performance report and its rules load when the page is first shown, not at start-up.
const PerformanceReportPanel = lazy(async () => ({ default: (await import("./reports/PerformanceReportPanel")).PerformanceReportPanel }));

// The performance report reads every cycle of the open group, not only the current cycle's part.
const readWholeWorkspace = async (): Promise<SnapshotRecords> => (await hostCommands.snapshot("every")).records;

/** "ripoti": seven ready-made reports, each saved as a CSV file, and the performance report. */
export function ReportsPage({ data }: DataPageProps) {
  return (
    <div className="page-stack">
      <div className="report-grid">
        {REPORTS.map((report) => (
          <ReportCard key={report.fileName} report={report} data={data} />
        ))}
      </div>
      <Suspense
        fallback={
          <p className="panel performance-loading muted" role="status">
            <Loader2 size={16} className="spin" aria-hidden="true" /> Inafungua ripoti ya utendaji…
          </p>
        }
      >
        <PerformanceReportPanel data={data} readRecords={readWholeWorkspace} today={todayIso()} />
      </Suspense>
    </div>
  );
}
