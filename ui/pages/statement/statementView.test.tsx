// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { statusLabel } from "../../model/format";
import { buildLedgerView } from "../../model/ledgerView";
import { allMemberStatements, memberStatement } from "../../model/statement";
import { OLD_CYCLE, twoCycles } from "../../model/testing/cycles";
import { CYCLE_ID, snapshotWith, TODAY } from "../../model/testing/snapshots";
import { cssString, pageRule } from "./printPage";
import { statementCsvRows, statementFileName } from "./statementCsv";
import { StatementView } from "./StatementView";

const view = buildLedgerView(
  snapshotWith({
    cycles: twoCycles(),
    members: [
      { id: "m1", full_name: "Asha Juma", member_no: "M/001", status: "active" },
      { id: "m2", full_name: "Baraka", member_no: "", status: "active" },
    ],
    share_transactions: [
      { id: "s0", cycle_id: OLD_CYCLE, member_id: "m1", kind: "shares", amount: 7000, transaction_date: "2025-03-01", status: "posted" },
      { id: "s1", cycle_id: CYCLE_ID, reference: "HSA-1", member_id: "m1", kind: "savings", amount: 5000, transaction_date: "2026-01-10", status: "reversed" },
    ],
  }),
  TODAY,
);

afterEach(cleanup);

describe("statement CSV", () => {
  it("writes the opening, every line with its state and the closing of each member", () => {
    expect(statementCsvRows(allMemberStatements(view, CYCLE_ID)).slice(1)).toEqual([
      ["M/001", "Asha Juma", "", "Salio kutoka mizunguko mingine", "", "", 7000, 0, 0, ""],
      ["M/001", "Asha Juma", "2026-01-10", "Akiba", "HSA-1", 5000, 7000, 0, 0, statusLabel("reversed")],
      ["M/001", "Asha Juma", "", "Jumla mwishoni", "", "", 7000, 0, 0, ""],
      ["", "Baraka", "", "Jumla mwishoni", "", "", 0, 0, 0, ""],
    ]);
  });

  it.each([
    { ids: ["m1"], name: `taarifa-M-001-${TODAY}.csv` },
    { ids: ["m2"], name: `taarifa-Baraka-${TODAY}.csv` },
    { ids: ["m1", "m2"], name: `taarifa-za-wanachama-${TODAY}.csv` },
  ])("names the file of $ids $name", ({ ids, name }) => {
    const statements = ids.map((id) => memberStatement(view, id, null)!);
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
  it("shows one member over the chosen cycle, prints, and closes on Escape", () => {
    const onClose = vi.fn();
    const print = vi.spyOn(window, "print").mockImplementation(() => {});
    render(<StatementView data={view} memberId="m1" onClose={onClose} />);
    const dialog = screen.getByRole("dialog", { name: "Taarifa ya mwanachama" });
    expect(within(dialog).getByText("Salio kutoka mizunguko mingine")).toBeTruthy();
    expect(dialog.querySelector(".statement-void")?.textContent).toContain("HSA-1");
    fireEvent.change(within(dialog).getByRole("combobox"), { target: { value: "" } });
    expect(within(dialog).queryByText("Salio kutoka mizunguko mingine")).toBeNull();
    fireEvent.click(within(dialog).getByRole("button", { name: "Chapisha" }));
    expect(print).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).toHaveBeenCalled();
  });

  it("puts every member in one document, and says so when there is no member", () => {
    render(<StatementView data={view} memberId={null} onClose={() => {}} />);
    expect(document.querySelectorAll(".statement-document")).toHaveLength(2);
    cleanup();
    render(<StatementView data={view} memberId="gone" onClose={() => {}} />);
    expect(screen.getByText("Mwanachama hapatikani")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Chapisha" })).toHaveProperty("disabled", true);
  });
});
