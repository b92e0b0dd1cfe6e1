import { describe, expect, it } from "vitest";
import {
  accountBook,
  accountHoldsMoneyText,
  accountTypeLabel,
  ACCOUNT_NAME_REQUIRED,
  ACCOUNT_NAME_TAKEN,
  ACCOUNT_ROLE_REFUSED,
  ACCOUNT_TYPE_REQUIRED,
  buildAccountPlan,
  buildAccountSwitchPlan,
  defaultAccountId,
  LAST_ACCOUNT_REFUSED,
} from "./cashAccounts";
import { SESSION_ENDED_TEXT } from "./ledgerClient";
import { buildLedgerView } from "./ledgerView";
import { chairperson, CYCLE_ID, members, ORG_ID, snapshotWith, TODAY } from "./testing/snapshots";
import type { LedgerView } from "./types";

const accounts = [
  { id: "cash-1", organization_id: ORG_ID, name: "Taslimu", account_type: "cash", is_active: true },
  { id: "bank-1", organization_id: ORG_ID, name: "NMB Benki", account_type: "bank", is_active: true },
  { id: "mpesa-1", organization_id: ORG_ID, name: "M-Pesa", account_type: "mobile_money", is_active: false },
];

const money = (table: string, id: string, account: string, amount: number, date: string, extra: object = {}) => ({
  id,
  cycle_id: CYCLE_ID,
  cash_account_id: account,
  reference: `${table}-${id}`,
  amount,
  status: "posted",
  created_at: `${date}T08:00:00Z`,
  ...extra,
});

/** Shares of 70000 into the box and 30000 into the bank, an expense of 5000 paid from the bank. */
function group(role = "chairperson", records: Record<string, unknown[]> = {}): LedgerView {
  return buildLedgerView(
    snapshotWith(
      {
        cash_accounts: accounts,
        members: members("Asha", "Juma"),
        share_transactions: [
          money("HSA", "s1", "cash-1", 70000, "2026-02-01", { member_id: "m1", kind: "shares", transaction_date: "2026-02-01" }),
          money("HSA", "s2", "bank-1", 30000, "2026-02-02", { member_id: "m2", kind: "shares", transaction_date: "2026-02-02" }),
        ],
        expenses: [money("MTM", "e1", "bank-1", 5000, "2026-02-03", { category: "Ada ya benki", transaction_date: "2026-02-03" })],
        ...records,
      },
      { ...chairperson, role },
    ),
    TODAY,
  );
}

describe("account types", () => {
  it.each([
    ["cash", "Taslimu"],
    ["bank", "Benki"],
    ["mobile_money", "Pesa ya simu"],
    ["", "Taslimu"],
    ["sacco", "Akaunti nyingine"],
  ])("%s reads %s", (type, label) => {
    expect(accountTypeLabel(type)).toBe(label);
  });

  it("lists every account, switched-off ones too, for the settings", () => {
    expect(group().allCashAccounts).toEqual([
      { id: "cash-1", name: "Taslimu", type: "cash", isActive: true },
      { id: "bank-1", name: "NMB Benki", type: "bank", isActive: true },
      { id: "mpesa-1", name: "M-Pesa", type: "mobile_money", isActive: false },
    ]);
  });
});

describe("the account a form starts on", () => {
  it.each([
    { name: "the cash box even when listed after the bank", accounts: [{ id: "b", type: "bank" }, { id: "c", type: "cash" }], chosen: "c" },
    { name: "an account stored without a type, as the seed's box", accounts: [{ id: "m", type: "mobile_money" }, { id: "x", type: "" }], chosen: "x" },
    { name: "the first account when none is cash", accounts: [{ id: "m", type: "mobile_money" }, { id: "b", type: "bank" }], chosen: "m" },
    { name: "nothing when the group keeps no account", accounts: [], chosen: "" },
  ])("is $name", ({ accounts: offered, chosen }) => {
    expect(defaultAccountId(offered)).toBe(chosen);
  });
});

describe("adding an account", () => {
  it.each([
    { name: "a secretary", role: "secretary", account: { name: "CRDB", type: "bank" }, refusal: ACCOUNT_ROLE_REFUSED },
    { name: "an empty name", role: "treasurer", account: { name: "   ", type: "bank" }, refusal: ACCOUNT_NAME_REQUIRED, field: "name" },
    { name: "an unknown type", role: "treasurer", account: { name: "CRDB", type: "sacco" }, refusal: ACCOUNT_TYPE_REQUIRED, field: "account_type" },
    { name: "a name taken in other letters", role: "chairperson", account: { name: " nmb benki ", type: "bank" }, refusal: ACCOUNT_NAME_TAKEN, field: "name" },
    { name: "the name of a switched-off account", role: "chairperson", account: { name: "M-PESA", type: "mobile_money" }, refusal: ACCOUNT_NAME_TAKEN, field: "name" },
  ])("refuses $name", ({ role, account, refusal, field }) => {
    expect(buildAccountPlan(group(role), account)).toEqual(field ? { refusal, field } : { refusal });
  });

  it("refuses when the session has no user", () => {
    const view = { ...group(), user: { ...chairperson, id: "" } };
    expect(buildAccountPlan(view, { name: "CRDB", type: "bank" })).toEqual({ refusal: SESSION_ENDED_TEXT });
  });

  it("stores the active account and its audit row, naming the same id, in one plan", () => {
    const outcome = buildAccountPlan(group("treasurer"), { name: "  Tigo Pesa ", type: "mobile_money" });
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    expect(outcome.successText).toBe("Akaunti Tigo Pesa (Pesa ya simu) imeongezwa.");
    const [account, audit] = outcome.plan;
    expect(outcome.plan).toHaveLength(2);
    expect(account).toMatchObject({ table: "cash_accounts", action: "insert" });
    const row = account.payload as Record<string, unknown>;
    expect(row).toEqual({
      id: row.id,
      organization_id: ORG_ID,
      name: "Tigo Pesa",
      account_type: "mobile_money",
      is_active: true,
      created_by: "user-1",
    });
    expect(audit).toMatchObject({
      table: "audit_logs",
      action: "insert",
      payload: {
        organization_id: ORG_ID,
        actor_id: "user-1",
        action: "cash_account.created",
        entity_type: "cash_accounts",
        entity_id: row.id,
        reason: outcome.successText,
      },
    });
  });
});

describe("switching an account off or on", () => {
  const setting = (view: LedgerView, id: string) => view.allCashAccounts.find((account) => account.id === id)!;

  it.each([
    {
      name: "an account that still holds money",
      view: () => group(),
      id: "bank-1",
      refusal: accountHoldsMoneyText("NMB Benki", 25000),
    },
    {
      name: "an account overdrawn in the books",
      view: () => group("chairperson", { expenses: [money("MTM", "e1", "bank-1", 40000, "2026-02-03", { category: "Ada", transaction_date: "2026-02-03" })] }),
      id: "bank-1",
      refusal: accountHoldsMoneyText("NMB Benki", -10000),
    },
    {
      name: "the last active account",
      view: () => group("chairperson", { cash_accounts: [accounts[0], { ...accounts[1], is_active: false }], share_transactions: [], expenses: [] }),
      id: "cash-1",
      refusal: LAST_ACCOUNT_REFUSED,
    },
    { name: "anything for a secretary", view: () => group("secretary"), id: "mpesa-1", refusal: ACCOUNT_ROLE_REFUSED },
  ])("refuses $name", ({ view, id, refusal }) => {
    const built = view();
    expect(buildAccountSwitchPlan(built, setting(built, id))).toEqual({ refusal });
  });

  it.each([
    { name: "off, once its money has moved", id: "bank-1", expenses: [money("MTM", "e1", "bank-1", 30000, "2026-02-03", { category: "Ada", transaction_date: "2026-02-03" })], from: true, text: "Akaunti NMB Benki imesimamishwa." },
    { name: "on again", id: "mpesa-1", expenses: undefined, from: false, text: "Akaunti M-Pesa imewashwa." },
  ])("switches an account $name with its audit row", ({ id, expenses, from, text }) => {
    const view = group("treasurer", expenses ? { expenses } : {});
    const outcome = buildAccountSwitchPlan(view, setting(view, id));
    if ("refusal" in outcome) throw new Error(outcome.refusal);
    expect(outcome).toEqual({
      successText: text,
      plan: [
        {
          table: "cash_accounts",
          action: "update",
          payload: { is_active: !from },
          filters: [
            { column: "id", operator: "eq", value: id },
            { column: "organization_id", operator: "eq", value: ORG_ID },
          ],
          select: false,
          single: false,
        },
        expect.objectContaining({
          table: "audit_logs",
          payload: expect.objectContaining({
            action: "cash_account.updated",
            entity_type: "cash_accounts",
            entity_id: id,
            old_data: { is_active: from },
            new_data: { is_active: !from },
          }),
        }),
      ],
    });
  });
});

describe("the cash book of one account", () => {
  it("keeps that account's entries, newest first, each with the account's own balance after it", () => {
    const view = group();
    expect(accountBook(view, "bank-1").map((entry) => [entry.reference, entry.runningBalance])).toEqual([
      ["MTM-e1", 25000],
      ["HSA-s2", 30000],
    ]);
    expect(accountBook(view, "cash-1").map((entry) => [entry.reference, entry.runningBalance])).toEqual([["HSA-s1", 70000]]);
  });

  it("ends on the balance the account shows and has nothing for a switched-off account", () => {
    const view = group();
    for (const account of view.cashAccounts) expect(accountBook(view, account.id)[0]?.runningBalance ?? 0).toBe(account.balance);
    expect(accountBook(view, "mpesa-1")).toEqual([]);
  });
});
