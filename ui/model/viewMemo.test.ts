import { describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { CYCLE_ID, members, snapshotWith, TODAY } from "./testing/snapshots";
import type { LedgerSnapshot } from "./types";
import { createViewMemo, grownFrom } from "./viewMemo";

describe("kept parts", () => {
  it("are made again only when an input is another object, and see what they gave last", () => {
    const parts = createViewMemo().partsOf("cycle");
    const list = [1, 2];
    const make = vi.fn((last: { value: number } | undefined) => (last?.value ?? 0) + 1);
    expect(parts.part("sum", [list, "a"], make)).toBe(1);
    expect(parts.part("sum", [list, "a"], make)).toBe(1);
    expect(parts.part("sum", [[1, 2], "a"], make)).toBe(2);
    expect(make).toHaveBeenCalledTimes(2);
    expect(make.mock.calls[1][0]).toEqual({ inputs: [list, "a"], value: 1 });
  });

  it("map only the rows a list gained or changed, while what the rows are mapped with stays the same", () => {
    const parts = createViewMemo().partsOf("cycle");
    const make = vi.fn((row: { n: number }) => ({ doubled: row.n * 2 }));
    const [a, b, c] = [{ n: 1 }, { n: 2 }, { n: 3 }];
    const first = parts.rows("rows", [a, b], ["names"], make);
    const grown = parts.rows("rows", [a, b, c], ["names"], make);
    expect(grown).toEqual([{ doubled: 2 }, { doubled: 4 }, { doubled: 6 }]);
    expect(grown[0]).toBe(first[0]);
    expect(make).toHaveBeenCalledTimes(3);

    const replaced = parts.rows("rows", [a, { n: 5 }, c], ["names"], make);
    expect(replaced.map((row) => row.doubled)).toEqual([2, 10, 6]);
    expect(make).toHaveBeenCalledTimes(4);
    expect(parts.rows("rows", [a, { n: 5 }, c], ["other names"], make)).toHaveLength(3);
    expect(make).toHaveBeenCalledTimes(7);
  });

  it("grow a part from what it gave last when its lists only gained rows and its other inputs are the same", () => {
    const parts = createViewMemo().partsOf("cycle");
    const sum = (lists: readonly (readonly number[])[]) => lists.flat().reduce((total, value) => total + value, 0);
    const make = vi.fn(sum);
    const grow = vi.fn((last: number, addedFrom: readonly number[], lists: readonly (readonly number[])[]): number | null =>
      lists.reduce((total, list, index) => total + sum([list.slice(addedFrom[index])]), last),
    );
    const part = (lists: readonly (readonly number[])[], inputs: unknown[]) =>
      parts.grown("sum", lists, inputs, () => make(lists), (last, addedFrom) => grow(last, addedFrom, lists));
    const [a, b] = [[1, 2], [10]];
    const settings = { rate: 1 };
    expect(part([a, b], [settings])).toBe(13);
    expect(part([a, b], [settings])).toBe(13);
    expect(grow).not.toHaveBeenCalled();
    expect(part([[1, 2, 3], b], [settings])).toBe(16);
    expect(grow).toHaveBeenLastCalledWith(13, [2, 1], [[1, 2, 3], b]);
    // Another input, a list changed in its middle, or a grow that cannot: made anew.
    expect(part([[1, 2, 3], b], [{ rate: 1 }])).toBe(16);
    expect(part([[1, 5, 3], b], [settings])).toBe(19);
    grow.mockReturnValueOnce(null);
    expect(part([[1, 5, 3, 4], b], [settings])).toBe(23);
    expect(make).toHaveBeenCalledTimes(4);
    expect(grow).toHaveBeenCalledTimes(2);
  });

  it.each([
    { earlier: [], later: [], grown: 0 },
    { earlier: ["a"], later: ["a", "b"], grown: 1 },
    { earlier: ["a", "b"], later: ["a"], grown: -1 },
    { earlier: ["a", "b"], later: ["a", "c", "b"], grown: -1 },
    { earlier: undefined, later: ["a"], grown: -1 },
  ])("tell a list that only grew: $earlier to $later", ({ earlier, later, grown }) => {
    expect(grownFrom(earlier, later)).toBe(grown);
  });
});

function withShare(snapshot: LedgerSnapshot, row: unknown): LedgerSnapshot {
  const records = snapshot.records ?? {};
  return { ...snapshot, records: { ...records, share_transactions: [...(records.share_transactions ?? []), row] } };
}

const share = (id: string, amount: number) => ({
  id,
  cycle_id: CYCLE_ID,
  member_id: "m1",
  kind: "shares",
  amount,
  share_count: 1,
  transaction_date: "2026-03-01",
  status: "posted",
  created_at: `2026-03-01T10:00:0${id.slice(-1)}Z`,
});

describe("a view rebuilt with the parts of its last build", () => {
  const start = snapshotWith({
    members: members("Asha", "Baraka"),
    share_transactions: [share("s1", 10_000)],
    loans: [{ id: "l1", cycle_id: CYCLE_ID, member_id: "m2", principal: 50_000, interest_rate: 10, disbursed_on: "2026-02-01", due_on: "2026-12-01", status: "active" }],
    fines: [{ id: "f1", cycle_id: CYCLE_ID, member_id: "m2", amount: 2000, payment_status: "unpaid" }],
  });

  it("keeps every list no changed table feeds, and equals a view built from nothing", () => {
    const memo = createViewMemo();
    const before = buildLedgerView(start, TODAY, undefined, memo);
    const next = withShare(start, share("s2", 5000));
    const after = buildLedgerView(next, TODAY, undefined, memo);
    expect(after).toStrictEqual(buildLedgerView(next, TODAY));
    expect(after.totals.shares).toBe(15_000);
    for (const list of ["loans", "fines", "meetings", "loanOptions", "fineTypes", "allCashAccounts"] as const) expect(after[list]).toBe(before[list]);
    expect(after.shares[0]).toBe(before.shares[0]);
    expect(after.shares).not.toBe(before.shares);
    // The cash book took the new entry without making the older ones again.
    expect(after.cashbookEntries.at(-1)).toBe(before.cashbookEntries.at(-1));
  });

  it("reads a row that is not an object, added to a grown table, as a row without fields", () => {
    const memo = createViewMemo();
    buildLedgerView(start, TODAY, undefined, memo);
    const next = withShare(start, 42);
    expect(buildLedgerView(next, TODAY, undefined, memo)).toStrictEqual(buildLedgerView(next, TODAY));
  });

  it("keeps each viewed cycle's parts apart", () => {
    const memo = createViewMemo();
    const twoCycles = snapshotWith({
      ...start.records,
      cycles: [
        { id: "old", name: "Mzunguko 2025", starts_on: "2025-01-01", status: "closed" },
        { id: CYCLE_ID, name: "Mzunguko 2026", starts_on: "2026-01-01" },
      ],
    } as Record<string, unknown[]>);
    const current = buildLedgerView(twoCycles, TODAY, undefined, memo);
    const earlier = buildLedgerView(twoCycles, TODAY, "old", memo);
    expect(earlier.shares).toEqual([]);
    expect(earlier).toStrictEqual(buildLedgerView(twoCycles, TODAY, "old"));
    const again = buildLedgerView(twoCycles, TODAY, undefined, memo);
    expect(again.shares).toBe(current.shares);
    expect(again.members).toBe(current.members);
  });
});
