// Offers a CSV text as a file download from the web view.
const CSV_MEDIA_TYPE = "text/csv;charset=utf-8";
// The web view may still be reading the object URL after the click returns.
const URL_LIFETIME_MS = 60_000;

export function downloadCsv(fileName: string, csvText: string): void {
  const url = URL.createObjectURL(new Blob([csvText], { type: CSV_MEDIA_TYPE }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), URL_LIFETIME_MS);
}
