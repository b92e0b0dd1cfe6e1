// Offers a file (a CSV text or a workbook's bytes) as a download from the web view.
const CSV_MEDIA_TYPE = "text/csv;charset=utf-8";
export const XLSX_MEDIA_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
// The web view may still be reading the object URL after the click returns.
const URL_LIFETIME_MS = 60_000;

export function downloadFile(fileName: string, content: BlobPart, mediaType: string): void {
  const url = URL.createObjectURL(new Blob([content], { type: mediaType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), URL_LIFETIME_MS);
}

export function downloadCsv(fileName: string, csvText: string): void {
  downloadFile(fileName, csvText, CSV_MEDIA_TYPE);
}
