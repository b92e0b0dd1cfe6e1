// @vitest-environment jsdom
// The share-out check is offered until the cycle's share-out is paid. Afterwards the page header no
// longer shows it, and the check's dialog (still reachable from the command palette) says why and
// cannot be saved; a cycle closed in the settings is refused the same way.
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildShareOutPlan, SHARE_OUT_ALREADY_PAID } from "../model/shareOut";
import { buildApprovalPlan, buildPaymentPlan, CLOSED_CYCLE_TEXT } from "../model/shareOutPayment";
import { cycleEndRows, nextReference, NOW, stored, viewOf } from "../model/testing/cycleEnd";
import type { StoredRows } from "../model/testing/storedRecords";
import { PageHeader } from "./PageHeader";
import { RecordingModal } from "../recording/RecordingModal";

const checked = (rows: StoredRows) => stored(rows, buildShareOutPlan(viewOf(rows), NOW, nextReference));
/** Each step stores its plan on the rows the step before left. */
function approved(rows: StoredRows): StoredRows {
  const ready = checked(rows);
  return stored(ready, buildApprovalPlan(viewOf(ready), NOW));
}
function paid(rows: StoredRows): StoredRows {
  const ready = approved(rows);
  return stored(ready, buildPaymentPlan(viewOf(ready), { cashAccountId: "cash-1", paidOn: "2026-08-02" }, NOW, nextReference));
}
function closedInSettings(rows: StoredRows): StoredRows {
  return { ...rows, cycles: rows.cycles.map((cycle) => ({ ...cycle, status: "closed" })) };
}

afterEach(cleanup);

function headerButtons(rows: StoredRows): string[] {
  render(
    <PageHeader activeView="mgao" organizationName="Upendo" role="chairperson" view={viewOf(rows)} onAction={vi.fn()} onCycleSelect={vi.fn()} />,
  );
  return screen.queryAllByRole("button").map((button) => button.textContent ?? "");
}

describe("the share-out check in the page header", () => {
  it.each<[string, string[], (rows: StoredRows) => StoredRows]>([
    ["not checked", ["Endesha hakikisho"], (rows) => rows],
    ["checked", ["Endesha hakikisho"], checked],
    ["approved", ["Endesha hakikisho"], approved],
    ["paid", [], paid],
    ["closed in the settings", [], closedInSettings],
  ])("%s: buttons %j", (_state, buttons, reach) => {
    expect(headerButtons(reach(cycleEndRows()))).toEqual(buttons);
  });
});

describe("the share-out check's dialog", () => {
  it.each<[string, (rows: StoredRows) => StoredRows, string]>([
    ["paid", paid, SHARE_OUT_ALREADY_PAID],
    ["closed in the settings", closedInSettings, CLOSED_CYCLE_TEXT],
  ])("%s: says why and cannot be saved", (_state, reach, reason) => {
    render(<RecordingModal type="shareout" data={viewOf(reach(cycleEndRows()))} onClose={vi.fn()} notify={vi.fn()} />);
    expect(screen.getByRole("alert").textContent).toBe(`Hakikisho haliwezi kuendeshwa${reason}`);
    expect(document.querySelector<HTMLButtonElement>("button[type=submit]")!.disabled).toBe(true);
  });

  it("before payment shows the checklist and can be run", () => {
    render(<RecordingModal type="shareout" data={viewOf(approved(cycleEndRows()))} onClose={vi.fn()} notify={vi.fn()} />);
    expect(screen.getByText("Wanachama wenye hisa")).toBeTruthy();
    expect(document.querySelector<HTMLButtonElement>("button[type=submit]")!.disabled).toBe(false);
  });
});
