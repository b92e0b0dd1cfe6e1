import { describe, expect, it } from "vitest";
import { dayFirstText, readDayFirstDate } from "./dayFirstDate";

describe("dates written day first", () => {
  it.each<[string, string | null]>([
    ["05/09/2026", "2026-09-05"],
    ["5/9/2026", "2026-09-05"],
    ["05-09-2026", "2026-09-05"],
    ["05.09.2026", "2026-09-05"],
    [" 31/12/2026 ", "2026-12-31"],
    ["2026-09-05", "2026-09-05"],
    ["29/02/2028", "2028-02-29"],
    ["", ""],
    ["29/02/2027", null],
    ["09/31/2026", null],
    ["13/13/2026", null],
    ["05/09/26", null],
    ["kesho", null],
  ])("%s reads as %s", (typed, iso) => {
    expect(readDayFirstDate(typed)).toBe(iso);
  });

  it("shows a stored date day first", () => {
    expect(dayFirstText("2026-09-05")).toBe("05/09/2026");
    expect(dayFirstText("")).toBe("");
  });
});
