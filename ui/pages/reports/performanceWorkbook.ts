// The performance report saved as an Excel workbook, one row per group; the spreadsheet library
// loads only when a workbook is saved.
import { PERFORMANCE_COLUMNS, type PerformanceRow } from "../../model/performanceReport";
import { downloadFile, XLSX_MEDIA_TYPE } from "./downloadCsv";
import { performanceCells } from "./performanceFigures";

export async function downloadPerformanceWorkbook(fileName: string, sheetName: string, rows: readonly PerformanceRow[]): Promise<void> {
  const { writeWorkbook } = await import("../../import/spreadsheet");
  const bytes = await writeWorkbook(sheetName, PERFORMANCE_COLUMNS, performanceCells(rows));
  downloadFile(fileName, bytes as BlobPart, XLSX_MEDIA_TYPE);
}
