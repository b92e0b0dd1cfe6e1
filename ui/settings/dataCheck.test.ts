import { describe, expect, it } from "vitest";
import { problemRows, recordPlace } from "./dataCheck";

const problem = (table: string, id: string, field: string, rule: string) => ({
  table,
  kind: "Aina",
  id,
  reference: `R-${id}`,
  date: "2026-02-01",
  field,
  rule,
});

describe("Kagua data", () => {
  it.each([
    ["share_transactions", "s1", { page: "hisa", rowKey: "s1" }],
    ["income_transactions", "i1", { page: "fedha", rowKey: "income-i1" }],
    ["expenses", "e1", { page: "fedha", rowKey: "expense-e1" }],
    ["loans", "l1", { page: "mikopo", rowKey: "l1" }],
    ["meeting_attendance", "a1", null],
    ["cycles", "c1", null],
  ])("finds where a row of %s is listed", (table, id, place) => {
    expect(recordPlace({ table, id })).toEqual(place);
  });

  it("lists each stored row once with every rule it breaks, in the host's order", () => {
    const rows = problemRows({
      checked: 40,
      problems: [
        problem("share_transactions", "s1", "amount", "kiasi lazima kiwe shilingi nzima"),
        problem("members", "m1", "joined_on", "tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD)"),
        problem("share_transactions", "s1", "member_id", "inataja rekodi ya Mwanachama ambayo haipo kwenye kikundi hiki"),
        problem("members", "m-broken", "", "rekodi haisomeki: si kundi la taarifa la JSON"),
      ],
    });
    expect(rows.map((row) => [row.key, row.rules])).toEqual([
      [
        "share_transactions/s1",
        [
          "kiasi lazima kiwe shilingi nzima (amount)",
          "inataja rekodi ya Mwanachama ambayo haipo kwenye kikundi hiki (member_id)",
        ],
      ],
      ["members/m1", ["tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD) (joined_on)"]],
      ["members/m-broken", ["rekodi haisomeki: si kundi la taarifa la JSON"]],
    ]);
    expect(rows[0].place).toEqual({ page: "hisa", rowKey: "s1" });
  });
});
