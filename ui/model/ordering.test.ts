import { describe, expect, it } from "vitest";
import { orderByText, positionsUpTo } from "./ordering";

describe("orderByText", () => {
  const keys = ["2025-02-01", "2025-01-01", "", "2025-02-01", "2025-01-01", "b", "B"];

  it.each([
    { descending: false, expected: [2, 1, 4, 0, 3, 6, 5] },
    { descending: true, expected: [5, 6, 0, 3, 1, 4, 2] },
  ])("orders by code units with equal keys in their given order (descending: $descending)", ({ descending, expected }) => {
    expect(orderByText(keys, positionsUpTo(keys.length), descending)).toEqual(expected);
  });

  it("keeps the order of the given positions among equal keys and leaves out positions not given", () => {
    expect(orderByText(keys, [3, 4, 0, 1])).toEqual([4, 1, 3, 0]);
  });

  it("agrees with a stable comparison sort", () => {
    const many = Array.from({ length: 500 }, (_, index) => `k${(index * 7919) % 37}`);
    const bySort = positionsUpTo(many.length).sort((a, b) => (many[a] < many[b] ? -1 : many[a] > many[b] ? 1 : 0));
    expect(orderByText(many, positionsUpTo(many.length))).toEqual(bySort);
  });

  it("returns nothing for no positions", () => {
    expect(orderByText([], [])).toEqual([]);
  });
});
