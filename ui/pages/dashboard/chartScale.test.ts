import { describe, expect, it } from "vitest";
import { niceScale, slotLabels } from "./chartScale";

describe("niceScale", () => {
  it.each([
    { values: [12000, 22000], ticks: [0, 10000, 20000, 30000] },
    { values: [55000, 35000], ticks: [0, 20000, 40000, 60000] },
    { values: [-37000, 62000], ticks: [-50000, -25000, 0, 25000, 50000, 75000] },
    { values: [3, 1, 2], ticks: [0, 1, 2, 3] },
    { values: [], ticks: [0, 1] },
  ])("gives round ticks covering $values", ({ values, ticks }) => {
    const scale = niceScale(values, 100);
    expect(scale.ticks).toEqual(ticks);
    expect(scale.y(scale.min)).toBe(100);
    expect(scale.y(scale.max)).toBe(0);
  });
});

describe("slotLabels", () => {
  it.each([
    { count: 4, width: 400, shown: [0, 1, 2, 3] },
    { count: 20, width: 300, shown: [0, 4, 8, 12, 16] },
    { count: 0, width: 300, shown: [] },
  ])("labels $shown of $count points at $width px", ({ count, width, shown }) => {
    expect([...slotLabels(count, width)]).toEqual(shown);
  });
});
