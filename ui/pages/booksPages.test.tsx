// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import { CYCLE_ID, members, snapshotWith, TODAY } from "../model/testing/snapshots";
import { CashBookPage } from "./CashBookPage";
import { DashboardPage } from "./DashboardPage";
import { ShareOutPage } from "./ledger/ShareOutPage";
import { SharesPage } from "./ledger/SharesPage";
import { MeetingsPage } from "./MeetingsPage";
import { MembersPage } from "./MembersPage";

afterEach(cleanup);

const shares = (id: string, memberId: string, count: number) => ({
  id,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  kind: "shares",
  share_count: count,
  amount: count * 10000,
  cash_account_id: "cash-1",
  status: "posted",
});
const count = (id: string, date: string, system: number, counted: number, status = "posted") => ({
  id,
  reference: `HKF-${id}`,
  reconciled_on: date,
  system_balance: system,
  counted_balance: counted,
  status,
});

/** Shares 50000 and Jamii 36000 in, a loan of 20000 out: loan fund 30000, Jamii 36000, box 66000. */
function books(reconciliations: unknown[] = []) {
  return buildLedgerView(
    snapshotWith({
      members: members("Asha", "Juma"),
      share_transactions: [shares("s1", "m1", 2), shares("s2", "m2", 3)],
      loans: [{ id: "l1", cycle_id: CYCLE_ID, member_id: "m2", reference: "MKP-1", principal: 20000, cash_account_id: "cash-1", status: "active" }],
      jamii_contributions: [{ id: "j1", cycle_id: CYCLE_ID, member_id: "m1", reference: "JAM-1", amount: 36000, cash_account_id: "cash-1", status: "posted" }],
      reconciliations,
    }),
    TODAY,
  );
}

const fundFigures = () =>
  Array.from(screen.getByRole("region", { name: "Fedha za kikundi" }).querySelectorAll(".funds-figure"), (figure) => [
    figure.querySelector("dt")!.textContent,
    figure.querySelector("strong")!.textContent,
  ]);

describe("the funds in the box", () => {
  it.each([
    { name: "before any count", counts: [], badge: "Fedha bado hazijahesabiwa" },
    { name: "after a count that agrees", counts: [count("1", "2026-07-01", 66000, 66000)], badge: "Fedha zimehakikiwa" },
    {
      name: "after a count with a difference, the later one standing over an earlier agreeing one",
      counts: [count("1", "2026-07-01", 66000, 66000), count("2", "2026-07-20", 66000, 61500), count("3", "2026-07-25", 1, 1, "reversed")],
      badge: "Fedha zimehesabiwa: tofauti TZS 4,500 (pungufu)",
    },
  ])("shows the loan fund, the Jamii fund and the box on the dashboard $name", ({ counts, badge }) => {
    const data = books(counts);
    render(
      <DashboardPage
        activeView="muhtasari"
        data={data}
        members={data.members}
        query=""
        setQuery={vi.fn()}
        changeView={vi.fn()}
        notify={vi.fn()}
        openStatement={vi.fn()}
      />,
    );
    expect(fundFigures()).toEqual([
      ["Mfuko wa mikopo", "TZS 30,000"],
      ["Mfuko wa Jamii", "TZS 36,000"],
      ["Jumla sandukuni", "TZS 66,000"],
    ]);
    const panel = screen.getByRole("region", { name: "Fedha za kikundi" });
    expect(within(panel).getByText(badge)).toBeTruthy();
    if (badge !== "Fedha zimehakikiwa") expect(panel.textContent).not.toContain("Fedha zimehakikiwa");
  });

  it("marks the social fund's lines in the cash book and names the member", () => {
    render(<CashBookPage data={books()} notify={vi.fn()} />);
    expect(fundFigures().map(([, amount]) => amount)).toEqual(["TZS 30,000", "TZS 36,000", "TZS 66,000"]);
    const line = screen.getByRole("row", { name: /JAM-1/ });
    expect(within(line).getByText("Jamii")).toBeTruthy();
    expect(within(line).getByText("Asha")).toBeTruthy();
    expect(screen.getByRole("row", { name: /MKP-1/ }).textContent).not.toContain("Jamii");
  });
});

describe("a meeting's attendance", () => {
  const data = buildLedgerView(
    snapshotWith({
      members: members("Asha", "Juma", "Neema"),
      meetings: [{ id: "mt1", reference: "MKT-1", meeting_date: "2026-07-04", status: "posted", expected_total: 32000, received_total: 32000 }],
      meeting_attendance: [
        { meeting_id: "mt1", member_id: "m1", attendance_status: "present" },
        { meeting_id: "mt1", member_id: "m2", attendance_status: "excused" },
        { meeting_id: "mt1", member_id: "m3", attendance_status: "absent" },
      ],
      share_transactions: [{ ...shares("s1", "m1", 3), meeting_id: "mt1" }],
      jamii_contributions: [{ id: "j1", meeting_id: "mt1", member_id: "m1", amount: 2000, status: "posted" }],
    }),
    TODAY,
  );

  it("counts the excused member as excused in the list and the detail, which lists every member", () => {
    render(<MeetingsPage data={data} />);
    const row = screen.getByRole("row", { name: /MKT-1/ });
    expect(row.textContent).toContain("1 walihudhuria · 1 ruhusa · 1 hawakufika");
    fireEvent.click(row);
    const dialog = screen.getByRole("dialog", { name: "MKT-1" });
    const field = (label: string) => within(dialog).getByText(label, { selector: "dt" }).nextElementSibling!.textContent;
    expect([field("Waliohudhuria"), field("Ruhusa"), field("Wasiokuwepo")]).toEqual(["1", "1", "1"]);
    const lines = Array.from(dialog.querySelectorAll(".meeting-members tbody tr"), (line) =>
      Array.from(line.children, (cell) => cell.textContent),
    );
    expect(lines).toEqual([
      ["Asha", "Amefika", "3 · TZS 30,000", "—", "TZS 2,000", "TZS 32,000"],
      ["Juma", "Ruhusa", "—", "—", "—", "TZS 0"],
      ["Neema", "Hayupo", "—", "—", "—", "TZS 0"],
    ]);
  });
});

describe("the meeting list", () => {
  it("lists the newest meeting first; of one day, the correction before the meeting it replaced", () => {
    const meeting = (id: string, date: string, status = "posted") => ({ id, cycle_id: CYCLE_ID, reference: id, meeting_date: date, status });
    const data = buildLedgerView(
      snapshotWith({ meetings: [meeting("MKT-1", "2026-11-30"), meeting("MKT-2", "2026-12-07", "reversed"), meeting("MKT-4", "2026-12-14"), meeting("MKT-3", "2026-12-07")] }),
      TODAY,
    );
    render(<MeetingsPage data={data} />);
    const table = screen.getByRole("table", { name: "Mikutano ya kikundi" });
    expect(Array.from(table.querySelectorAll("tbody tr"), (row) => row.children[0].textContent)).toEqual(["MKT-4", "MKT-3", "MKT-2", "MKT-1"]);
  });
});

describe("the savings average with a member who left", () => {
  // Two active members with 30,000 and 10,000; the one who left had saved 18,000.
  const data = buildLedgerView(
    snapshotWith({
      members: [...members("Asha", "Juma"), { id: "m3", full_name: "Neema", status: "left" }],
      share_transactions: [shares("s1", "m1", 3), shares("s2", "m2", 1), { ...shares("s3", "m3", 0), kind: "savings", amount: 18000 }],
    }),
    TODAY,
  );
  const props = { activeView: "muhtasari" as const, data, members: data.members, query: "", setQuery: vi.fn(), changeView: vi.fn(), notify: vi.fn(), openStatement: vi.fn() };
  const cardValue = (label: string) => screen.getByText(label).closest(".metric-card")!.querySelector(".metric-value")!.textContent;

  it.each([
    ["the dashboard", () => render(<DashboardPage {...props} />), "Akiba kwa mwanachama"],
    ["the members page", () => render(<MembersPage {...props} activeView="wanachama" />), "Wastani wa akiba"],
    ["the shares page", () => render(<SharesPage data={data} notify={vi.fn()} />), "Wastani"],
  ])("on %s is the active members' money over the active members", (_, show, label) => {
    show();
    expect(cardValue(label)).toBe("TZS 20,000");
  });
});

describe("the share-out page", () => {
  it("shows the totals row and, with a debt beyond a gross, payouts of exactly the loan fund and what stays owed", () => {
    const data = buildLedgerView(
      snapshotWith({
        members: members("Asha", "Juma"),
        share_transactions: [shares("s1", "m1", 1), shares("s2", "m2", 9)],
        loans: [{ id: "l1", cycle_id: CYCLE_ID, member_id: "m1", principal: 40000, interest_amount: 4000, total_due: 44000, due_on: "2027-01-01", status: "active" }],
        fines: [{ id: "f1", cycle_id: CYCLE_ID, member_id: "m1", reference: "FNI-1", amount: 4000, payment_status: "unpaid" }],
      }),
      TODAY,
    );
    render(<ShareOutPage data={data} notify={vi.fn()} />);
    const readiness = document.querySelector(".readiness-panel")!;
    expect(readiness.textContent).toContain("Data iko tayari kwa hakikisho");
    const totals = screen.getByRole("region", { name: "Jumla ya mgao" });
    expect(Array.from(totals.querySelectorAll("th"), (cell) => cell.textContent)).toEqual([
      "Mtaji",
      "Hasara ya mzunguko",
      "Makato",
      "Malipo ya mgao",
      "Fedha za mfuko wa mikopo",
      "Kitabaki kwenye mfuko",
    ]);
    // The 40,000 lent out of the box comes back only as far as Asha's gross: the rest is a loss by shares.
    expect(Array.from(totals.querySelectorAll("td"), (cell) => cell.textContent)).toEqual([
      "TZS 100,000",
      "\u2212TZS 33,333",
      "TZS 6,667",
      "TZS 60,000",
      "TZS 60,000",
      "TZS 0",
    ]);
    expect(totals.textContent).toContain("Malipo ya mgao ni sawa na fedha zote za mfuko wa mikopo; mfuko utabaki na TZS 0.");
    expect(totals.textContent).toContain("Wanachama bado wanadaiwa TZS 41,333 zaidi ya mgao wao.");
    expect(within(totals).queryByRole("alert")).toBeNull();
  });
});
