// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { formatDate } from "../../model/format";
import { buildLedgerView } from "../../model/ledgerView";
import { buildShareOutPlan } from "../../model/shareOut";
import { nextReference, NOW, stored, cycleEndRows, viewOf } from "../../model/testing/cycleEnd";
import { CYCLE_ID, members, snapshotWith, TODAY } from "../../model/testing/snapshots";
import { ReadOnlyViewContext } from "../blocks/readOnlyView";
import { ShareOutPage } from "../ledger/ShareOutPage";
import { MeetingsPage } from "../MeetingsPage";

afterEach(cleanup);

const DAY = "2026-07-04";
const onCash = { cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };

/** The box opens with 50,000. At the meeting: shares 30,000, Jamii 2,000, a loan of 20,000 out, one late. */
const data = buildLedgerView(
  snapshotWith({
    organizations: [{ id: "org-1", name: "Upendo VICOBA", opening_cash: 50000 }],
    members: members("Asha", "Juma"),
    meetings: [{ id: "mt1", cycle_id: CYCLE_ID, reference: "MKT-1", meeting_date: DAY, location: "Shuleni", status: "posted" }],
    meeting_attendance: [
      { meeting_id: "mt1", member_id: "m1", attendance_status: "present" },
      { meeting_id: "mt1", member_id: "m2", attendance_status: "late" },
    ],
    share_transactions: [{ ...onCash, id: "s1", member_id: "m1", meeting_id: "mt1", kind: "shares", share_count: 3, amount: 30000, transaction_date: DAY }],
    jamii_contributions: [{ ...onCash, id: "j1", member_id: "m1", meeting_id: "mt1", amount: 2000, contribution_date: DAY }],
    loans: [{ ...onCash, id: "l1", member_id: "m2", principal: 20000, interest_rate: 10, disbursed_on: DAY, due_on: "2026-12-31", status: "active" }],
  }),
  TODAY,
);

function openMeeting(): HTMLElement {
  const row = screen.getByRole("row", { name: /MKT-1/ });
  row.focus();
  fireEvent.click(row);
  return screen.getByRole("dialog", { name: "MKT-1" });
}

const rowTexts = (scope: HTMLElement, selector: string) =>
  Array.from(scope.querySelectorAll(selector), (row) => Array.from(row.children, (cell) => cell.textContent));

describe("the meeting's papers", { timeout: 20_000 }, () => {
  it("prints a summary with the attendance, the money by kind and the box by fund and account", async () => {
    render(<MeetingsPage data={data} />);
    const detail = openMeeting();
    await act(async () => fireEvent.click(within(detail).getByRole("button", { name: "Chapisha muhtasari wa mkutano" })));
    const paper = screen.getByRole("dialog", { name: "Muhtasari wa mkutano" });
    const document = within(paper).getByRole("article", { name: "Muhtasari wa mkutano" });
    expect(within(document).getByText(`MKT-1 · ${formatDate(DAY)} · Shuleni`)).toBeTruthy();
    expect(rowTexts(document, ".paper-attendance div")).toEqual([
      ["Waliohudhuria", "1"],
      ["Waliochelewa", "1"],
      ["Wasiokuwepo", "0"],
      ["Ruhusa", "0"],
    ]);
    const [cameIn, wentOut] = Array.from(document.querySelectorAll<HTMLElement>(".paper-money"));
    expect(rowTexts(cameIn, "tbody tr").slice(0, 3)).toEqual([
      ["Hisa", "1", "TZS 30,000"],
      ["Akiba", "—", "—"],
      ["Michango ya Jamii", "1", "TZS 2,000"],
    ]);
    expect(rowTexts(cameIn, "tfoot tr")).toEqual([["Jumla", "TZS 32,000"]]);
    expect(rowTexts(wentOut, "tfoot tr")).toEqual([["Jumla", "TZS 20,000"]]);
    expect(rowTexts(document, ".paper-box tbody tr:not(.paper-box-group)")).toEqual([
      ["Mfuko wa mikopo", "TZS 50,000", "TZS 60,000"],
      ["Mfuko wa Jamii", "TZS 0", "TZS 2,000"],
      ["Jumla sandukuni", "TZS 50,000", "TZS 62,000"],
      ["Taslimu", "TZS 50,000", "TZS 62,000"],
    ]);
    expect(Array.from(document.querySelectorAll(".paper-signature strong"), (name) => name.textContent)).toEqual(["Mwenyekiti", "Mweka hazina"]);
    const print = vi.spyOn(window, "print").mockImplementation(() => undefined);
    fireEvent.click(within(paper).getByRole("button", { name: "Chapisha" }));
    expect(print).toHaveBeenCalledOnce();
    expect(paper.querySelector("style")?.textContent).toContain("size: A4;");
    print.mockRestore();
  });

  it("shows the room the box after the meeting, keeps focus inside, and leaves with Escape to the meeting's dialog", async () => {
    render(<MeetingsPage data={data} />);
    const detail = openMeeting();
    const opener = within(detail).getByRole("button", { name: "Onyesha kwa wanachama" });
    opener.focus();
    await act(async () => fireEvent.click(opener));
    const room = screen.getByRole("dialog", { name: "Fedha za kikundi baada ya mkutano" });
    expect(within(room).getByText("Jumla sandukuni").nextElementSibling!.textContent).toBe("TZS 62,000");
    expect(rowTexts(room, ".projection-funds div")).toEqual([
      ["Mfuko wa mikopo", "TZS 60,000"],
      ["Mfuko wa Jamii", "TZS 2,000"],
    ]);
    expect(within(room).getByRole("region", { name: "Vilivyotoka" }).textContent).toContain("Mikopo iliyotolewaTZS 20,000");
    const [closeIcon, closeButton] = within(room).getAllByRole("button", { name: /^Funga$/ });
    expect(document.activeElement).toBe(closeIcon);
    closeButton.focus();
    fireEvent.keyDown(closeButton, { key: "Tab" });
    expect(document.activeElement).toBe(closeIcon);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog", { name: "Fedha za kikundi baada ya mkutano" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "MKT-1" })).toBe(detail);
    expect(document.activeElement).toBe(opener);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("offers the papers, and nothing that writes, in an earlier cycle's view; none for a meeting taken back", () => {
    const reversed = buildLedgerView(
      snapshotWith({ meetings: [{ id: "mt2", cycle_id: CYCLE_ID, reference: "MKT-2", meeting_date: DAY, status: "reversed" }] }),
      TODAY,
    );
    const buttons = (dialog: HTMLElement) => within(dialog).getAllByRole("button").map((button) => button.textContent);
    render(
      <ReadOnlyViewContext.Provider value>
        <MeetingsPage data={data} notify={vi.fn()} />
      </ReadOnlyViewContext.Provider>,
    );
    expect(buttons(openMeeting())).toEqual(["", "Funga", "Chapisha muhtasari wa mkutano", "Onyesha kwa wanachama"]);
    cleanup();
    render(<MeetingsPage data={reversed} notify={vi.fn()} />);
    fireEvent.click(screen.getByRole("row", { name: /MKT-2/ }));
    expect(buttons(screen.getByRole("dialog", { name: "MKT-2" }))).toEqual(["", "Funga"]);
  });
});

describe("the share-out sheet", () => {
  it("is offered once the check stored its lines, on a landscape page with the signature column and totals", () => {
    render(<ShareOutPage data={viewOf(cycleEndRows())} notify={vi.fn()} />);
    expect(screen.queryByRole("button", { name: "Chapisha karatasi ya mgao" })).toBeNull();
    cleanup();
    const view = viewOf(stored(cycleEndRows(), buildShareOutPlan(viewOf(cycleEndRows()), NOW, nextReference)));
    render(<ShareOutPage data={view} notify={vi.fn()} />);
    fireEvent.click(screen.getByRole("button", { name: "Chapisha karatasi ya mgao" }));
    const paper = screen.getByRole("dialog", { name: "Karatasi ya mgao" });
    expect(paper.querySelector("style")?.textContent).toContain("size: A4 landscape;");
    const table = paper.querySelector<HTMLElement>(".paper-sheet")!;
    expect(Array.from(table.querySelectorAll("thead th"), (cell) => cell.textContent)).toEqual([
      "Na.",
      "Mwanachama",
      "Hisa",
      "Mtaji",
      "Sehemu ya faida",
      "Makato",
      "Atalipwa",
      "Sahihi / Alama ya kidole",
    ]);
    const lines = view.shareOutLines.filter((line) => line.grossPayout !== 0 || line.eligibleShares !== 0);
    const bodyRows = rowTexts(table, "tbody tr");
    expect(bodyRows).toHaveLength(lines.length);
    expect(bodyRows.every((cells) => cells[7] === "")).toBe(true);
    const sum = (pick: (line: (typeof lines)[number]) => number) => lines.reduce((total, line) => total + pick(line), 0);
    const money = (amount: number) => `TZS ${amount.toLocaleString("en-US")}`;
    expect(rowTexts(table, "tfoot tr")[0].slice(1, 6)).toEqual([
      String(sum((line) => line.eligibleShares)),
      money(sum((line) => line.memberCapital)),
      money(sum((line) => line.surplusShare)),
      money(sum((line) => line.deductions)),
      money(sum((line) => line.finalPayout)),
    ]);
    expect(Array.from(paper.querySelectorAll(".paper-signature strong"), (name) => name.textContent)).toEqual(["Mwenyekiti", "Mweka hazina", "Katibu"]);
  });
});
