import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { computeShareOut, roundToCents, runShareOut, SHARE_OUT_NO_SHARES, SHARE_OUT_ROLE_REFUSED, SHARE_OUT_SUCCESS } from "./shareOut";
import { answerWithIds, fakeClient, failing } from "./testing/fakeClient";
import { chairperson, CYCLE_ID, members, ORG_ID, snapshotWith, TODAY } from "./testing/snapshots";

const NOW = new Date("2026-08-02T09:00:00.000Z");

const shares = (memberId: string, shareCount: number, extra: Record<string, unknown> = {}) => ({
  id: `s-${memberId}-${shareCount}`,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  kind: "shares",
  share_count: shareCount,
  amount: shareCount * 10000,
  status: "posted",
  ...extra,
});
const cash = (id: string, amount: number, status = "posted") => ({ id, cycle_id: CYCLE_ID, amount, status, transaction_date: "2026-07-01" });
const loanOwed = (memberId: string, principal: number) => ({
  id: `loan-${memberId}`,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  principal,
  status: "active",
  due_on: "2027-01-01",
});

/** The worked example: 10 and 30 shares, income 20000, interest earned 30000, expenses 10000. */
function exampleRecords(extra: Record<string, unknown[]> = {}): Record<string, unknown[]> {
  return {
    members: members("Asha", "Juma", "Neema"),
    share_transactions: [shares("m1", 10), shares("m2", 30)],
    income_transactions: [cash("i1", 20000)],
    expenses: [cash("e1", 10000)],
    repayments: [{ id: "r1", cycle_id: CYCLE_ID, loan_id: "earlier", amount: 30000, interest_amount: 30000, status: "posted" }],
    ...extra,
  };
}

const viewOf = (records: Record<string, unknown[]>, user: typeof chairperson | null = chairperson) =>
  buildLedgerView(snapshotWith(records, user), TODAY);

const finals = (records: Record<string, unknown[]>) =>
  computeShareOut(viewOf(records), CYCLE_ID).lines.map((line) => [line.memberId, line.grossPayout, line.deductions, line.finalPayout]);

describe("share-out figures", () => {
  it("shares the surplus by share count on top of each member's capital", () => {
    const figures = computeShareOut(viewOf(exampleRecords()), CYCLE_ID);
    expect(figures).toMatchObject({ totalShares: 40, surplus: 40000, valuePerShare: 1000 });
    expect(figures.lines.map((line) => [line.memberId, line.memberCapital, line.surplusShare, line.grossPayout])).toEqual([
      ["m1", 100000, 10000, 110000],
      ["m2", 300000, 30000, 330000],
    ]);
  });

  it.each<{ name: string; extra: Record<string, unknown[]>; expected: (string | number)[][] }>([
    {
      name: "loan and fine balances are deducted, never below 0",
      extra: {
        loans: [loanOwed("m1", 200000), loanOwed("m2", 150000)],
        fines: [{ id: "f1", cycle_id: CYCLE_ID, member_id: "m2", reference: "FNI-1", amount: 5000, payment_status: "unpaid" }],
      },
      expected: [
        ["m1", 110000, 200000, 0],
        ["m2", 330000, 155000, 175000],
      ],
    },
    {
      name: "waived and paid fines and loans of another cycle are not deducted",
      extra: {
        loans: [{ ...loanOwed("m1", 50000), cycle_id: "old" }],
        fines: [
          { id: "f1", cycle_id: CYCLE_ID, member_id: "m1", reference: "FNI-1", amount: 5000, payment_status: "waived" },
          { id: "f2", cycle_id: CYCLE_ID, member_id: "m2", reference: "FNI-2", amount: 5000, payment_status: "unpaid" },
        ],
        income_transactions: [cash("i1", 20000), { ...cash("i2", 5000), category: "Malipo ya faini: FNI-2" }],
      },
      expected: [
        ["m1", 111250, 0, 111250],
        ["m2", 333750, 0, 333750],
      ],
    },
    {
      name: "expenses above income and interest leave only the capital",
      extra: { expenses: [cash("e1", 90000)] },
      expected: [
        ["m1", 100000, 0, 100000],
        ["m2", 300000, 0, 300000],
      ],
    },
    {
      name: "reversed rows are ignored and draft ones count",
      extra: {
        share_transactions: [shares("m1", 10), shares("m2", 30), shares("m2", 50, { id: "gone", status: "reversed" }), shares("m1", 20, { id: "d", status: "draft" })],
        income_transactions: [cash("i1", 20000), cash("i2", 99999, "reversed"), cash("i3", 10000, "draft")],
        expenses: [cash("e1", 10000), cash("e2", 77777, "reversed")],
      },
      expected: [
        ["m1", 325000, 0, 325000],
        ["m2", 325000, 0, 325000],
      ],
    },
  ])("$name", ({ extra, expected }) => {
    expect(finals(exampleRecords(extra))).toEqual(expected);
  });

  it("gives a member with savings only no line", () => {
    const records = exampleRecords({
      share_transactions: [shares("m1", 10), shares("m2", 30), { id: "sv", cycle_id: CYCLE_ID, member_id: "m3", kind: "savings", amount: 50000, status: "posted" }],
    });
    expect(viewOf(records).shareOutVerification.eligibleMembers).toBe(3);
    expect(computeShareOut(viewOf(records), CYCLE_ID).lines.map((line) => line.memberId)).toEqual(["m1", "m2"]);
  });

  it.each([
    [1.234, 1.23],
    [0.125, 0.13],
    [-0.125, -0.12],
    [333.335001, 333.34],
  ])("rounds %d to cents as %d", (value, rounded) => {
    expect(roundToCents(value)).toBeCloseTo(rounded, 10);
  });
});

describe("running the share-out", () => {
  it("inserts the record, upserts the lines and writes the audit event on a first run", async () => {
    const client = fakeClient();
    const outcome = await runShareOut(viewOf(exampleRecords()), client, NOW);
    expect(outcome).toEqual({ ok: true, message: SHARE_OUT_SUCCESS });
    const runFields = {
      snapshot_at: "2026-08-02T09:00:00.000Z",
      formula_version: "v2-capital-profit-deductions",
      distributable_surplus: 40000,
      eligible_shares: 40,
      value_per_share: 1000,
      rounding_difference: 0,
      status: "draft",
    };
    const line = (memberId: string, count: number, capital: number, surplusShare: number) => ({
      organization_id: ORG_ID,
      share_out_cycle_id: "new-share_out_cycles",
      member_id: memberId,
      eligible_shares: count,
      gross_payout: capital + surplusShare,
      deductions: 0,
      final_payout: capital + surplusShare,
      calculation_details: { member_capital: capital, surplus_share: surplusShare, loan_deduction: 0, fine_deduction: 0, formula_version: "v2-capital-profit-deductions" },
    });
    expect(client.requests).toEqual([
      {
        table: "share_out_cycles",
        action: "insert",
        payload: { organization_id: ORG_ID, cycle_id: CYCLE_ID, reference: expect.stringMatching(/^MGA-\d{10}$/), created_by: "user-1", ...runFields },
        filters: [],
        select: true,
        single: true,
      },
      {
        table: "share_out_lines",
        action: "upsert",
        payload: [line("m1", 10, 100000, 10000), line("m2", 30, 300000, 30000)],
        filters: [],
        select: false,
        single: false,
        onConflict: "share_out_cycle_id,member_id",
      },
      {
        table: "audit_logs",
        action: "insert",
        payload: {
          organization_id: ORG_ID,
          actor_id: "user-1",
          action: "share_out.verified",
          entity_type: "share_out_cycle",
          entity_id: "new-share_out_cycles",
          new_data: { members: 2, eligible_shares: 40, distributable_surplus: 40000, total_deductions: 0, total_payout: 440000 },
        },
        filters: [],
        select: false,
        single: false,
      },
    ]);
  });

  it("updates the cycle's record on a second run and zeroes the line of a member who no longer qualifies", async () => {
    const records = exampleRecords({
      share_transactions: [shares("m1", 10), shares("m2", 30), shares("m3", 5, { status: "reversed" })],
      share_out_cycles: [
        { id: "so-old", cycle_id: "old", reference: "MGA-0" },
        { id: "so-1", cycle_id: CYCLE_ID, reference: "MGA-1", status: "approved" },
      ],
      share_out_lines: [
        { id: "line-1", share_out_cycle_id: "so-1", member_id: "m1" },
        { id: "line-3", share_out_cycle_id: "so-1", member_id: "m3" },
        { id: "line-x", share_out_cycle_id: "so-old", member_id: "m3" },
      ],
    });
    const client = fakeClient();
    expect(await runShareOut(viewOf(records), client, NOW)).toEqual({ ok: true, message: SHARE_OUT_SUCCESS });
    const [record, lines, excluded, audit] = client.requests;
    expect(record).toMatchObject({
      table: "share_out_cycles",
      action: "update",
      payload: { status: "draft", snapshot_at: "2026-08-02T09:00:00.000Z" },
      filters: [
        { column: "id", operator: "eq", value: "so-1" },
        { column: "organization_id", operator: "eq", value: ORG_ID },
      ],
    });
    expect(record.payload).not.toHaveProperty("reference");
    expect((lines.payload as { share_out_cycle_id: string }[]).map((line) => line.share_out_cycle_id)).toEqual(["so-1", "so-1"]);
    expect(excluded).toEqual({
      table: "share_out_lines",
      action: "update",
      payload: { eligible_shares: 0, gross_payout: 0, deductions: 0, final_payout: 0, calculation_details: { excluded_from_latest_verification: true } },
      filters: [{ column: "id", operator: "in", value: ["line-3"] }],
      select: false,
      single: false,
    });
    expect(audit).toMatchObject({ table: "audit_logs", payload: { entity_id: "so-1" } });
  });

  it.each([
    { name: "a member", records: exampleRecords(), user: { ...chairperson, role: "member" }, message: SHARE_OUT_ROLE_REFUSED },
    { name: "no signed-in user", records: exampleRecords(), user: null, message: SHARE_OUT_ROLE_REFUSED },
    { name: "no shares", records: exampleRecords({ share_transactions: [] }), user: { ...chairperson, role: "treasurer" }, message: SHARE_OUT_NO_SHARES },
  ])("writes nothing for $name", async ({ records, user, message }) => {
    const client = fakeClient();
    expect(await runShareOut(viewOf(records, user), client, NOW)).toEqual({ ok: false, message });
    expect(client.requests).toEqual([]);
  });

  it("refuses without a cycle", async () => {
    const client = fakeClient();
    const view = buildLedgerView({ workspaceName: "X", user: chairperson, records: { share_transactions: [{ member_id: "m1", share_count: 3, amount: 3 }] } }, TODAY);
    expect(await runShareOut(view, client, NOW)).toEqual({ ok: false, message: SHARE_OUT_NO_SHARES });
    expect(client.requests).toEqual([]);
  });

  const secondRun = exampleRecords({ share_out_cycles: [{ id: "so-1", cycle_id: CYCLE_ID }] });
  it.each([
    {
      name: "the record update fails",
      records: secondRun,
      respond: failing("share_out_cycles", "update", "database is locked"),
      message: "Hakikisho la mgao halijahifadhiwa: database is locked",
      sent: 1,
    },
    {
      name: "the record insert returns no row",
      records: exampleRecords(),
      respond: () => ({ data: null, error: null }),
      message: "Hakikisho la mgao halijahifadhiwa: Jaribu tena.",
      sent: 1,
    },
    {
      name: "the lines upsert fails",
      records: exampleRecords(),
      respond: failing("share_out_lines", "upsert", "disk I/O error"),
      message: "Mgao wa wanachama haujahifadhiwa: disk I/O error",
      sent: 2,
    },
  ])("reports when $name and stops", async ({ records, respond, message, sent }) => {
    const client = fakeClient(respond);
    expect(await runShareOut(viewOf(records), client, NOW)).toEqual({ ok: false, message });
    expect(client.requests).toHaveLength(sent);
  });

  it("does not report a failed audit event", async () => {
    const client = fakeClient(failing("audit_logs", "insert", "nope"));
    expect(await runShareOut(viewOf(exampleRecords()), client, NOW)).toEqual({ ok: true, message: SHARE_OUT_SUCCESS });
    expect(client.requests.map((request) => request.table)).toEqual(["share_out_cycles", "share_out_lines", "audit_logs"]);
  });

  it("accepts the inserted row as the first of a list", async () => {
    const client = fakeClient((request) => (request.table === "share_out_cycles" ? { data: [{ id: "so-9" }], error: null } : answerWithIds(request)));
    await runShareOut(viewOf(exampleRecords()), client, NOW);
    expect(client.requests[2].payload).toMatchObject({ entity_id: "so-9" });
  });
});
