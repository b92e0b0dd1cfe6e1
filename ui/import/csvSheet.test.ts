import { describe, expect, it } from "vitest";
import { csvToSheet, splitCsvLine } from "./csvSheet";

describe("CSV reading", () => {
  it.each([
    ["a,b,c", ["a", "b", "c"]],
    ['"Mussa, Asha", 0712 ', ["Mussa, Asha", "0712"]],
    ['"Alisema ""ndiyo""",x', ['Alisema "ndiyo"', "x"]],
    [",,", ["", "", ""]],
    ["\uFEFFJina,Simu", ["Jina", "Simu"]],
  ])("splits %j", (line, cells) => {
    expect(splitCsvLine(line)).toEqual(cells);
  });

  it("splits at LF and CR LF, keeps inner empty lines as empty rows and drops trailing ones", () => {
    expect(csvToSheet("Jina,Simu\r\nAsha,0712\n\nJuma,0713\r\n\r\n")).toEqual({
      name: "CSV",
      rows: [["Jina", "Simu"], ["Asha", "0712"], [], ["Juma", "0713"]],
    });
  });

  it("reads a file with a byte-order mark like one without", () => {
    const text = "Namba,Jina\nA1,Asha\n";
    expect(csvToSheet(`\uFEFF${text}`)).toEqual(csvToSheet(text));
  });
});
