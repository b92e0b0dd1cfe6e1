import { describe, expect, it } from "vitest";
import {
  NO_NAME_COLUMN_TEXT,
  NO_NAMES_TEXT,
  findHeading,
  normalizeHeading,
  readImportSex,
  readImportStatus,
  readJoinedOn,
  readMembersFromSheets,
  type CellValue,
  type SheetData,
} from "./memberSheet";

const clock = { nowMs: 1_767_225_612_345, today: "2026-01-01" };

function read(sheets: SheetData[]) {
  return readMembersFromSheets(sheets, clock);
}

describe("heading detection", () => {
  it.each<[string, CellValue[], number]>([
    ["name only", ["Jina"], 5],
    ["name and number", ["Namba", "Jina"], 7],
    ["name, number and phone", ["Namba", "Jina", "Simu"], 9],
    ["all scored columns", ["Member No", "Full Name", "Phone Number", "Join Date"], 10],
    ["no name column", ["Namba", "Simu", "Anwani"], 0],
  ])("scores a heading row with %s", (_label, headings, score) => {
    const choice = findHeading([{ name: "Karatasi1", rows: [headings] }]);
    expect(choice?.score ?? 0).toBe(score);
  });

  it("adds 3 for a sheet named after members and prefers that sheet", () => {
    const sheets: SheetData[] = [
      { name: "Orodha", rows: [["Namba", "Jina", "Simu"]] },
      { name: "Member list", rows: [["Namba", "Jina", "Simu"]] },
    ];
    const choice = findHeading(sheets);
    expect(choice?.sheet.name).toBe("Member list");
    expect(choice?.score).toBe(12);
  });

  it("keeps the first sheet and the first row on a tie", () => {
    const sheets: SheetData[] = [
      { name: "A", rows: [["x"], ["Jina", "Simu"], ["Name", "Phone"]] },
      { name: "B", rows: [["Jina", "Simu"]] },
    ];
    const choice = findHeading(sheets);
    expect(choice?.sheet.name).toBe("A");
    expect(choice?.rowIndex).toBe(1);
  });

  it("looks only at the first 30 rows", () => {
    const rows: CellValue[][] = Array.from({ length: 30 }, () => ["maelezo ya jalada"]);
    rows.push(["Jina"], ["Asha"]);
    expect(() => read([{ name: "Wanachama", rows }])).toThrow(NO_NAME_COLUMN_TEXT);
  });

  it.each([
    ["Member_No", "member no"],
    ["member-no", "member no"],
    ["  JINA   LA__MWANACHAMA ", "jina la mwanachama"],
    ["Kazi/Biashara", "kazi/biashara"],
    ["Kazi - Biashara", "kazi biashara"],
  ])("normalizes %j to %j", (heading, normalized) => {
    expect(normalizeHeading(heading)).toBe(normalized);
  });

  it("recognizes synonyms in either language", () => {
    const { rows } = read([
      {
        name: "Sheet1",
        rows: [
          ["Member_No", "Majina", "Mobile", "Registration Date", "Wilaya", "Mkoa", "Kazi/Biashara", "Hali"],
          ["M-7", "Neema Joseph", "0755 000 111", "2023-05-04", "Ilala", "Dar es Salaam", "Fundi cherehani", "Hai"],
        ],
      },
    ]);
    expect(rows).toEqual([
      {
        memberNo: "M-7",
        name: "Neema Joseph",
        phone: "0755 000 111",
        joinedOn: "2023-05-04",
        address: "Ilala, Dar es Salaam",
        notes: "Fundi cherehani",
        status: "active",
      },
    ]);
  });
});

describe("row reading", () => {
  it("reads a cover sheet, then members from Wanachama with headings on row 4", () => {
    const reading = read([
      { name: "Jalada", rows: [["Kikundi cha Upendo"], ["Orodha ya mwaka 2025"]] },
      {
        name: "Wanachama",
        rows: [["Orodha ya wanachama"], [], ["Imeandaliwa na katibu"], ["Namba", "Jina", "Simu"], ["W-01", "Asha Mussa", 255712000111]],
      },
    ]);
    expect(reading.sheetText).toBe("Wanachama · vichwa kwenye mstari 4");
    expect(reading.rows).toHaveLength(1);
    expect(reading.rows[0]).toMatchObject({ memberNo: "W-01", name: "Asha Mussa", phone: "255712000111" });
  });

  it.each<[CellValue, string | null]>([
    [45292, "2024-01-01"],
    [45292.75, "2024-01-01"],
    ["45292", "2024-01-01"],
    ["2023-12-31", "2023-12-31"],
    [" 2023-12-31 ", "2023-12-31"],
    ["2025/1/5", "2025-01-05"],
    ["15/01/2025", "2025-01-15"],
    ["15-01-2025", "2025-01-15"],
    ["15.01.2025", "2025-01-15"],
    ["5/1/2025", "2025-01-05"],
    ["01/02/2024", "2024-02-01"],
    ["29/02/2024", "2024-02-29"],
    ["15/01/2025 00:00", "2025-01-15"],
    ["2025-01-15T08:30:00Z", "2025-01-15"],
    [new Date(Date.UTC(2022, 6, 9, 23, 30)), "2022-07-09"],
    [null, clock.today],
    ["  ", clock.today],
    ["29/02/2025", null],
    ["01/13/2025", null],
    ["2025-02-30", null],
    ["15/01-2025", null],
    ["15/01/25", null],
    ["Januari 2025", null],
    ["01/01/1850", null],
    [20000, null],
    [80000, null],
    [true, null],
  ])("reads joined %j as %s", (value, date) => {
    expect(readJoinedOn(value, clock.today)).toBe(date);
  });

  it("leaves out a row whose date it cannot read and names it by its sheet row", () => {
    const reading = read([
      {
        name: "Wanachama",
        rows: [
          ["Orodha"],
          ["Namba", "Jina", "Tarehe ya kujiunga"],
          ["A-1", "Asha", "15/01/2025"],
          ["A-2", "Juma", "31/04/2025"],
          [],
          ["A-3", "Neema", ""],
          ["A-4", "Rehema", "mwezi uliopita"],
          ["A-5", "", "hakuna"],
        ],
      },
    ]);
    expect(reading.rows.map((row) => [row.memberNo, row.joinedOn])).toEqual([
      ["A-1", "2025-01-15"],
      ["A-3", clock.today],
    ]);
    expect(reading.unreadableDates).toEqual([
      { row: 4, name: "Juma", text: "31/04/2025" },
      { row: 7, name: "Rehema", text: "mwezi uliopita" },
    ]);
  });

  it("still reads a file whose every member has an unreadable date, so the preview can list them", () => {
    const reading = read([{ name: "CSV", rows: [["Jina", "Join date"], ["Asha", "31/31/2025"]] }]);
    expect(reading).toMatchObject({ rows: [], unreadableDates: [{ row: 2, name: "Asha", text: "31/31/2025" }] });
  });

  it.each<[CellValue, string]>([
    ["Imesimamishwa", "suspended"],
    ["Inactive", "suspended"],
    ["SUSPENDED", "suspended"],
    ["Hai", "active"],
    ["Amesimama", "active"],
    [null, "active"],
  ])("reads status %j as %s", (value, status) => {
    expect(readImportStatus(value)).toBe(status);
  });

  it.each<[CellValue, string | undefined]>([
    ["Mwanamke", "female"],
    ["KE", "female"],
    ["Female", "female"],
    ["f", "female"],
    ["Mwanamume", "male"],
    ["mwanaume", "male"],
    ["ME", "male"],
    ["Male", "male"],
    ["", undefined],
    ["Haijulikani", undefined],
    [null, undefined],
  ])("reads sex %j as %s", (value, sex) => {
    expect(readImportSex(value)).toBe(sex);
  });

  it("reads the sex from a Jinsia column and leaves it out without one", () => {
    const withColumn = read([{ name: "CSV", rows: [["Jina", "Jinsia"], ["Asha", "Mwanamke"], ["Juma", "M"], ["Neema", ""]] }]);
    expect(withColumn.rows.map((row) => row.sex)).toEqual(["female", "male", undefined]);
    const without = read([{ name: "CSV", rows: [["Jina"], ["Asha"]] }]);
    expect(without.rows[0]).not.toHaveProperty("sex", expect.anything());
  });

  it("makes a number for a member without one and drops rows without a name", () => {
    const { rows } = read([{ name: "CSV", rows: [["Jina", "Namba"], ["Asha", ""], [], ["", "X-1"], ["Juma"]] }]);
    expect(rows.map((row) => row.memberNo)).toEqual(["MCH-612345-1", "MCH-612345-4"]);
    expect(rows.map((row) => row.name)).toEqual(["Asha", "Juma"]);
  });

  it("takes the 500 rows after the heading, blank rows included", () => {
    const rows: CellValue[][] = [["Jina"], [], ...Array.from({ length: 600 }, (_, index) => [`Mwanachama ${index + 1}`])];
    const reading = read([{ name: "CSV", rows }]);
    expect(reading.rows).toHaveLength(499);
    expect(reading.rows.at(-1)?.name).toBe("Mwanachama 499");
    expect(reading.rowsPastLimit).toBe(101);
  });

  it("counts the rows with content past the limit, those the reader did not return too", () => {
    const rows: CellValue[][] = [["Jina"], ...Array.from({ length: 503 }, (_, index) => (index % 2 ? [] : [`Mtu ${index}`]))];
    rows.push([null, "maelezo tu"], [null, "  "]);
    const reading = read([{ name: "CSV", rows, filledRowsNotRead: 40 }]);
    expect(reading.rows).toHaveLength(250);
    // Sheet rows 502 and 504 have names, then a row with only a note; the blank rows do not count.
    expect(reading.rowsPastLimit).toBe(2 + 1 + 40);
  });

  it("fails without a name column or without any name", () => {
    expect(() => read([{ name: "CSV", rows: [["Namba", "Simu"], ["1", "0712"]] }])).toThrow(NO_NAME_COLUMN_TEXT);
    expect(() => read([{ name: "CSV", rows: [["Jina", "Simu"], ["", "0712"]] }])).toThrow(NO_NAMES_TEXT);
  });
});
