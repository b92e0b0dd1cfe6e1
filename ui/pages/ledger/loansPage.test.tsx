// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_REFRESH_EVENT } from "../../foundation/desktopRouter";
import { buildLedgerView } from "../../model/ledgerView";
import { fakeClient, failing } from "../../model/testing/fakeClient";
import { chairperson, snapshotWith, TODAY } from "../../model/testing/snapshots";
import { approveLoan } from "./approveLoan";
import { LoansPage } from "./LoansPage";

const application = {
  id: "app-1",
  cycle_id: "cycle-1",
  member_id: "m1",
  reference: "OMB-1",
  requested_principal: 200000,
  requested_interest_rate: 10,
  requested_months: 6,
  status: "pending",
};
const records = { members: [{ id: "m1", full_name: "Neema Mollel" }], loan_applications: [application] };

afterEach(cleanup);

describe("LoansPage applications", () => {
  it.each([
    ["chairperson", true],
    ["secretary", false],
  ])("offers the disbursement to a %s: %s", (role, offered) => {
    const data = buildLedgerView(snapshotWith(records, { ...chairperson, role }), TODAY);
    render(<LoansPage data={data} notify={vi.fn()} />);
    expect(screen.getByText("Bado hayajatolewa").previousSibling?.textContent).toBe("1");
    fireEvent.click(screen.getByText("OMB-1"));
    expect(screen.getByRole("dialog", { name: "OMB-1" }).textContent).toContain("Ombi la mkopo");
    expect(screen.queryByRole("button", { name: "Idhinisha na toa mkopo" }) !== null).toBe(offered);
  });

  it("lists a paid-out application's loan instead of the application", () => {
    const loan = { id: "l1", application_id: "app-1", member_id: "m1", reference: "MKP-1", principal: 200000, interest_rate: 10, due_on: "2026-12-31", status: "active" };
    const data = buildLedgerView(snapshotWith({ ...records, loans: [loan] }), TODAY);
    render(<LoansPage data={data} notify={vi.fn()} />);
    expect(screen.queryByText("Maombi ya mikopo")).toBeNull();
    expect(screen.getByText("MKP-1")).toBeTruthy();
    expect(screen.getByText("Bado hayajatolewa").previousSibling?.textContent).toBe("0");
  });
});

describe("approveLoan", () => {
  const data = buildLedgerView(snapshotWith(records), TODAY);

  it("notifies, raises the refresh signal and closes after writing the loan", async () => {
    const notify = vi.fn();
    const refreshed = vi.fn();
    window.addEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    const client = fakeClient();
    const answer = await act(() => approveLoan(data.loanApplications[0], data, notify, client));
    window.removeEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    expect(answer).toBe(true);
    expect(notify).toHaveBeenCalledWith("Mkopo wa Neema Mollel umeidhinishwa na sasa unaweza kurejeshwa.");
    expect(refreshed).toHaveBeenCalledTimes(1);
    expect(client.requests.map((request) => request.table)).toEqual(["loans", "loan_applications", "loan_decisions", "audit_logs"]);
  });

  it("keeps the dialog open and does not refresh when the loan is not written", async () => {
    const notify = vi.fn();
    const refreshed = vi.fn();
    window.addEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    const answer = await approveLoan(data.loanApplications[0], data, notify, fakeClient(failing("loans", "insert", "hitilafu")));
    window.removeEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    expect(answer).toBe(false);
    expect(notify).toHaveBeenCalledWith("Mkopo haujatolewa. Hakikisha ombi na mwanachama bado vipo, kisha ujaribu tena.");
    expect(refreshed).not.toHaveBeenCalled();
  });
});
