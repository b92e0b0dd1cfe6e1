import { describe, expect, it } from "vitest";
import { readSheets, writeWorkbook } from "./spreadsheet";

describe("a written workbook", () => {
  it("reads back as one sheet: the column names, then texts and numbers as given, null as an empty cell", async () => {
    const bytes = await writeWorkbook("Ripoti", ["jina", "kiasi", "kiwango"], [
      ["Upendo", 120000, 0.0716],
      ["=1+2", null, -0.05],
    ]);
    expect(await readSheets(bytes, { maxRows: 10 })).toEqual([
      {
        name: "Ripoti",
        rows: [
          ["jina", "kiasi", "kiwango"],
          ["Upendo", 120000, 0.0716],
          ["=1+2", null, -0.05],
        ],
        filledRowsNotRead: 0,
      },
    ]);
  });
});
