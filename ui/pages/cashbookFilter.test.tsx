// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import { CYCLE_ID, members, snapshotWith, TODAY } from "../model/testing/snapshots";
import { CashBookPage } from "./CashBookPage";
import { ALL_ACCOUNTS, cashbookShown } from "./cashbookFilter";

afterEach(cleanup);

const posted = (id: string, date: string, extra: object) => ({ id, cycle_id: CYCLE_ID, status: "posted", created_at: `${date}T08:00:00Z`, ...extra });

/**
 * Shares of 80000 into the box, 50000 of them banked, an expense of 2000 paid from the bank and
 * a savings deposit of 5000 recorded without an account.
 */
const data = buildLedgerView(
  snapshotWith({
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
      { id: "bank-1", name: "NMB", account_type: "bank", is_active: true },
    ],
    members: members("Asha"),
    share_transactions: [
      posted("s1", "2026-02-01", { reference: "HSA-1", member_id: "m1", kind: "shares", amount: 80000, cash_account_id: "cash-1", transaction_date: "2026-02-01" }),
      posted("s2", "2026-02-04", { reference: "HSA-2", member_id: "m1", kind: "savings", amount: 5000, transaction_date: "2026-02-04" }),
    ],
    cash_transfers: [
      posted("t1", "2026-02-02", { reference: "HAM-1", from_account_id: "cash-1", to_account_id: "bank-1", amount: 50000, transfer_date: "2026-02-02" }),
    ],
    expenses: [posted("e1", "2026-02-03", { reference: "MTM-1", category: "Ada ya benki", amount: 2000, cash_account_id: "bank-1", transaction_date: "2026-02-03" })],
  }),
  TODAY,
);

const bookRows = () =>
  Array.from(screen.getByRole("table", { name: /^Miamala ya/ }).querySelectorAll("tbody tr"), (row) => {
    const cells = Array.from(row.children, (cell) => cell.textContent);
    return [cells[0], cells.at(-2), cells.at(-1)];
  });

const choose = (name: string) => fireEvent.click(within(screen.getByRole("group", { name: "Chuja kitabu cha fedha kwa akaunti" })).getByRole("button", { name }));

describe("the cash book shown", () => {
  it.each([
    {
      name: "the whole box for every account",
      accountId: ALL_ACCOUNTS,
      title: "Miamala ya kitabu cha fedha",
      lines: [
        ["HSA-2", 83000],
        ["MTM-1", 78000],
        ["HAM-1", 80000],
        ["HAM-1", 30000],
        ["HSA-1", 80000],
      ],
    },
    {
      name: "the bank's own lines and balance",
      accountId: "bank-1",
      title: "Miamala ya NMB",
      lines: [
        ["MTM-1", 48000],
        ["HAM-1", 50000],
      ],
    },
    { name: "the box's own lines and balance", accountId: "cash-1", title: "Miamala ya Taslimu", lines: [["HAM-1", 30000], ["HSA-1", 80000]] },
    { name: "the whole box again for an account no longer active", accountId: "gone-1", title: "Miamala ya kitabu cha fedha", lines: 5 },
  ])("is $name", ({ accountId, title, lines }) => {
    const shown = cashbookShown(data, accountId);
    expect(shown.title).toBe(title);
    const figures = shown.entries.map((entry) => [entry.reference, entry.runningBalance]);
    if (typeof lines === "number") expect(figures).toHaveLength(lines);
    else expect(figures).toEqual(lines);
  });
});

describe("the cash book page", () => {
  it("shows each account's balance and lets the book be narrowed to one account and back", () => {
    render(<CashBookPage data={data} notify={vi.fn()} />);
    const cards = Array.from(screen.getByRole("region", { name: "Akaunti za fedha" }).querySelectorAll(".account-card"), (card) => [
      card.querySelector(".account-name")?.textContent,
      card.querySelector(".account-balance")?.textContent,
    ]);
    expect(cards).toEqual([
      ["Taslimu", "TZS 30,000"],
      ["NMBBenki", "TZS 48,000"],
    ]);
    const pressed = () =>
      within(screen.getByRole("group", { name: "Chuja kitabu cha fedha kwa akaunti" }))
        .getAllByRole("button")
        .map((button) => [button.textContent, button.getAttribute("aria-pressed")]);
    expect(pressed()).toEqual([
      ["Akaunti zote", "true"],
      ["Taslimu", "false"],
      ["NMB", "false"],
    ]);

    choose("NMB");
    expect(screen.getByRole("heading", { name: "Miamala ya NMB" })).toBeTruthy();
    expect(screen.queryByRole("columnheader", { name: "Akaunti" })).toBeNull();
    expect(bookRows()).toEqual([
      ["MTM-1", "\u2212TZS 2,000", "TZS 48,000"],
      ["HAM-1", "+TZS 50,000", "TZS 50,000"],
    ]);
    expect(pressed()[2]).toEqual(["NMB", "true"]);

    choose("Akaunti zote");
    expect(screen.getByRole("heading", { name: "Miamala ya kitabu cha fedha" })).toBeTruthy();
    expect(bookRows()).toHaveLength(5);
  });

  it("offers no choice of account when the group keeps one", () => {
    render(<CashBookPage data={buildLedgerView(snapshotWith(), TODAY)} notify={vi.fn()} />);
    expect(screen.queryByRole("group", { name: "Chuja kitabu cha fedha kwa akaunti" })).toBeNull();
  });
});
