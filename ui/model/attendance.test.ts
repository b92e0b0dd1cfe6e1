import { describe, expect, it } from "vitest";
import { cycleSeries } from "./chartSeries";
import { groupHealth } from "./groupHealth";
import { buildLedgerView } from "./ledgerView";
import { CYCLE_ID, snapshotWith, TODAY } from "./testing/snapshots";

type Meeting = { id: string; date: string; status?: string; marks: string[] };

const marksOf = ({ id, status, marks }: Meeting) =>
  marks.map((mark, index) => ({ meeting_id: id, member_id: `m${index}`, attendance_status: mark, status: status ?? "posted" }));

function viewOf(meetings: Meeting[], withMarks = true) {
  return buildLedgerView(
    snapshotWith({
      meetings: meetings.map(({ id, date, status }) => ({ id, cycle_id: CYCLE_ID, reference: id.toUpperCase(), meeting_date: date, status: status ?? "posted" })),
      meeting_attendance: withMarks ? meetings.flatMap(marksOf) : [],
    }),
    TODAY,
  );
}

const first: Meeting = { id: "mkt-1", date: "2026-11-30", marks: ["present", "present", "late", "absent"] };
// A correction reverses the meeting it replaces and stores the meeting again on the same day.
const replaced: Meeting = { id: "mkt-2", date: "2026-12-07", status: "reversed", marks: ["present", "present", "present", "present"] };
const correction: Meeting = { id: "mkt-3", date: "2026-12-07", marks: ["present", "absent", "present", "excused"] };
// A meeting taken back altogether.
const takenBack: Meeting = { id: "mkt-4", date: "2026-12-14", status: "reversed", marks: ["absent", "absent", "absent", "absent"] };

const cases: { name: string; meetings: Meeting[]; rate: number | null; chart: string[] }[] = [
  { name: "meetings that all count", meetings: [first, correction], rate: (3 + 2) / (4 + 3), chart: ["2026-11-30 MKT-1", "2026-12-07 MKT-3"] },
  {
    name: "a meeting a correction replaced counts once, as corrected",
    meetings: [first, replaced, correction],
    rate: (3 + 2) / (4 + 3),
    chart: ["2026-11-30 MKT-1", "2026-12-07 MKT-3"],
  },
  { name: "a meeting taken back counts for nothing", meetings: [first, takenBack], rate: 3 / 4, chart: ["2026-11-30 MKT-1"] },
  { name: "only reversed meetings: no rate yet", meetings: [replaced, takenBack], rate: null, chart: [] },
  { name: "only excused members: no mark to count", meetings: [{ id: "mkt-5", date: "2026-12-21", marks: ["excused"] }], rate: null, chart: [] },
];

describe("attendance over the cycle's meetings", () => {
  it.each(cases)("$name", ({ meetings, rate, chart }) => {
    const view = viewOf(meetings);
    const health = groupHealth(view, CYCLE_ID, TODAY);
    if (rate === null) expect(health.attendanceRate).toBeNull();
    else expect(health.attendanceRate).toBeCloseTo(rate, 10);
    expect(cycleSeries(view).attendance.map((point) => `${point.date} ${point.reference}`)).toEqual(chart);
  });

  it("names in the collections chart only the meetings that count", () => {
    const view = viewOf([replaced, correction], false);
    expect(cycleSeries(view).collections.map((point) => point.meetings)).toEqual(["MKT-3"]);
  });
});
