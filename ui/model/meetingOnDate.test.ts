import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { meetingOnDate, meetingOnDateQuestion } from "./meetings";
import { snapshotWith, TODAY } from "./testing/snapshots";

const view = buildLedgerView(
  snapshotWith({
    meetings: [
      { id: "mt1", reference: "MKT-1", meeting_date: "2026-03-05", status: "posted" },
      { id: "mt2", reference: "MKT-2", meeting_date: "2026-03-12", status: "reversed" },
    ],
  }),
  TODAY,
);

describe("a meeting already held on a date", () => {
  it.each<[string, string, string | null]>([
    ["a date with a posted meeting", "2026-03-05", "MKT-1"],
    ["a date whose only meeting was reversed", "2026-03-12", null],
    ["a date without a meeting", "2026-03-19", null],
  ])("%s", (_case, date, reference) => {
    expect(meetingOnDate(view, date)?.reference ?? null).toBe(reference);
  });

  it("asks with the meeting's reference and date", () => {
    expect(meetingOnDateQuestion({ reference: "MKT-1", date: "2026-03-05" })).toBe(
      "Tayari kuna mkutano MKT-1 tarehe 05 Mac 2026. Weka mkutano mwingine siku hiyo hiyo?",
    );
  });
});
