// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../../model/ledgerView";
import { PERFORMANCE_COLUMNS, performanceRow, type PerformanceRow } from "../../model/performanceReport";
import type { SnapshotRecords } from "../../model/snapshotChanges";
import { snapshotWith } from "../../model/testing/snapshots";
import { toCsv } from "./csv";
import { NOT_FILLED_TEXT, PERFORMANCE_FIGURES, performanceCsvRows, performanceValueText, quarterEndsBefore } from "./performanceFigures";
import { PerformanceReportPanel } from "./PerformanceReportPanel";

const TODAY = "2026-08-02";
const records = snapshotWith({
  members: [{ id: "m1", member_no: "M-1", full_name: "Asha", joined_on: "2025-12-01", status: "active", sex: "female" }],
  share_transactions: [
    { id: "s1", cycle_id: "cycle-1", cash_account_id: "cash-1", member_id: "m1", kind: "shares", amount: 50000, transaction_date: "2026-02-01", status: "posted" },
    { id: "s2", cycle_id: "cycle-1", cash_account_id: "cash-1", member_id: "m1", kind: "shares", amount: 30000, transaction_date: "2026-07-01", status: "posted" },
  ],
}).records as SnapshotRecords;

afterEach(cleanup);

describe("report dates offered", () => {
  it.each([
    ["2026-08-02", ["2026-06-30", "2026-03-31", "2025-12-31", "2025-09-30"]],
    ["2026-01-15", ["2025-12-31", "2025-09-30", "2025-06-30", "2025-03-31"]],
    // On a quarter's last day that quarter is today, offered apart.
    ["2026-03-31", ["2025-12-31", "2025-09-30", "2025-06-30", "2025-03-31"]],
    ["2026-12-31", ["2026-09-30", "2026-06-30", "2026-03-31", "2025-12-31"]],
  ])("on %s the last four quarter ends are %j", (today, ends) => {
    expect(quarterEndsBefore(today, 4)).toEqual(ends);
  });
});

describe("figure texts", () => {
  it.each<[keyof PerformanceRow, PerformanceRow[keyof PerformanceRow], string]>([
    ["loans_outstanding_value", 68000, "TZS 68,000"],
    ["portfolio_at_risk", 0.5147, "0.5147 · 51.47%"],
    ["interest_rate", 0.1, "0.1000 · 10%"],
    ["return_on_savings", -0.05, "-0.0500 · -5%"],
    ["members_now", 1200, "1,200"],
    ["trained_by", "CARE Tanzania", "CARE Tanzania"],
    ["debts", null, NOT_FILLED_TEXT],
    ["portfolio_at_risk", null, NOT_FILLED_TEXT],
  ])("%s %j reads %s", (column, value, text) => {
    expect(performanceValueText(column, value)).toBe(text);
  });

  it("explains every column", () => {
    expect(Object.keys(PERFORMANCE_FIGURES)).toEqual([...PERFORMANCE_COLUMNS]);
    for (const column of PERFORMANCE_COLUMNS) expect(PERFORMANCE_FIGURES[column].explanation, column).not.toBe("");
  });

  it("writes the CSV with the column names first and an empty cell for a figure not filled in", () => {
    const lines = toCsv(performanceCsvRows([performanceRow(records, "2026-03-31")])).split("\n");
    expect(lines[0]).toBe(`\uFEFF${PERFORMANCE_COLUMNS.map((column) => `"${column}"`).join(",")}`);
    const cells = lines[1].split(",");
    expect(cells).toHaveLength(31);
    expect(cells[PERFORMANCE_COLUMNS.indexOf("trained_by")]).toBe('""');
    expect(cells[PERFORMANCE_COLUMNS.indexOf("savings_value_this_cycle")]).toBe('"50000"');
  });
});

describe("the performance report panel", () => {
  const data = buildLedgerView(snapshotWith(), TODAY);

  it("shows the figures for today, then for a quarter end chosen, each with its explanation", async () => {
    const readRecords = vi.fn(async () => records);
    render(<PerformanceReportPanel data={data} readRecords={readRecords} today={TODAY} />);
    expect(screen.getByRole("status").textContent).toContain("Inasoma kumbukumbu za kikundi");
    const figure = (column: string) => document.querySelector(`[data-column="${column}"]`) as HTMLElement;
    await waitFor(() => expect(figure("savings_value_this_cycle")).not.toBeNull());
    expect(within(figure("savings_value_this_cycle")).getByText("TZS 80,000")).toBeTruthy();
    expect(within(figure("women_now")).getByText("1")).toBeTruthy();
    expect(within(figure("trained_by")).getByText(NOT_FILLED_TEXT)).toBeTruthy();
    expect(within(figure("portfolio_at_risk")).getByText(PERFORMANCE_FIGURES.portfolio_at_risk.explanation)).toBeTruthy();

    fireEvent.change(screen.getByLabelText("Mwisho wa kipindi"), { target: { value: "2026-03-31" } });
    expect(within(figure("savings_value_this_cycle")).getByText("TZS 50,000")).toBeTruthy();
    expect((screen.getByLabelText("Tarehe ya ripoti") as HTMLInputElement).value).toBe("31/03/2026");
    fireEvent.change(screen.getByLabelText("Tarehe ya ripoti"), { target: { value: "15/07/2026" } });
    expect(within(figure("report_date")).getByText("15 Jul 2026")).toBeTruthy();
    expect((screen.getByLabelText("Mwisho wa kipindi") as HTMLSelectElement).value).toBe("");
    expect(readRecords).toHaveBeenCalledTimes(1);
  });

  it("saves the row as a CSV file named after the report date", async () => {
    const created: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => (created.push(blob), "blob:ripoti"));
    URL.revokeObjectURL = vi.fn();
    const clicked = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      expect(this.download).toBe(`ripoti-ya-utendaji-${TODAY}.csv`);
    });
    render(<PerformanceReportPanel data={data} readRecords={async () => records} today={TODAY} />);
    const save = screen.getByRole("button", { name: "Pakua CSV" });
    await waitFor(() => expect((save as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(save);
    expect(clicked).toHaveBeenCalledTimes(1);
    expect((await created[0].text()).split("\n")[1]).toContain('"80000"');
    clicked.mockRestore();
  });

  it("says why when the group's records cannot be read", async () => {
    render(<PerformanceReportPanel data={data} readRecords={async () => Promise.reject("Kikundi hakijafunguliwa.")} today={TODAY} />);
    expect((await screen.findByRole("alert")).textContent).toBe("Kikundi hakijafunguliwa.");
    expect((screen.getByRole("button", { name: "Pakua CSV" }) as HTMLButtonElement).disabled).toBe(true);
  });
});
