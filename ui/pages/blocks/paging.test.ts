import { createElement } from "react";
import { describe, expect, it } from "vitest";
import { cellText, rowSearchTexts } from "./listSearch";
import { choosePage, filterRows, pageBounds, pageCount, pageLabel, pageOfIndex, PAGE_SIZE, rangeLabel } from "./paging";
import { RecordStatusBadge, StatusBadge } from "../../foundation/StatusBadge";

describe("pageBounds", () => {
  it.each([
    // rows, page asked for, page shown, pages, first index, end index, range text
    [0, 1, 1, 1, 0, 0, "0 kati ya 0"],
    [1, 1, 1, 1, 0, 1, "1–1 kati ya 1"],
    [PAGE_SIZE, 1, 1, 1, 0, PAGE_SIZE, "1–50 kati ya 50"],
    [PAGE_SIZE + 1, 1, 1, 2, 0, PAGE_SIZE, "1–50 kati ya 51"],
    [PAGE_SIZE + 1, 2, 2, 2, PAGE_SIZE, PAGE_SIZE + 1, "51–51 kati ya 51"],
    [2_000, 40, 40, 40, 1_950, 2_000, "1,951–2,000 kati ya 2,000"],
    // A filter left 60 rows while page 7 was shown: the last page that still exists is shown.
    [60, 7, 2, 2, PAGE_SIZE, 60, "51–60 kati ya 60"],
    // Every row filtered away: the one empty page.
    [0, 3, 1, 1, 0, 0, "0 kati ya 0"],
    // Nonsense pages never reach past the ends.
    [120, 0, 1, 3, 0, PAGE_SIZE, "1–50 kati ya 120"],
    [120, -4, 1, 3, 0, PAGE_SIZE, "1–50 kati ya 120"],
  ])("%i rows, page %i shows page %i of %i, rows %i to %i", (rows, asked, page, pages, start, end, range) => {
    const bounds = pageBounds(asked, rows);
    expect(bounds).toEqual({ page, pageCount: pages, start, end });
    expect(rangeLabel(bounds, rows)).toBe(range);
  });

  it("names the page as the pager shows it", () => {
    expect(pageLabel(pageBounds(2, 2_000))).toBe("Ukurasa 2 kati ya 40");
    expect(pageLabel(pageBounds(1, 0))).toBe("Ukurasa 1 kati ya 1");
    expect(pageLabel(pageBounds(1_000, 50_000))).toBe("Ukurasa 1,000 kati ya 1,000");
  });

  it("counts pages and finds the page of a row", () => {
    expect([0, 1, 50, 51, 100, 101].map((rows) => pageCount(rows))).toEqual([1, 1, 1, 2, 2, 3]);
    expect([0, 49, 50, 4_321].map((index) => pageOfIndex(index))).toEqual([1, 1, 2, 87]);
  });
});

describe("choosePage", () => {
  it("keeps the chosen page under the same filter and starts again under another", () => {
    expect(choosePage({ page: 5, filter: "" }, "")).toBe(5);
    expect(choosePage({ page: 5, filter: "" }, "asha")).toBe(1);
    expect(choosePage({ page: 3, filter: "asha" }, "asha")).toBe(3);
    expect(choosePage({ page: 3, filter: "asha" }, "")).toBe(1);
  });
});

describe("filterRows", () => {
  const rows = ["a", "b", "c", "d"];
  const texts = ["hsa-1 asha juma", "hsa-2 baraka", "akb-3 asha said", "jam-4 neema"];

  it("keeps the rows whose text holds the query, case and blanks around it ignored", () => {
    expect(filterRows(rows, texts, "ASHA")).toEqual(["a", "c"]);
    expect(filterRows(rows, texts, "  neema ")).toEqual(["d"]);
    expect(filterRows(rows, texts, "zawadi")).toEqual([]);
  });

  it("hands back the same rows for an empty query, without copying them", () => {
    expect(filterRows(rows, texts, "")).toBe(rows);
    expect(filterRows(rows, texts, "   ")).toBe(rows);
  });
});

describe("search texts of rows", () => {
  it("reads texts and numbers inside elements, and a status badge by its label", () => {
    const node = createElement("span", null, createElement("strong", null, "Asha"), " ", createElement("small", null, 1500));
    expect(cellText(node)).toBe("Asha   1500");
    expect(cellText(createElement(RecordStatusBadge, { status: "reversed" }))).toBe("Imebatilishwa");
    expect(cellText(createElement(StatusBadge, { tone: "success", children: "Hai" }))).toBe("Hai");
    expect(cellText([null, false, undefined, "x"])).toBe("x");
  });

  it("joins the cells of a row, a column's own search text first", () => {
    const texts = rowSearchTexts(
      [{ ref: "HSA-9", amount: 2000, kind: "savings" }],
      [
        { heading: "Kumbukumbu", cell: (row) => row.ref },
        { heading: "Kiasi", cell: (row) => `TZS ${row.amount}` },
        { heading: "Aina", cell: () => createElement("i"), searchText: (row) => (row.kind === "savings" ? "Akiba" : "Hisa") },
      ],
    );
    expect(texts).toEqual(["hsa-9 tzs 2000 akiba"]);
  });
});
