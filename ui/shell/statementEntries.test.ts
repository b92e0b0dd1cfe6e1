import { describe, expect, it } from "vitest";
import { statementEntries } from "./statementEntries";
import { testView } from "../model/testing/testView";

const members = testView({ members: 7 }).members;

describe("statementEntries", () => {
  it.each([
    { query: "", labels: [] },
    { query: "   ", labels: [] },
    { query: "mwanachama 3", labels: ["Taarifa ya mwanachama: Mwanachama 3"] },
    { query: "CHAPISHA", labels: ["Chapisha taarifa za wanachama wote"] },
    { query: "faini", labels: [] },
  ])("offers $labels for $query", ({ query, labels }) => {
    expect(statementEntries(members, query).map((entry) => entry.label)).toEqual(labels);
  });

  it("lists at most five members and opens every member's statement through null", () => {
    const entries = statementEntries(members, "mwanachama");
    expect(entries.map((entry) => entry.memberId)).toEqual(["m0", "m1", "m2", "m3", "m4"]);
    expect(statementEntries(members, "wote").map((entry) => entry.memberId)).toEqual([null]);
  });

  it("offers nothing in a group without members", () => {
    expect(statementEntries([], "chapisha")).toEqual([]);
  });
});
