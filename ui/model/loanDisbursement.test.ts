import { describe, expect, expectTypeOf, it } from "vitest";
import type { DataClient } from "../foundation/dataClient";
import { beforeJoiningText, futureDateText } from "./cycleDates";
import { SESSION_ENDED_TEXT, type LedgerClient } from "./ledgerClient";
import { buildLedgerView } from "./ledgerView";
import {
  addMonths,
  ALREADY_DISBURSED,
  buildDisbursementPlan,
  canOfferDisbursement,
  DISBURSE_ACCOUNT_REFUSED,
  DISBURSE_DATE_REFUSED,
  DISBURSE_ROLE_REFUSED,
  disburseLoan,
  disbursementWarnings,
  loanTerms,
} from "./loanDisbursement";
import { fakeClient, failing } from "./testing/fakeClient";
import { chairperson, CYCLE_ID, members, ORG_ID, snapshotWith } from "./testing/snapshots";

const NOW = new Date("2026-01-31T10:15:00.000Z");
const TODAY = "2026-01-31";

const application = {
  id: "app-1",
  cycle_id: CYCLE_ID,
  member_id: "m1",
  reference: "OMB-1",
  requested_principal: 200000,
  requested_interest_rate: 10,
  requested_months: 6,
  status: "pending",
};

/** Another member's shares put 250000 into the cash box (and the bank 250000 too), more than the loan. */
const fundRows = [
  { id: "s-fund", cycle_id: CYCLE_ID, member_id: "m2", kind: "shares", share_count: 25, amount: 250000, cash_account_id: "cash-1", status: "posted" },
  { id: "s-bank", cycle_id: CYCLE_ID, member_id: "m2", kind: "savings", amount: 250000, cash_account_id: "bank-1", status: "posted" },
];

function viewWith(records: Record<string, unknown[]> = {}, user: typeof chairperson | null = chairperson) {
  return buildLedgerView(
    snapshotWith({ members: members("Asha Mussa"), loan_applications: [application], share_transactions: fundRows, ...records }, user),
    TODAY,
  );
}

describe("month arithmetic", () => {
  it.each([
    ["2026-01-31", 1, "2026-03-03"],
    ["2024-01-31", 1, "2024-03-02"],
    ["2026-01-31", 6, "2026-07-31"],
    ["2026-08-31", 1, "2026-10-01"],
    ["2026-11-15", 3, "2027-02-15"],
    ["2026-03-10", 0, "2026-03-10"],
    ["2026-12-31", 12, "2027-12-31"],
  ])("%s + %d months = %s", (date, months, expected) => {
    expect(addMonths(date, months)).toBe(expected);
  });
});

describe("loan terms", () => {
  it.each([
    { amount: 200000, rate: 10, interest: 20000, total: 220000 },
    { amount: 10001, rate: 5, interest: 500, total: 10501 },
    { amount: 10010, rate: 5, interest: 501, total: 10511 },
    { amount: 150000, rate: 0, interest: 0, total: 150000 },
    { amount: 1500, rate: 5.1, interest: 77, total: 1577 },
    { amount: 1000, rate: 16.15, interest: 162, total: 1162 },
  ])("$amount at $rate % gives interest $interest", ({ amount, rate, interest, total }) => {
    const row = { ...viewWith().loanApplications[0], amount, interestRate: rate };
    expect(loanTerms(row, TODAY)).toMatchObject({ principal: amount, interestAmount: interest, totalDue: total });
  });

  it("counts the due dates from today", () => {
    expect(loanTerms(viewWith().loanApplications[0], TODAY)).toMatchObject({ disbursedOn: TODAY, firstDueOn: "2026-03-03", dueOn: "2026-07-31", termMonths: 6 });
  });
});

describe("offering the action", () => {
  it.each([
    { status: "pending", role: "chairperson", loans: [], offered: true },
    { status: "draft", role: "loan_committee", loans: [], offered: true },
    { status: "approved", role: "treasurer", loans: [], offered: true },
    { status: "rejected", role: "chairperson", loans: [], offered: false },
    { status: "pending", role: "secretary", loans: [], offered: false },
    { status: "pending", role: "chairperson", loans: [{ id: "l1", application_id: "app-1" }], offered: false },
  ])("$status for $role with $loans.length loan(s): $offered", ({ status, role, loans, offered }) => {
    const view = viewWith({ loan_applications: [{ ...application, status }], loans }, { ...chairperson, role });
    expect(canOfferDisbursement(view.loanApplications[0], view)).toBe(offered);
  });
});

describe("disbursing a loan", () => {
  it("sends the loan, the approval, the decision and the audit event as one plan", async () => {
    const view = viewWith();
    const client = fakeClient();
    const outcome = await disburseLoan(view.loanApplications[0], view, client, NOW, (prefix) => `${prefix}-0000000011`);
    expect(outcome).toEqual({ close: true, changed: true, message: "Mkopo wa Asha Mussa umeidhinishwa na sasa unaweza kurejeshwa." });
    expect(client.requests).toEqual([]);
    expect(client.transactions).toHaveLength(1);
    const plan = client.transactions[0];
    const loanId = (plan[0].payload as { id: string }).id;
    expect(loanId).toMatch(/^[0-9a-f-]{36}$/);
    expect(plan).toEqual([
      {
        table: "loans",
        action: "insert",
        payload: {
          id: loanId,
          organization_id: ORG_ID,
          cycle_id: CYCLE_ID,
          application_id: "app-1",
          member_id: "m1",
          cash_account_id: "cash-1",
          reference: "MKP-0000000011",
          principal: 200000,
          interest_rate: 10,
          interest_method: "flat",
          interest_amount: 20000,
          total_due: 220000,
          term_months: 6,
          disbursed_on: "2026-01-31",
          first_due_on: "2026-03-03",
          due_on: "2026-07-31",
          status: "active",
          posted_at: "2026-01-31T10:15:00.000Z",
          created_by: "user-1",
        },
        filters: [],
        select: false,
        single: false,
      },
      {
        table: "loan_applications",
        action: "update",
        payload: { status: "approved" },
        filters: [
          { column: "id", operator: "eq", value: "app-1" },
          { column: "organization_id", operator: "eq", value: ORG_ID },
        ],
        select: false,
        single: false,
      },
      {
        table: "loan_decisions",
        action: "insert",
        payload: {
          organization_id: ORG_ID,
          loan_application_id: "app-1",
          decision: "approve",
          comments: "Ombi limeidhinishwa na mkopo umetolewa kupitia dashibodi.",
          decided_by: "user-1",
        },
        filters: [],
        select: false,
        single: false,
      },
      {
        table: "audit_logs",
        action: "insert",
        payload: {
          organization_id: ORG_ID,
          actor_id: "user-1",
          action: "loan.disbursed",
          entity_type: "loans",
          entity_id: loanId,
          reason: "Mkopo wa Asha Mussa umetolewa.",
        },
        filters: [],
        select: false,
        single: false,
      },
    ]);
  });

  it("writes the loan without an account when no cash account is active", () => {
    const view = viewWith({ cash_accounts: [{ id: "cash-1", is_active: false }] });
    const built = buildDisbursementPlan(view.loanApplications[0], view, NOW, (prefix) => prefix);
    expect("plan" in built && built.plan[0].payload).toMatchObject({ cash_account_id: null });
  });

  it("gives the loan a reference that no row of the group has", async () => {
    const clockDigits = String(NOW.getTime() % 100_000_000).padStart(8, "0");
    const taken = Array.from({ length: 90 }, (_, index) => `MKP-${clockDigits}${index + 10}`);
    const view = viewWith({ repayments: taken.map((reference, index) => ({ id: `r${index}`, reference, status: "reversed" })) });
    const client = fakeClient();
    await disburseLoan(view.loanApplications[0], view, client, NOW);
    const { reference } = client.transactions[0][0].payload as { reference: string };
    expect(reference).toMatch(/^MKP-\d{10}$/);
    expect(taken).not.toContain(reference);
  });

  it.each<{ name: string; records: Record<string, unknown[]>; user: typeof chairperson; outcome: { close: boolean; message: string } }>([
    { name: "a secretary", records: {}, user: { ...chairperson, role: "secretary" }, outcome: { close: false, message: DISBURSE_ROLE_REFUSED } },
    {
      name: "an application already paid out",
      records: { loans: [{ id: "l1", application_id: "app-1" }] },
      user: chairperson,
      outcome: { close: true, message: ALREADY_DISBURSED },
    },
    { name: "a user without an id", records: {}, user: { ...chairperson, id: "" }, outcome: { close: false, message: SESSION_ENDED_TEXT } },
  ])("writes nothing for $name", async ({ records, user, outcome }) => {
    const view = viewWith(records, user);
    const client = fakeClient();
    expect(await disburseLoan(view.loanApplications[0], view, client, NOW)).toEqual({ ...outcome, changed: false });
    expect(client.transactions).toEqual([]);
    expect(client.requests).toEqual([]);
  });

  it.each([
    ["the loan insert", failing("loans", "insert", "database is locked")],
    ["the application update", failing("loan_applications", "update", "database is locked")],
    ["the audit event", failing("audit_logs", "insert", "database is locked")],
  ])("fails as a whole, dialog open, with the host's text when %s fails", async (_, respond) => {
    const view = viewWith();
    const client = fakeClient(respond);
    expect(await disburseLoan(view.loanApplications[0], view, client, NOW)).toEqual({
      close: false,
      changed: false,
      message: "Mkopo haujatolewa: database is locked",
    });
    expect(client.transactions).toHaveLength(1);
  });

  it("pays out on the confirmed day from the chosen account, the due dates counted from that day", async () => {
    const view = viewWith({ cash_accounts: [{ id: "cash-1", name: "Taslimu" }, { id: "bank-1", name: "Benki" }] });
    const client = fakeClient();
    const outcome = await disburseLoan(view.loanApplications[0], view, client, NOW, undefined, { disbursedOn: "2026-01-15", cashAccountId: "bank-1" });
    expect(outcome.changed).toBe(true);
    expect(client.transactions[0][0].payload).toMatchObject({
      cash_account_id: "bank-1",
      disbursed_on: "2026-01-15",
      first_due_on: "2026-02-15",
      due_on: "2026-07-15",
      posted_at: "2026-01-31T10:15:00.000Z",
    });
  });

  it.each([
    { name: "an empty day", choice: { disbursedOn: "", cashAccountId: "cash-1" }, refusal: DISBURSE_DATE_REFUSED, field: "disbursed_on" },
    { name: "a day that does not exist", choice: { disbursedOn: "2026-02-30", cashAccountId: "cash-1" }, refusal: DISBURSE_DATE_REFUSED, field: "disbursed_on" },
    { name: "an account the group does not have", choice: { disbursedOn: TODAY, cashAccountId: "gone" }, refusal: DISBURSE_ACCOUNT_REFUSED, field: "cash_account_id" },
    { name: "no account while the group has one", choice: { disbursedOn: TODAY, cashAccountId: null }, refusal: DISBURSE_ACCOUNT_REFUSED, field: "cash_account_id" },
    { name: "a day after today", choice: { disbursedOn: "2026-02-01", cashAccountId: "cash-1" }, refusal: futureDateText(TODAY), field: "disbursed_on" },
    { name: "a day before the cycle", choice: { disbursedOn: "2025-12-31", cashAccountId: "cash-1" }, refusal: "Tarehe isiwe kabla ya mzunguko kuanza (01 Jan 2026).", field: "disbursed_on" },
  ])("keeps the dialog open and writes nothing for $name", async ({ choice, refusal, field }) => {
    const view = viewWith();
    const client = fakeClient();
    expect(await disburseLoan(view.loanApplications[0], view, client, NOW, undefined, choice)).toEqual({ close: false, changed: false, message: refusal, field });
    expect(client.transactions).toEqual([]);
  });

  // Checked by the type checker: the shared client can be handed to the model's actions.  // Checked by the type checker: the shared client can be handed to the model's actions.
  it("refuses a day before the borrower joined", async () => {
    const joined = members("Asha Mussa").map((member) => ({ ...member, joined_on: "2026-01-20" }));
    const view = viewWith({ members: joined });
    const outcome = await disburseLoan(view.loanApplications[0], view, fakeClient(), NOW, undefined, { disbursedOn: "2026-01-19", cashAccountId: "cash-1" });
    expect(outcome).toEqual({ close: false, changed: false, message: beforeJoiningText("2026-01-20"), field: "disbursed_on" });
  });

  it("accepts the shared data client", () => {
    expectTypeOf<DataClient>().toExtend<LedgerClient>();
  });
});

describe("warnings before paying out", () => {
  const savings = (amount: number) => ({ id: `s-${amount}`, cycle_id: CYCLE_ID, member_id: "m1", kind: "savings", amount, status: "posted" });
  const othersShares = (amount: number) => ({ id: "s-other", cycle_id: CYCLE_ID, member_id: "m2", kind: "shares", share_count: 1, amount, status: "posted" });
  const cycleWith = (multiple: number) => [{ id: CYCLE_ID, name: "Mzunguko", starts_on: "2026-01-01", share_price: 10000, loan_savings_multiple: multiple }];

  // The application asks for 200000.
  it.each<{ name: string; records: Record<string, unknown[]>; warnings: string[] }>([
    { name: "enough cash and no limit set", records: { share_transactions: [othersShares(250000)] }, warnings: [] },
    {
      name: "more than the loan fund holds: a refusal, not a warning",
      records: { share_transactions: [othersShares(150000), savings(5000)], jamii_contributions: [{ id: "j1", amount: 90000, status: "posted" }] },
      warnings: [],
    },
    {
      name: "above three times her savings",
      records: { cycles: cycleWith(3), share_transactions: [othersShares(400000), savings(50000)] },
      warnings: ["Mtaji unazidi kikomo cha sera: mara 3 ya hisa na akiba za Asha Mussa (TZS 50,000) ni TZS 150,000."],
    },
    { name: "within five times her savings", records: { cycles: cycleWith(5), share_transactions: [othersShares(400000), savings(50000)] }, warnings: [] },
    {
      name: "both at once, with no savings at all",
      records: { cycles: cycleWith(2), share_transactions: [othersShares(100000)] },
      warnings: ["Mtaji unazidi kikomo cha sera: mara 2 ya hisa na akiba za Asha Mussa (TZS 0) ni TZS 0."],
    },
  ])("$name", ({ records, warnings }) => {
    const view = viewWith(records);
    expect(disbursementWarnings(view.loanApplications[0], view)).toEqual(warnings);
  });
});

describe("money the loan fund does not hold", () => {
  const box = (amount: number, accountId = "cash-1") => ({
    id: `s-${accountId}-${amount}`,
    cycle_id: CYCLE_ID,
    member_id: "m2",
    kind: "shares",
    share_count: 1,
    amount,
    cash_account_id: accountId,
    status: "posted",
  });
  const jamii = (amount: number) => ({ id: "j1", cycle_id: CYCLE_ID, member_id: "m2", amount, cash_account_id: "cash-1", status: "posted" });
  const accounts = [
    { id: "cash-1", name: "Taslimu", account_type: "cash" },
    { id: "bank-1", name: "Benki", account_type: "bank" },
  ];

  // The application asks for 200000.
  it.each<{ name: string; records: Record<string, unknown[]>; accountId: string; refusal: string | null }>([
    {
      name: "the walkthrough: 124000 in the loan fund, 27000 of Jamii money beside it",
      records: { share_transactions: [box(124000)], jamii_contributions: [jamii(27000)] },
      accountId: "cash-1",
      refusal:
        "Mfuko wa mikopo una TZS 124,000 tu; TZS 200,000 haziwezi kutoka humo. Fedha za Jamii (TZS 27,000) si za mikopo, matumizi wala mgao.",
    },
    {
      name: "the loan fund holds it but the chosen account does not",
      records: { cash_accounts: accounts, share_transactions: [box(150000), box(100000, "bank-1")] },
      accountId: "bank-1",
      refusal: "Benki ina TZS 100,000 tu; TZS 200,000 haziwezi kutoka humo.",
    },
    { name: "exactly what the fund and the account hold", records: { share_transactions: [box(200000)] }, accountId: "cash-1", refusal: null },
  ])("$name", ({ records, accountId, refusal }) => {
    const view = viewWith(records);
    const built = buildDisbursementPlan(view.loanApplications[0], view, NOW, () => "MKP-1", { disbursedOn: TODAY, cashAccountId: accountId });
    expect("refusal" in built ? built.refusal : null).toBe(refusal);
  });
});
