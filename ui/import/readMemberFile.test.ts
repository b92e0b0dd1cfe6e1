// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { buildWorkbook, workbookParts, zipParts } from "./fixtures/workbookFixture";
import { FILE_TOO_LARGE_TEXT, readMemberFile } from "./readMemberFile";
import { NO_NAME_COLUMN_TEXT, UNREADABLE_FILE_TEXT } from "./memberSheet";
import { readSheets } from "./spreadsheet";
import { checkUnpackedSize, UNPACKED_TOO_LARGE_TEXT } from "./unpackedSize";

const clock = { nowMs: 1_767_225_600_000, today: "2026-01-01" };
const XLSX_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

function xlsxFile(bytes: Uint8Array, name = "wanachama.xlsx"): File {
  return new File([bytes as BlobPart], name, { type: XLSX_TYPE });
}

function withSheetXml(sheetData: string, extra: Record<string, string> = {}): Uint8Array {
  const parts = workbookParts([{ name: "Wanachama", rows: [] }]);
  parts["xl/worksheets/sheet1.xml"] =
    `<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>${sheetData}</sheetData></worksheet>`;
  return zipParts({ ...parts, ...extra });
}

/** Rewrites the unpacked size an archive declares for one entry, in both of its headers. */
function declareSize(bytes: Uint8Array, entryName: string, size: number): Uint8Array {
  const copy = bytes.slice();
  const view = new DataView(copy.buffer);
  const name = new TextEncoder().encode(entryName);
  for (let at = 0; at + 46 < copy.length; at += 1) {
    const signature = view.getUint32(at, true);
    const header = signature === 0x04034b50 ? { nameAt: 30, sizeAt: 22, lengthAt: 26 } : signature === 0x02014b50 ? { nameAt: 46, sizeAt: 24, lengthAt: 28 } : null;
    if (!header || view.getUint16(at + header.lengthAt, true) !== name.length) continue;
    const found = copy.subarray(at + header.nameAt, at + header.nameAt + name.length);
    if (found.every((byte, index) => byte === name[index])) view.setUint32(at + header.sizeAt, size, true);
  }
  return copy;
}

describe("reading a member file", () => {
  it("reads a workbook whose members follow a cover sheet, headings on row 4", async () => {
    const bytes = buildWorkbook([
      { name: "Jalada", rows: [["Kikundi cha Upendo VICOBA"], ["Mwaka 2025"]] },
      {
        name: "Wanachama",
        rows: [
          ["Orodha ya wanachama"],
          [],
          [null, "Imeandaliwa na katibu"],
          ["Namba", "Jina", "Simu", "Tarehe ya kujiunga", "Hali"],
          ["UP-01", "Asha Mussa", "0712 000 001", 45292, "Hai"],
          ["UP-02", "Juma Ali", 255713000002, "2024-03-15", "Imesimamishwa"],
        ],
      },
    ]);
    const reading = await readMemberFile(xlsxFile(bytes), clock);
    expect(reading).toEqual({
      ok: true,
      fileName: "wanachama.xlsx",
      sheetText: "Wanachama · vichwa kwenye mstari 4",
      rows: [
        { memberNo: "UP-01", name: "Asha Mussa", phone: "0712 000 001", joinedOn: "2024-01-01", address: "", notes: "", status: "active" },
        { memberNo: "UP-02", name: "Juma Ali", phone: "255713000002", joinedOn: "2024-03-15", address: "", notes: "", status: "suspended" },
      ],
      unreadableDates: [],
      rowsPastLimit: 0,
    });
  });

  it("reads day-first dates of a CSV file and names unreadable ones by the line a person sees", async () => {
    const text = "Jina,Simu,Tarehe ya kujiunga\nAsha,0712,15/01/2025\n\nJuma,0713,15/13/2025\nNeema,0714,03.02.2024\n";
    const reading = await readMemberFile(new File([text], "orodha.csv", { type: "text/csv" }), clock);
    expect(reading.ok && reading.rows.map((row) => [row.name, row.joinedOn])).toEqual([
      ["Asha", "2025-01-15"],
      ["Neema", "2024-02-03"],
    ]);
    expect(reading.ok && reading.unreadableDates).toEqual([{ row: 4, name: "Juma", text: "15/13/2025" }]);
  });

  it("counts the filled rows of a workbook past the 500 it reads", async () => {
    const rows = [["Jina"], ...Array.from({ length: 560 }, (_, index) => [`Mwanachama ${index + 1}`]), [], [null]];
    const reading = await readMemberFile(xlsxFile(buildWorkbook([{ name: "Wanachama", rows }])), clock);
    expect(reading).toMatchObject({ ok: true, rowsPastLimit: 60 });
    expect(reading.ok && reading.rows).toHaveLength(500);
  });

  it("reads a CSV file saved with a byte-order mark", async () => {
    const text = "Namba ya mwanachama,Jina kamili,Namba ya simu\r\nC-1,\"Mwajuma, Said\",0714\r\n";
    const file = new File([new Uint8Array([0xef, 0xbb, 0xbf]), text], "ORODHA.CSV", { type: "text/csv" });
    const reading = await readMemberFile(file, clock);
    expect(reading).toMatchObject({ ok: true, sheetText: "CSV · vichwa kwenye mstari 1" });
    expect(reading.ok && reading.rows[0]).toMatchObject({ memberNo: "C-1", name: "Mwajuma, Said", phone: "0714" });
  });

  it.each([
    ["a file above 5 MB", new File([new Uint8Array(5_242_881)], "kubwa.csv"), FILE_TOO_LARGE_TEXT],
    ["a file that is no workbook", new File(["si faili la excel"], "orodha.xlsx"), UNREADABLE_FILE_TEXT],
    ["a workbook without a name column", xlsxFile(buildWorkbook([{ name: "S", rows: [["Namba"], ["1"]] }])), NO_NAME_COLUMN_TEXT],
  ])("refuses %s", async (_label, file, error) => {
    expect(await readMemberFile(file, clock)).toEqual({ ok: false, error });
  });
});

describe("workbook cells", () => {
  it("reads shared, inline, formula, boolean and sparse cells", async () => {
    const richStrings = `<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><r><t>Zai</t></r><r><t>nabu</t></r><rPh><t>ザイナブ</t></rPh></si></sst>`;
    const bytes = withSheetXml(
      `<row r="2"><c r="B2" t="inlineStr"><is><t>Jina</t></is></c><c r="D2" t="inlineStr"><is><t>Hai</t></is></c></row>` +
        `<row r="3"><c r="B3" t="s"><v>0</v></c><c t="str"><f>A1</f><v>kutoka fomula</v></c><c r="D3" t="b"><v>1</v></c><c r="E3" t="e"><v>#N/A</v></c></row>`,
      { "xl/sharedStrings.xml": richStrings },
    );
    const [sheet] = await readSheets(bytes, { maxRows: 530 });
    expect(sheet.rows).toEqual([[], [null, "Jina", null, "Hai"], [null, "Zainabu", "kutoka fomula", true, null]]);
  });

  it("stops reading at the row limit", async () => {
    const rows = Array.from({ length: 40 }, (_, index) => `<row r="${index + 1}"><c r="A${index + 1}"><v>${index}</v></c></row>`);
    const [sheet] = await readSheets(withSheetXml(rows.join("")), { maxRows: 10 });
    expect(sheet.rows).toHaveLength(10);
    expect(sheet.filledRowsNotRead).toBe(30);
  });
});

describe("unpacked size limits", () => {
  const sheetPath = "xl/worksheets/sheet1.xml";

  it("refuses a workbook that declares more than 50 MB unpacked", async () => {
    const small = zipParts({ ...workbookParts([{ name: "Wanachama", rows: [["Jina"], ["Asha"]] }]), "xl/media/pad.bin": "x" });
    const bytes = declareSize(small, "xl/media/pad.bin", 60 * 1024 * 1024);
    expect(await readMemberFile(xlsxFile(bytes), clock)).toEqual({ ok: false, error: UNPACKED_TOO_LARGE_TEXT });
  });

  it("stops inflating an entry that unpacks beyond the budget, whatever the archive declares", async () => {
    const parts = { ...workbookParts([{ name: "Wanachama", rows: [] }]), [sheetPath]: new Uint8Array(3 * 1024 * 1024).fill(0x20) };
    await expect(checkUnpackedSize(declareSize(zipParts(parts), sheetPath, 2048), 1024 * 1024)).rejects.toThrow(UNPACKED_TOO_LARGE_TEXT);
  });

  it("refuses a small workbook whose sheet unpacks to more than 50 MB", async () => {
    const parts = { ...workbookParts([{ name: "Wanachama", rows: [] }]), [sheetPath]: new Uint8Array(51 * 1024 * 1024).fill(0x20) };
    const bytes = declareSize(zipParts(parts), sheetPath, 2048);
    expect(bytes.length).toBeLessThan(1024 * 1024);
    expect(await readMemberFile(xlsxFile(bytes), clock)).toEqual({ ok: false, error: UNPACKED_TOO_LARGE_TEXT });
  }, 60_000);
});
