// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_REFRESH_EVENT } from "../../foundation/desktopRouter";
import { buildClosingPlan, defaultClosingChoice, PAY_OR_CONFIRM_TEXT } from "../../model/cycleClosing";
import { buildShareOutPlan } from "../../model/shareOut";
import { APPROVE_ROLE_REFUSED, buildApprovalPlan, buildPaymentPlan, FIGURES_CHANGED_TEXT, PAY_ROLE_REFUSED } from "../../model/shareOutPayment";
import { asRole, cycleEndRows, nextReference, NOW, stored, viewOf } from "../../model/testing/cycleEnd";
import { CYCLE_ID } from "../../model/testing/snapshots";
import type { StoredRows } from "../../model/testing/storedRecords";
import { ShareOutPage } from "./ShareOutPage";

const checked = (rows: StoredRows) => stored(rows, buildShareOutPlan(viewOf(rows), NOW, nextReference));
const approved = (rows: StoredRows) => stored(rows, buildApprovalPlan(viewOf(rows), NOW));
const paid = (rows: StoredRows) =>
  stored(rows, buildPaymentPlan(viewOf(rows), { cashAccountId: "cash-1", paidOn: "2026-08-02" }, NOW, nextReference));
function closedCycle(rows: StoredRows): StoredRows {
  const view = viewOf(rows);
  return stored(rows, buildClosingPlan(view, { ...defaultClosingChoice(view.cycle!, view, NOW), closedOn: "2026-08-02" }, NOW, nextReference));
}

const rowsAt = {
  none: () => cycleEndRows(),
  draft: () => checked(cycleEndRows()),
  approved: () => approved(checked(cycleEndRows())),
  paid: () => paid(approved(checked(cycleEndRows()))),
};

type Requests = { table: string; action: string; payload: unknown }[];
const batches: Requests[] = [];

beforeEach(() => {
  batches.length = 0;
  window.__FERNO_INVOKE__ = async (command, args) => {
    if (command !== "desktop_mutate_batch") throw new Error(`unexpected ${command}`);
    const { requests } = args as { requests: Requests };
    batches.push(requests);
    return { data: requests.map(() => null) };
  };
});
afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
});

const stagePanel = () => screen.getByRole("region", { name: "Mwisho wa mzunguko" });
const button = (name: string) => screen.queryByRole("button", { name }) as HTMLButtonElement | null;
const stepMarks = () =>
  Array.from(stagePanel().querySelectorAll(".shareout-step"), (step) => step.className.replace("shareout-step shareout-step-", ""));

describe("the share-out page at each stage of the cycle's end", () => {
  it.each<[string, () => StoredRows, string, string[], string[]]>([
    ["none", rowsAt.none, "Hakikisho bado", ["current", "waiting", "waiting", "waiting"], ["Funga mzunguko"]],
    ["draft", rowsAt.draft, "Rasimu", ["done", "current", "waiting", "waiting"], ["Idhinisha mgao", "Funga mzunguko"]],
    ["approved", rowsAt.approved, "Umeidhinishwa", ["done", "done", "current", "waiting"], ["Lipa mgao", "Funga mzunguko"]],
    ["paid", rowsAt.paid, "Umelipwa", ["done", "done", "done", "current"], ["Funga mzunguko"]],
  ])("%s: badge, steps and the buttons a chairperson may press", (_stage, rows, badge, marks, buttons) => {
    render(<ShareOutPage data={viewOf(rows())} notify={vi.fn()} />);
    expect(within(stagePanel()).getByText(badge)).toBeTruthy();
    expect(stepMarks()).toEqual(marks);
    const shown = within(stagePanel())
      .queryAllByRole("button")
      .filter((element) => !(element as HTMLButtonElement).disabled)
      .map((element) => element.textContent);
    expect(shown).toEqual(buttons);
  });

  it("once paid shows what was paid and no longer the figures of a fresh check", () => {
    render(<ShareOutPage data={viewOf(rowsAt.paid())} notify={vi.fn()} />);
    expect(stagePanel().textContent).toContain("TZS 295,000 zimelipwa kwa wanachama 2");
    expect(screen.queryByRole("region", { name: "Jumla ya mgao" })).toBeNull();
    expect(document.querySelector(".readiness-panel")).toBeNull();
  });

  it.each([
    ["approved", rowsAt.approved, "Atakayolipwa"],
    ["paid", rowsAt.paid, "Amelipwa"],
  ])("%s: the members' payout column reads %s", (_stage, rows, heading) => {
    render(<ShareOutPage data={viewOf(rows())} notify={vi.fn()} />);
    const headings = Array.from(document.querySelectorAll("th"), (cell) => cell.textContent);
    expect(headings).toContain(heading);
  });

  it("shows an earlier, closed cycle read-only, without any button", () => {
    const view = viewOf(closedCycle(rowsAt.paid()), undefined, CYCLE_ID);
    expect(view.readOnly).toBe(true);
    render(<ShareOutPage data={view} notify={vi.fn()} />);
    expect(within(stagePanel()).getByText("Mzunguko umefungwa")).toBeTruthy();
    expect(stepMarks()).toEqual(["done", "done", "done", "done"]);
    expect(stagePanel().textContent).toContain("Mzunguko huu ulifungwa tarehe 02 Ago 2026");
    expect(within(stagePanel()).queryAllByRole("button")).toEqual([]);
  });

  it("says plainly when the figures changed since the check, and holds approval until a new one", () => {
    const rows = rowsAt.draft();
    rows.expenses = rows.expenses.map((row) => ({ ...row, status: "reversed" }));
    render(<ShareOutPage data={viewOf(rows)} notify={vi.fn()} />);
    expect(within(stagePanel()).getByRole("alert").textContent).toBe(FIGURES_CHANGED_TEXT);
    expect(button("Idhinisha mgao")?.disabled).toBe(true);
  });

  it.each<[string, () => StoredRows, string, string]>([
    ["a treasurer cannot approve", rowsAt.draft, "Idhinisha mgao", APPROVE_ROLE_REFUSED],
    ["a secretary cannot pay", rowsAt.approved, "Lipa mgao", PAY_ROLE_REFUSED],
  ])("%s and is told why", (_name, rows, label, reason) => {
    const role = label === "Lipa mgao" ? "secretary" : "treasurer";
    render(<ShareOutPage data={viewOf(rows(), asRole(role))} notify={vi.fn()} />);
    const pressed = button(label)!;
    expect(pressed.disabled).toBe(true);
    expect(document.getElementById(pressed.getAttribute("aria-describedby")!)?.textContent).toBe(reason);
  });
});

describe("acting from the page", () => {
  it("approves in one transaction, reloads and tells it", async () => {
    const notify = vi.fn();
    const refreshed = vi.fn();
    window.addEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    render(<ShareOutPage data={viewOf(rowsAt.draft())} notify={notify} />);
    fireEvent.click(button("Idhinisha mgao")!);
    await waitFor(() => expect(notify).toHaveBeenCalledWith("Mgao umeidhinishwa; sasa unaweza kulipwa."));
    expect(batches.map((batch) => batch.map((request) => request.table))).toEqual([["share_out_cycles", "audit_logs"]]);
    expect(refreshed).toHaveBeenCalledTimes(1);
    window.removeEventListener(DESKTOP_REFRESH_EVENT, refreshed);
  });

  it("pays from the chosen account after showing the totals", async () => {
    const notify = vi.fn();
    render(<ShareOutPage data={viewOf(rowsAt.approved())} notify={notify} />);
    fireEvent.click(button("Lipa mgao")!);
    const dialog = screen.getByRole("dialog", { name: "Lipa mgao" });
    const figures = () =>
      Array.from(dialog.querySelectorAll(".dialog-figures > div"), (item) => [
        item.querySelector("dt")?.textContent,
        item.querySelector("dd")?.textContent,
      ]);
    // Taslimu holds the opening 100,000 + 280,000: 380,000 − 295,000 = 85,000 stays; the loan fund keeps
    // the 100,000 it opened with, as the check said.
    expect(figures()).toEqual([
      ["Jumla ya malipo", "TZS 295,000"],
      ["Wanachama wanaolipwa", "2"],
      ["Salio la akaunti baadaye", "TZS 85,000"],
      ["Kitabaki kwenye mfuko wa mikopo", "TZS 100,000"],
      ["Mikopo inayokatwa", "TZS 124,500"],
      ["Faini zinazokatwa", "TZS 8,000"],
    ]);
    expect(within(dialog).queryByRole("alert")).toBeNull();
    // Benki holds 20,000: the payment is refused before any press, and the button is off.
    fireEvent.change(within(dialog).getByLabelText("Akaunti inayotoa fedha"), { target: { value: "bank-1" } });
    expect(figures()[2]).toEqual(["Salio la akaunti baadaye", "TZS -275,000"]);
    expect(within(dialog).getByRole("alert").textContent).toContain("Benki ina TZS 20,000 tu; TZS 295,000 haziwezi kutoka humo.");
    expect((within(dialog).getByRole("button", { name: "Lipa mgao" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText("Akaunti inayotoa fedha"), { target: { value: "cash-1" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Lipa mgao" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Lipa mgao" })).toBeNull());
    expect(notify).toHaveBeenCalledWith("Mgao umelipwa: TZS 295,000 kwa wanachama 2.");
    const [batch] = batches;
    expect(batch.map((request) => request.table)).toEqual(["share_out_payouts", "repayments", "income_transactions", "share_out_cycles", "audit_logs"]);
    expect((batch[0].payload as { cash_account_id: string }[]).map((row) => row.cash_account_id)).toEqual(["cash-1", "cash-1"]);
  });

  it("closes the cycle only with the confirmation when no share-out was paid, shown beside the box", async () => {
    const notify = vi.fn();
    render(<ShareOutPage data={viewOf(rowsAt.none())} notify={notify} />);
    fireEvent.click(button("Funga mzunguko")!);
    const dialog = screen.getByRole("dialog", { name: "Funga mzunguko" });
    expect(dialog.textContent).toContain("TZS 5,000 za Jamii zitahamia mzunguko mpya kama salio la kuanzia.");
    expect((within(dialog).getByLabelText("Jina la mzunguko mpya") as HTMLInputElement).value).toMatch(/^Mzunguko \d{4}/);
    fireEvent.click(within(dialog).getByRole("button", { name: "Funga mzunguko" }));
    await waitFor(() => expect(within(dialog).getByText(PAY_OR_CONFIRM_TEXT)).toBeTruthy());
    expect(batches).toEqual([]);

    fireEvent.click(within(dialog).getByLabelText("Kikundi hakifanyi mgao mzunguko huu"));
    fireEvent.change(within(dialog).getByLabelText("Jina la mzunguko mpya"), { target: { value: "Mzunguko wa pili" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Funga mzunguko" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Funga mzunguko" })).toBeNull());
    expect(notify).toHaveBeenCalledWith('Mzunguko "Mzunguko 2026" umefungwa na "Mzunguko wa pili" umeanza.');
    expect(batches[0].map((request) => `${request.action} ${request.table}`)).toEqual([
      "update cycles",
      "insert cycles",
      "insert loan_policy_bands",
      "insert audit_logs",
      "insert audit_logs",
    ]);
  });
});
