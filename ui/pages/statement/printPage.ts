// The printed page of a statement or a meeting's paper: A4 with the group's name, the date printed and
// the page number in the bottom margin. Margin boxes are drawn by Chromium; engines without them (WebKit) print the page
// without these lines and rely on the heading each statement and each page's table header carries.
import type { DocumentHeading } from "./StatementDocument";

/** A CSS string literal of any text. */
export function cssString(text: string): string {
  return `"${text.replace(/[\\"]/g, "\\$&").replace(/[\n\r\f]/g, " ")}"`;
}

/** A page turned on its side fits a wide table: the share-out sheet's signature column. */
export type PageOrientation = "portrait" | "landscape";

export function pageRule(
  { groupName, printedOn }: Pick<DocumentHeading, "groupName" | "printedOn">,
  orientation: PageOrientation = "portrait",
): string {
  const margin = "font-family: sans-serif; font-size: 8pt; color: #667085;";
  return `@page {
  size: A4${orientation === "landscape" ? " landscape" : ""};
  margin: 14mm 12mm 16mm;
  @bottom-left { content: ${cssString(`${groupName} · Imechapishwa ${printedOn}`)}; ${margin} }
  @bottom-right { content: "Ukurasa " counter(page) " kati ya " counter(pages); ${margin} }
}`;
}
