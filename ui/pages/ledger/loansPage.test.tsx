// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { dayFirstText } from "../../foundation/dayFirstDate";
import { DESKTOP_REFRESH_EVENT } from "../../foundation/desktopRouter";
import { todayIso } from "../../model/format";
import { buildLedgerView } from "../../model/ledgerView";
import { chairperson, snapshotWith, TODAY } from "../../model/testing/snapshots";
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

describe("LoansPage loans", () => {
  it("shows a reversed loan with no balance, in its row and its dialog", () => {
    const loan = { id: "l1", member_id: "m1", reference: "MKP-1", principal: 60000, interest_rate: 10, disbursed_on: "2026-07-01", due_on: "2026-12-31", status: "reversed" };
    render(<LoansPage data={buildLedgerView(snapshotWith({ ...records, loans: [loan] }), TODAY)} notify={vi.fn()} />);
    const table = screen.getByRole("table", { name: "Mikopo" });
    const column = Array.from(table.querySelectorAll("th"), (heading) => heading.textContent).indexOf("Salio");
    const row = within(table).getByRole("row", { name: /MKP-1/ });
    expect(row.children[column].textContent).toBe("TZS 0");
    expect(row.textContent).toContain("TZS 66,000");
    fireEvent.click(row);
    const dialog = screen.getByRole("dialog", { name: "MKP-1" });
    expect(within(dialog).getByText("Salio baada ya marejesho", { selector: "dt" }).nextElementSibling!.textContent).toBe("TZS 0");
  });
});

describe("paying a loan out", () => {
  // Another member's 300,000 is in the bank; the cash box is empty.
  const banked = { id: "s-bank", cycle_id: "cycle-1", member_id: "m2", kind: "shares", share_count: 30, amount: 300000, cash_account_id: "bank-1", status: "posted" };
  const data = buildLedgerView(
    snapshotWith({
      ...records,
      share_transactions: [banked],
      cash_accounts: [
        { id: "cash-1", name: "Taslimu" },
        { id: "bank-1", name: "Benki" },
      ],
    }),
    TODAY,
  );
  type Requests = { table: string; payload: Record<string, unknown> }[];
  const batches: Requests[] = [];
  /** A stand-in host that stores every batch, or refuses it with the given text. */
  function hostAnswering(refusal: string | null) {
    batches.length = 0;
    window.__FERNO_INVOKE__ = async (command, args) => {
      if (command !== "desktop_mutate_batch") throw new Error(`unexpected ${command}`);
      if (refusal) throw refusal;
      const { requests } = args as { requests: Requests };
      batches.push(requests);
      return { data: requests.map(() => null) };
    };
  }
  afterEach(() => {
    delete window.__FERNO_INVOKE__;
  });

  async function openConfirmation(notify = vi.fn()) {
    render(<LoansPage data={data} notify={notify} />);
    fireEvent.click(screen.getByText("OMB-1"));
    fireEvent.click(screen.getByRole("button", { name: "Idhinisha na toa mkopo" }));
    const dialog = await screen.findByRole("dialog", { name: "Thibitisha kutoa mkopo" });
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "OMB-1" })).toBeNull());
    return dialog;
  }

  it("opens a confirmation with the day, the account and the loan's figures, refuses an account short of it, and writes nothing on Ghairi", async () => {
    hostAnswering(null);
    const dialog = await openConfirmation();
    expect((screen.getByLabelText("Tarehe ya kutolewa") as HTMLInputElement).value).toBe(dayFirstText(todayIso()));
    expect((screen.getByLabelText("Akaunti inayotoa fedha") as HTMLSelectElement).value).toBe("cash-1");
    fireEvent.change(screen.getByLabelText("Tarehe ya kutolewa"), { target: { value: "2026-01-31" } });
    expect(Array.from(dialog.querySelectorAll(".dialog-figures div"), (item) => item.textContent)).toEqual([
      "MtajiTZS 200,000",
      "Riba (10% ya mkopo wote)TZS 20,000",
      "Jumla ya kurejeshaTZS 220,000",
      "Muda6 miezi",
      "Marejesho ya kwanza03 Mac 2026",
      "Tarehe ya mwisho31 Jul 2026",
    ]);
    // The cash box holds nothing: the loan cannot leave it, and the button says so by being off.
    expect(within(dialog).getByRole("alert").textContent).toBe("Taslimu ina TZS 0 tu; TZS 200,000 haziwezi kutoka humo.");
    expect((screen.getByRole("button", { name: "Toa mkopo" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Akaunti inayotoa fedha"), { target: { value: "bank-1" } });
    expect(within(dialog).queryByRole("alert")).toBeNull();
    expect((screen.getByRole("button", { name: "Toa mkopo" }) as HTMLButtonElement).disabled).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Ghairi" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(batches).toEqual([]);
  });

  it("pays out on the confirmed day from the chosen account, then notifies, refreshes and closes", async () => {
    hostAnswering(null);
    const notify = vi.fn();
    const refreshed = vi.fn();
    window.addEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    await openConfirmation(notify);
    fireEvent.change(screen.getByLabelText("Tarehe ya kutolewa"), { target: { value: "2026-07-20" } });
    fireEvent.change(screen.getByLabelText("Akaunti inayotoa fedha"), { target: { value: "bank-1" } });
    fireEvent.click(screen.getByRole("button", { name: "Toa mkopo" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    window.removeEventListener(DESKTOP_REFRESH_EVENT, refreshed);
    expect(batches.map((requests) => requests.map((request) => request.table))).toEqual([["loans", "loan_applications", "loan_decisions", "audit_logs"]]);
    expect(batches[0][0].payload).toMatchObject({ cash_account_id: "bank-1", disbursed_on: "2026-07-20", due_on: "2027-01-20" });
    expect(notify).toHaveBeenCalledWith("Mkopo wa Neema Mollel umeidhinishwa na sasa unaweza kurejeshwa.");
    expect(refreshed).toHaveBeenCalledTimes(1);
  });

  it.each([
    { name: "the host refuses it", refusal: "hitilafu", day: "2026-07-20", text: "Mkopo haujatolewa: hitilafu" },
    { name: "the day is not a whole date", refusal: null, day: "", text: "Weka tarehe sahihi ambayo mkopo unatolewa." },
  ])("keeps the confirmation open with what was typed and its text when $name", async ({ refusal, day, text }) => {
    hostAnswering(refusal);
    const notify = vi.fn();
    const dialog = await openConfirmation(notify);
    fireEvent.change(screen.getByLabelText("Tarehe ya kutolewa"), { target: { value: day } });
    fireEvent.change(screen.getByLabelText("Akaunti inayotoa fedha"), { target: { value: "bank-1" } });
    fireEvent.click(screen.getByRole("button", { name: "Toa mkopo" }));
    expect((await within(dialog).findByRole("alert")).textContent).toBe(text);
    expect((screen.getByLabelText("Akaunti inayotoa fedha") as HTMLSelectElement).value).toBe("bank-1");
    expect((screen.getByRole("button", { name: "Toa mkopo" }) as HTMLButtonElement).disabled).toBe(false);
    expect(batches).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
  });
});
