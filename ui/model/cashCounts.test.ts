import { describe, expect, it } from "vitest";
import { countStillMatches } from "./cashCounts";

describe("whether the last count still vouches for the books", () => {
  const books = { totals: { cashPosition: 150000 }, cashAccounts: [{ id: "cash-1", balance: 140000 }, { id: "bank-1", balance: 10000 }] };
  it.each([
    ["the account is where the count found it", { cashAccountId: "cash-1", systemBalance: 140000 }, true],
    ["entries moved the account since", { cashAccountId: "cash-1", systemBalance: 100000 }, false],
    ["a count of the whole box, unchanged", { cashAccountId: "", systemBalance: 150000 }, true],
    ["a count of the whole box, moved since", { cashAccountId: "", systemBalance: 124000 }, false],
    ["a switched-off account", { cashAccountId: "old-1", systemBalance: 0 }, false],
  ])("%s: %s", (_name, count, matches) => {
    expect(countStillMatches(count, books)).toBe(matches);
  });
});
