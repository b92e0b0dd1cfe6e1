// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { statusLabel } from "../../model/format";
import { buildHistoryView, buildLedgerView } from "../../model/ledgerView";
import { allMemberStatements, CARRIED_TEXT, CLOSING_TEXT, memberStatement } from "../../model/statement";
import { OLD_CYCLE, twoCycles } from "../../model/testing/cycles";
import { CYCLE_ID, snapshotWith, TODAY } from "../../model/testing/snapshots";
import { cssString, pageRule } from "./printPage";
import { statementCsvRows, statementFileName } from "./statementCsv";
import { StatementView } from "./StatementView";

// Asha's old-cycle loan is still owed in the current cycle, where her only entry was reversed.
const snapshot = snapshotWith({
  cycles: twoCycles(),
  members: [
    { id: "m1", full_name: "Asha Juma", member_no: "M/001", status: "active" },
    { id: "m2", full_name: "Baraka", member_no: "", status: "active" },
  ],
  share_transactions: [
    { id: "s0", cycle_id: OLD_CYCLE, member_id: "m1", kind: "shares", amount: 7000, transaction_date: "2025-03-01", status: "posted" },
    { id: "s1", cycle_id: CYCLE_ID, reference: "HSA-1", member_id: "m1", kind: "savings", amount: 5000, transaction_date: "2026-01-10", status: "reversed" },
  ],
  loans: [
    { id: "l0", cycle_id: OLD_CYCLE, reference: "MKP-0", member_id: "m1", principal: 10000, interest_amount: 1000, disbursed_on: "2025-04-01", due_on: "2099-01-01", status: "active" },
  ],
});
const view = buildLedgerView(snapshot, TODAY);
const history = buildHistoryView(snapshot, TODAY);

afterEach(cleanup);

describe("statement CSV", () => {
  it("writes each cycle's opening and lines with their state, and the closing of each member", () => {
    const current = "Mzunguko wa sasa";
    expect(statementCsvRows(allMemberStatements(history, CYCLE_ID)).slice(1)).toEqual([
      ["M/001", "Asha Juma", current, "", CARRIED_TEXT, "", "", 0, 11000, 0, ""],
      ["M/001", "Asha Juma", current, "2026-01-10", "Akiba", "HSA-1", 5000, 0, 11000, 0, statusLabel("reversed")],
      ["M/001", "Asha Juma", current, "", CLOSING_TEXT, "", "", 0, 11000, 0, ""],
      ["", "Baraka", current, "", CLOSING_TEXT, "", "", 0, 0, 0, ""],
    ]);
    const everyCycle = statementCsvRows([memberStatement(history, "m1", null)!]).slice(1);
    expect(everyCycle.map((row) => [row[2], row[4]])).toEqual([
      ["Mzunguko uliopita", "Hisa"],
      ["Mzunguko uliopita", "Mkopo: TZS 10,000 na riba TZS 1,000"],
      [current, CARRIED_TEXT],
      [current, "Akiba"],
      [current, CLOSING_TEXT],
    ]);
  });

  it.each([
    { ids: ["m1"], name: `taarifa-M-001-${TODAY}.csv` },
    { ids: ["m2"], name: `taarifa-Baraka-${TODAY}.csv` },
    { ids: ["m1", "m2"], name: `taarifa-za-wanachama-${TODAY}.csv` },
  ])("names the file of $ids $name", ({ ids, name }) => {
    const statements = ids.map((id) => memberStatement(history, id, null)!);
    expect(statementFileName(statements, TODAY)).toBe(name);
  });
});

describe("the printed page", () => {
  it("quotes the group's name safely inside the page margin", () => {
    expect(cssString('Umoja "Bora" \\ VICOBA\n')).toBe('"Umoja \\"Bora\\" \\\\ VICOBA "');
    const rule = pageRule({ groupName: "Umoja", printedOn: "02 Ago 2026" });
    expect(rule).toContain("size: A4");
    expect(rule).toContain('content: "Umoja · Imechapishwa 02 Ago 2026"');
    expect(rule).toContain('counter(page) " kati ya " counter(pages)');
  });
});

describe("StatementView", () => {
  it("shows one member over the page's cycle or every cycle, prints, and closes on Escape", () => {
    const onClose = vi.fn();
    const print = vi.spyOn(window, "print").mockImplementation(() => {});
    render(<StatementView data={view} history={history} memberId="m1" onClose={onClose} />);
    const dialog = screen.getByRole("dialog", { name: "Taarifa ya mwanachama" });
    const cycleChoice = within(dialog).getByRole("combobox");
    expect(within(cycleChoice).getAllByRole("option").map((option) => option.textContent)).toEqual(["Mzunguko wa sasa", "Mzunguko uliopita", "Mizunguko yote"]);
    expect(within(dialog).getByText(CARRIED_TEXT)).toBeTruthy();
    expect(dialog.querySelector(".statement-void")?.textContent).toContain("HSA-1");
    expect(dialog.querySelector(".statement-cycle-head")).toBeNull();
    fireEvent.change(cycleChoice, { target: { value: "" } });
    const heads = Array.from(dialog.querySelectorAll(".statement-cycle-head"), (row) => row.textContent);
    expect(heads.map((text) => text?.split(" · ")[0])).toEqual(["Mzunguko uliopita", "Mzunguko wa sasa"]);
    expect(within(dialog).getByText("MKP-0")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Chapisha" }));
    expect(print).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).toHaveBeenCalled();
  });

  it("sums the principal borrowed apart from its interest", () => {
    render(<StatementView data={view} history={history} memberId="m1" onClose={() => {}} />);
    fireEvent.change(screen.getByRole("combobox"), { target: { value: OLD_CYCLE } });
    const summary = screen.getByRole("region", { name: "Muhtasari wa taarifa" });
    const value = (label: string) => within(summary).getByText(label, { selector: "dt" }).nextElementSibling!.textContent;
    expect([value("Mikopo iliyochukuliwa"), value("Riba ya mikopo"), value("Salio la mkopo")]).toEqual(["TZS 10,000", "TZS 1,000", "TZS 11,000"]);
  });

  it("starts on the earlier cycle a page shows, as that cycle ended", () => {
    render(<StatementView data={buildLedgerView(snapshot, TODAY, OLD_CYCLE)} history={history} memberId="m1" onClose={() => {}} />);
    expect(screen.getByRole("combobox")).toHaveProperty("value", OLD_CYCLE);
    expect(screen.queryByText(CARRIED_TEXT)).toBeNull();
    expect(screen.getByText("MKP-0")).toBeTruthy();
    expect(screen.queryByText("HSA-1")).toBeNull();
  });

  it("waits for every cycle to be read with a spinner, the cycle choice already offered", () => {
    const { rerender } = render(<StatementView data={view} history={null} memberId="m1" onClose={() => {}} />);
    expect(screen.getByRole("status").textContent).toContain("Inapakia taarifa");
    expect(within(screen.getByRole("combobox")).getAllByRole("option")).toHaveLength(3);
    expect(screen.getByRole("button", { name: "Chapisha" })).toHaveProperty("disabled", true);
    rerender(<StatementView data={view} history={history} memberId="m1" onClose={() => {}} />);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByText(CARRIED_TEXT)).toBeTruthy();
  });

  it("puts every member in one document, and says so when there is no member", () => {
    render(<StatementView data={view} history={history} memberId={null} onClose={() => {}} />);
    expect(document.querySelectorAll(".statement-document")).toHaveLength(2);
    cleanup();
    render(<StatementView data={view} history={history} memberId="gone" onClose={() => {}} />);
    expect(screen.getByText("Mwanachama hapatikani")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Chapisha" })).toHaveProperty("disabled", true);
  });
});
