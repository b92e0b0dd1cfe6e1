import { describe, expect, it } from "vitest";
import { csvNumber, csvSafeText, toCsv } from "./csv";

describe("toCsv", () => {
  it("starts with a byte-order mark, quotes every cell and joins rows with a bare line feed", () => {
    expect(toCsv([["Kipimo", "Kiasi"], ["Mapato", 1500]])).toBe('\uFEFF"Kipimo","Kiasi"\n"Mapato","1500"');
  });

  it("doubles quotes inside a cell and keeps commas and line breaks inside the quotes", () => {
    expect(toCsv([['Asha "Mama" Juma', "a,b", "mstari\nwa pili"]])).toBe(
      '\uFEFF"Asha ""Mama"" Juma","a,b","mstari\nwa pili"',
    );
  });

  it("writes an empty text as an empty quoted cell and a heading row alone without a line end", () => {
    expect(toCsv([["Namba", ""]])).toBe('\uFEFF"Namba",""');
  });

  it("writes no rows as the byte-order mark only", () => {
    expect(toCsv([])).toBe("\uFEFF");
  });

  it("applies the safe form to text cells but not to numbers", () => {
    expect(toCsv([["=1+2", -5]])).toBe("\uFEFF\"'=1+2\",\"-5\"");
  });
});

describe("csvNumber", () => {
  it.each([
    [1500, "1500"],
    [1500.5, "1500.5"],
    [0, "0"],
    [-0, "0"],
    [-250, "-250"],
    [0.1 + 0.2, "0.30000000000000004"],
    [1e21, "1000000000000000000000"],
    [1e-7, "0.0000001"],
    [-1.5e-7, "-0.00000015"],
    [1.25e22, "12500000000000000000000"],
    [Number.NaN, "0"],
  ])("%s gives %s", (value, text) => {
    expect(csvNumber(value)).toBe(text);
  });
});

describe("csvSafeText", () => {
  it.each([
    ["=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"],
    ["@SUM(A1)", "'@SUM(A1)"],
    ["\tjina", "'\tjina"],
    ["\rjina", "'\rjina"],
    ["+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"],
    ["-2+3", "'-2+3"],
    ["+A1", "'+A1"],
    ["-", "-"],
    ["+255 712 345 678", "+255 712 345 678"],
    ["-1,500.50", "-1,500.50"],
    ["Asha Juma", "Asha Juma"],
    ["TZS -1,234", "TZS -1,234"],
    ["a=b", "a=b"],
    ["", ""],
  ])("%j gives %j", (text, safe) => {
    expect(csvSafeText(text)).toBe(safe);
  });
});
