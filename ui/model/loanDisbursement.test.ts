import { describe, expect, expectTypeOf, it } from "vitest";
import type { DataClient } from "../foundation/dataClient";
import { SESSION_ENDED_TEXT, type LedgerClient } from "./ledgerClient";
import { buildLedgerView } from "./ledgerView";
import {
  addMonths,
  ALREADY_DISBURSED,
  canOfferDisbursement,
  DISBURSE_FAILED,
  DISBURSE_ROLE_REFUSED,
  disburseLoan,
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

function viewWith(records: Record<string, unknown[]> = {}, user: typeof chairperson | null = chairperson) {
  return buildLedgerView(snapshotWith({ members: members("Asha Mussa"), loan_applications: [application], ...records }, user), TODAY);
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
  it("writes the loan, approves the application, records the decision and the audit event", async () => {
    const view = viewWith();
    const client = fakeClient();
    const outcome = await disburseLoan(view.loanApplications[0], view, client, NOW);
    expect(outcome).toEqual({ close: true, changed: true, message: "Mkopo wa Asha Mussa umeidhinishwa na sasa unaweza kurejeshwa." });
    expect(client.requests).toEqual([
      {
        table: "loans",
        action: "insert",
        payload: {
          organization_id: ORG_ID,
          cycle_id: CYCLE_ID,
          application_id: "app-1",
          member_id: "m1",
          cash_account_id: "cash-1",
          reference: expect.stringMatching(/^MKP-\d{10}$/),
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
        select: true,
        single: true,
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
          entity_id: "new-loans",
          reason: "Mkopo wa Asha Mussa umetolewa.",
        },
        filters: [],
        select: false,
        single: false,
      },
    ]);
  });

  it("writes the loan without an account when no cash account is active", async () => {
    const view = viewWith({ cash_accounts: [{ id: "cash-1", is_active: false }] });
    const client = fakeClient();
    await disburseLoan(view.loanApplications[0], view, client, NOW);
    expect(client.requests[0].payload).toMatchObject({ cash_account_id: null });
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
    expect(client.requests).toEqual([]);
  });

  it.each([
    ["fails", failing("loans", "insert", "database is locked")],
    ["returns no row", () => ({ data: null, error: null })],
  ])("stops when the loan insert %s", async (_, respond) => {
    const view = viewWith();
    const client = fakeClient(respond);
    expect(await disburseLoan(view.loanApplications[0], view, client, NOW)).toEqual({ close: false, changed: false, message: DISBURSE_FAILED });
    expect(client.requests).toHaveLength(1);
  });

  it("does not report failures after the loan is written", async () => {
    const view = viewWith();
    const client = fakeClient(failing("loan_decisions", "insert", "nope"));
    expect(await disburseLoan(view.loanApplications[0], view, client, NOW)).toMatchObject({ close: true, changed: true });
    expect(client.requests.map((request) => request.table)).toEqual(["loans", "loan_applications", "loan_decisions", "audit_logs"]);
  });

  // Checked by the type checker: the shared client can be handed to the model's actions.
  it("accepts the shared data client", () => {
    expectTypeOf<DataClient>().toExtend<LedgerClient>();
  });
});
