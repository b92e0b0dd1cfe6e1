import { describe, expect, it } from "vitest";
import {
  ALREADY_REVERSED_TEXT,
  APPLICATION_DECIDED_TEXT,
  buildMemberUpdatePlan,
  buildRejectionPlan,
  buildReversalPlan,
  buildWaiverPlan,
  CORRECTION_ROLE_REFUSED,
  FINE_HAS_PAYMENTS_TEXT,
  LOAN_HAS_REPAYMENTS_TEXT,
  MEMBER_NAME_REQUIRED_TEXT,
  MEMBER_UNCHANGED_TEXT,
  memberDetails,
  memberNumberTakenText,
  NOTHING_TO_WAIVE_TEXT,
  PAYOUT_HAS_REPAYMENTS_TEXT,
  REASON_REQUIRED_TEXT,
  REJECTION_ROLE_REFUSED,
  waiverAmountRefusal,
  type CorrectionOutcome,
  type MemberDetails,
  type ReversalTarget,
} from "./corrections";
import { SESSION_ENDED_TEXT } from "./ledgerClient";
import { canOfferDisbursement } from "./loanDisbursement";
import { buildLedgerView } from "./ledgerView";
import { entryMemberOptions, isListedInMeetings, memberStatusMark } from "./members";
import { chairperson, CYCLE_ID, ORG_ID, snapshotWith, TODAY } from "./testing/snapshots";
import type { LedgerSnapshot, LedgerView } from "./types";
import type { WritePlan } from "./writePlan";

const NOW = new Date("2026-08-02T09:30:00.000Z");
const money = { cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };

/**
 * A small group: a loan with one repayment, a paid fine and an open one, cash rows and Jamii rows;
 * 300,000 of opening cash in the box keeps the loan fund above what any reversal takes back.
 */
function records(): Record<string, Record<string, unknown>[]> {
  return {
    organizations: [{ id: ORG_ID, name: "Upendo VICOBA", opening_cash: 300000 }],
    members: [
      { id: "m1", member_no: "KB-001", full_name: "Asha Juma", phone: "0712", status: "active" },
      { id: "m2", member_no: "KB-002", full_name: "Juma Ali", status: "suspended" },
    ],
    share_transactions: [{ ...money, id: "s1", member_id: "m1", kind: "shares", amount: 20000, transaction_date: "2026-07-01" }],
    loan_applications: [{ id: "a1", cycle_id: CYCLE_ID, member_id: "m2", reference: "OMB-1", requested_principal: 50000, requested_interest_rate: 10, requested_months: 3, status: "pending" }],
    loans: [
      { ...money, id: "l1", member_id: "m1", reference: "MKP-1", principal: 100000, interest_rate: 10, disbursed_on: "2026-07-01", due_on: "2026-12-31", status: "active" },
      { ...money, id: "l2", member_id: "m2", reference: "MKP-2", principal: 30000, interest_rate: 10, disbursed_on: "2026-07-02", due_on: "2026-12-31", status: "active" },
    ],
    repayments: [{ ...money, id: "r1", member_id: "m1", loan_id: "l1", amount: 50000, principal_amount: 40000, interest_amount: 10000, payment_date: "2026-07-15" }],
    fines: [
      { cycle_id: CYCLE_ID, id: "f1", member_id: "m1", reference: "FNI-1", amount: 5000, payment_status: "unpaid" },
      { cycle_id: CYCLE_ID, id: "f2", member_id: "m2", reference: "FNI-2", amount: 4000, payment_status: "unpaid" },
    ],
    income_transactions: [
      { ...money, id: "i1", reference: "MLF-1", fine_id: "f1", category: "Malipo ya faini: FNI-1", amount: 5000, transaction_date: "2026-07-16" },
      { ...money, id: "i2", reference: "MAP-1", category: "Mapato mengine", amount: 8000, transaction_date: "2026-07-17" },
    ],
    expenses: [{ ...money, id: "e1", reference: "MTM-1", category: "Vifaa", amount: 3000, transaction_date: "2026-07-18" }],
    jamii_contributions: [{ ...money, id: "c1", member_id: "m1", reference: "JAM-1", amount: 6000, contribution_date: "2026-07-01" }],
    jamii_payouts: [
      { ...money, id: "p1", beneficiary_member_id: "m1", reference: "MSJ-1", payout_type: "interest_free_loan", amount: 4000, payout_date: "2026-07-02" },
      { ...money, id: "p2", beneficiary_member_id: "m2", reference: "MSJ-2", payout_type: "interest_free_loan", amount: 2000, payout_date: "2026-07-03" },
    ],
    jamii_repayments: [{ ...money, id: "jr1", payout_id: "p2", member_id: "m2", reference: "MRJ-J-1", amount: 500, payment_date: "2026-07-20" }],
    reconciliations: [{ id: "rc1", reference: "HKF-1", cash_account_id: "cash-1", system_balance: 100, counted_balance: 90, status: "posted" }],
  };
}

function snapshot(changes: Record<string, Record<string, unknown>[]> = {}, user: typeof chairperson | null = chairperson): LedgerSnapshot {
  return snapshotWith({ ...records(), ...changes }, user);
}

/** Stores a plan the way the host does: updates patch the rows whose id is listed, inserts append. */
function stored(before: LedgerSnapshot, plan: WritePlan): LedgerSnapshot {
  const tables = structuredClone(before.records ?? {}) as Record<string, Record<string, unknown>[]>;
  for (const request of plan) {
    const rows = (tables[request.table] ??= []);
    if (request.action === "insert") rows.push(...[request.payload as Record<string, unknown>].flat());
    if (request.action === "update") {
      const ids = request.filters[0].value as string[];
      for (const row of rows) if (ids.includes(String(row.id))) Object.assign(row, request.payload);
    }
  }
  return { ...before, records: tables };
}

function planOf(outcome: CorrectionOutcome): WritePlan {
  if ("refusal" in outcome) throw new Error(outcome.refusal);
  return outcome.plan;
}

function view(snap: LedgerSnapshot = snapshot()): LedgerView {
  return buildLedgerView(snap, TODAY);
}

describe("reversing an entry", () => {
  it("marks the row reversed and adds the audit row, in one plan", () => {
    const outcome = buildReversalPlan(view(), { table: "repayments", id: "r1", status: "posted" }, "  Kiasi kiliandikwa vibaya ", NOW);
    expect(outcome).toEqual({
      successText: "Rekodi imebatilishwa.",
      plan: [
        {
          table: "repayments",
          action: "update",
          payload: { status: "reversed", reversed_at: "2026-08-02T09:30:00.000Z", reversed_by: "user-1", reversal_reason: "Kiasi kiliandikwa vibaya" },
          filters: [{ column: "id", operator: "in", value: ["r1"] }],
          select: false,
          single: false,
        },
        {
          table: "audit_logs",
          action: "insert",
          payload: {
            organization_id: ORG_ID,
            actor_id: "user-1",
            action: "record.reversed",
            entity_type: "repayments",
            entity_id: "r1",
            reason: "Kiasi kiliandikwa vibaya",
            old_data: { status: "posted" },
            new_data: { status: "reversed", reversal_reason: "Kiasi kiliandikwa vibaya" },
          },
          filters: [],
          select: false,
          single: false,
        },
      ],
    });
  });

  // Each entry's figure before and after; the row itself stays listed, shown as reversed.
  it.each<{
    target: ReversalTarget;
    figure: (view: LedgerView) => number;
    before: number;
    after: number;
    listed: (view: LedgerView) => { status: string } | undefined;
    changes?: Record<string, Record<string, unknown>[]>;
  }>([
    {
      target: { table: "repayments", id: "r1", status: "posted" },
      figure: (v) => v.loans[0].balance,
      before: 60000,
      after: 110000,
      listed: (v) => v.repayments.find((row) => row.id === "r1"),
    },
    {
      target: { table: "share_transactions", id: "s1", status: "posted" },
      figure: (v) => v.totals.shares,
      before: 20000,
      after: 0,
      listed: (v) => v.shares[0],
    },
    {
      target: { table: "income_transactions", id: "i1", status: "posted" },
      figure: (v) => v.fines[0].balance,
      before: 0,
      after: 5000,
      listed: (v) => v.cashTransactions.find((row) => row.id === "i1"),
    },
    {
      target: { table: "expenses", id: "e1", status: "posted" },
      figure: (v) => v.totals.expenses,
      before: 3000,
      after: 0,
      listed: (v) => v.cashTransactions.find((row) => row.id === "e1"),
    },
    {
      target: { table: "loans", id: "l2", status: "active" },
      figure: (v) => v.totals.outstandingLoans,
      before: 93000,
      after: 60000,
      listed: (v) => v.loans.find((row) => row.id === "l2"),
    },
    {
      target: { table: "fines", id: "f2", status: "unpaid" },
      figure: (v) => v.totals.finesDue,
      before: 4000,
      after: 0,
      listed: (v) => v.fines.find((row) => row.id === "f2"),
    },
    {
      target: { table: "jamii_contributions", id: "c1", status: "posted" },
      figure: (v) => v.totals.jamiiBalance,
      before: 6500,
      after: 500,
      listed: (v) => v.jamiiContributions[0],
      // Another 6,000 contributed: the fund holds what the reversal takes back out of it.
      changes: { jamii_contributions: [...records().jamii_contributions, { ...money, id: "c2", member_id: "m2", reference: "JAM-2", amount: 6000, contribution_date: "2026-07-02" }] },
    },
    {
      target: { table: "jamii_payouts", id: "p1", status: "posted" },
      figure: (v) => v.totals.jamiiLoansOutstanding,
      before: 5500,
      after: 1500,
      listed: (v) => v.jamiiPayouts.find((row) => row.id === "p1"),
    },
    {
      target: { table: "jamii_repayments", id: "jr1", status: "posted" },
      figure: (v) => v.jamiiPayouts[1].balance,
      before: 1500,
      after: 2000,
      listed: (v) => v.jamiiRepayments[0],
    },
    {
      target: { table: "reconciliations", id: "rc1", status: "posted" },
      figure: (v) => v.reconciliations.length,
      before: 1,
      after: 1,
      listed: (v) => v.reconciliations[0],
    },
  ])("$target.table: figure $before becomes $after", ({ target, figure, before, after, listed, changes }) => {
    const snap = snapshot(changes);
    expect(figure(view(snap))).toBe(before);
    const afterView = view(stored(snap, planOf(buildReversalPlan(view(snap), target, "Kosa", NOW))));
    expect(figure(afterView)).toBe(after);
    expect(listed(afterView)?.status).toBe("reversed");
  });

  it("leaves a reversed loan out of the loans to repay and out of the cash book", () => {
    const after = view(stored(snapshot(), planOf(buildReversalPlan(view(), { table: "loans", id: "l2", status: "active" }, "Kosa", NOW))));
    expect(after.loanOptions.map((loan) => loan.id)).toEqual(["l1"]);
    expect(after.cashbookEntries.some((entry) => entry.id === "loan-l2")).toBe(false);
    expect(after.counts.loans).toBe(1);
  });

  it.each<[string, Record<string, Record<string, unknown>[]>, ReversalTarget, string]>([
    ["a loan with a live repayment", {}, { table: "loans", id: "l1", status: "active" }, LOAN_HAS_REPAYMENTS_TEXT],
    ["a fine with a payment naming its id", {}, { table: "fines", id: "f1", status: "paid" }, FINE_HAS_PAYMENTS_TEXT],
    [
      "a fine with a payment naming only its reference",
      { income_transactions: [{ ...money, id: "i9", category: "Malipo ya faini: FNI-2", amount: 100 }] },
      { table: "fines", id: "f2", status: "partial" },
      FINE_HAS_PAYMENTS_TEXT,
    ],
    ["a Jamii loan with a live repayment", {}, { table: "jamii_payouts", id: "p2", status: "posted" }, PAYOUT_HAS_REPAYMENTS_TEXT],
    ["an entry already reversed", {}, { table: "repayments", id: "r1", status: "reversed" }, ALREADY_REVERSED_TEXT],
    [
      "a Jamii contribution the fund no longer holds (it was paid out)",
      {},
      { table: "jamii_contributions", id: "c1", status: "posted" },
      "Mfuko wa Jamii una TZS 500 tu; TZS 6,000 haziwezi kutoka humo.",
    ],
  ])("refuses %s", (_name, changes, target, refusal) => {
    expect(buildReversalPlan(view(snapshot(changes)), target, "Kosa", NOW)).toEqual({ refusal });
  });

  it("lets the loan go once its repayments are reversed", () => {
    const snap = snapshot({ repayments: [{ ...records().repayments[0], status: "reversed" }] });
    expect(buildReversalPlan(view(snap), { table: "loans", id: "l1", status: "active" }, "Kosa", NOW)).toHaveProperty("plan");
  });

  it.each([
    ["a secretary", { ...chairperson, role: "secretary" }, "Kosa", CORRECTION_ROLE_REFUSED],
    ["a loan committee member", { ...chairperson, role: "loan_committee" }, "Kosa", CORRECTION_ROLE_REFUSED],
    ["an empty reason", chairperson, "   ", REASON_REQUIRED_TEXT],
    ["a treasurer without a user id", { ...chairperson, role: "treasurer", id: "" }, "Kosa", SESSION_ENDED_TEXT],
  ])("refuses %s", (_name, user, reason, refusal) => {
    expect(buildReversalPlan(view(snapshot({}, user)), { table: "share_transactions", id: "s1", status: "posted" }, reason, NOW)).toEqual({ refusal });
  });
});

describe("rejecting a loan application", () => {
  it("stores the rejection, the committee's decision with the reason and the audit row", () => {
    const before = view();
    const plan = planOf(buildRejectionPlan(before, before.loanApplications[0], " Dhamana haitoshi "));
    expect(plan.map((request) => [request.table, request.action, request.payload])).toEqual([
      ["loan_applications", "update", { status: "rejected" }],
      ["loan_decisions", "insert", { organization_id: ORG_ID, loan_application_id: "a1", decision: "reject", comments: "Dhamana haitoshi", decided_by: "user-1" }],
      [
        "audit_logs",
        "insert",
        {
          organization_id: ORG_ID,
          actor_id: "user-1",
          action: "loan.rejected",
          entity_type: "loan_applications",
          entity_id: "a1",
          reason: "Dhamana haitoshi",
          old_data: { status: "pending" },
          new_data: { status: "rejected" },
        },
      ],
    ]);
    const after = view(stored(snapshot(), plan));
    expect(after.loanApplications[0].status).toBe("rejected");
    expect(canOfferDisbursement(after.loanApplications[0], after)).toBe(false);
    expect(buildRejectionPlan(after, after.loanApplications[0], "Tena")).toEqual({ refusal: APPLICATION_DECIDED_TEXT });
  });

  it.each([
    ["a secretary", { ...chairperson, role: "secretary" }, "Sababu", REJECTION_ROLE_REFUSED],
    ["an empty reason", { ...chairperson, role: "loan_committee" }, "", REASON_REQUIRED_TEXT],
  ])("refuses %s", (_name, user, reason, refusal) => {
    const current = view(snapshot({}, user));
    expect(buildRejectionPlan(current, current.loanApplications[0], reason)).toEqual({ refusal });
  });

  it("refuses an application already paid out", () => {
    const current = view(snapshot({ loans: [{ ...money, id: "l9", application_id: "a1", principal: 50000, status: "active" }] }));
    expect(buildRejectionPlan(current, current.loanApplications[0], "Sababu")).toEqual({ refusal: APPLICATION_DECIDED_TEXT });
  });
});

describe("waiving a fine", () => {
  it.each([
    { waive: 1500, amount: 2500, balance: 2500, status: "unpaid", stored: { waived_amount: 1500 }, finesDue: 2500, text: "TZS 1,500 za faini FNI-2 zimesamehewa." },
    { waive: 4000, amount: 0, balance: 0, status: "waived", stored: { waived_amount: 4000, payment_status: "waived" }, finesDue: 0, text: "Faini FNI-2 imesamehewa." },
  ])("waiving $waive of 4000 leaves $balance owed ($status)", ({ waive, amount, balance, status, stored: fields, finesDue, text }) => {
    const before = view();
    const fine = before.fines[1];
    const outcome = buildWaiverPlan(before, fine, waive, "Msiba", NOW);
    expect(outcome).toMatchObject({ successText: text });
    const plan = planOf(outcome);
    expect(plan[0]).toMatchObject({
      table: "fines",
      action: "update",
      payload: { ...fields, waiver_reason: "Msiba", waived_at: "2026-08-02T09:30:00.000Z", waived_by: "user-1" },
      filters: [{ column: "id", operator: "in", value: ["f2"] }],
    });
    expect(plan[1].payload).toMatchObject({ action: "fine.waived", entity_type: "fines", entity_id: "f2", reason: "Msiba", old_data: { waived_amount: 0, balance: 4000 } });
    const after = view(stored(snapshot(), plan));
    expect(after.fines[1]).toMatchObject({ amount, balance, status, waivedAmount: waive });
    expect(after.totals.finesDue).toBe(finesDue);
  });

  it("adds a second waiver to the first", () => {
    const once = stored(snapshot(), planOf(buildWaiverPlan(view(), view().fines[1], 1000, "Msiba", NOW)));
    const twice = stored(once, planOf(buildWaiverPlan(view(once), view(once).fines[1], 3000, "Msiba", NOW)));
    expect(view(twice).fines[1]).toMatchObject({ waivedAmount: 4000, balance: 0, status: "waived" });
  });

  it.each([
    ["nothing", 0, waiverAmountRefusal(4000)],
    ["more than the balance", 4001, waiverAmountRefusal(4000)],
    ["cents", 100.5, waiverAmountRefusal(4000)],
    ["no amount", Number.NaN, waiverAmountRefusal(4000)],
  ])("refuses to waive %s", (_name, amount, refusal) => {
    expect(buildWaiverPlan(view(), view().fines[1], amount, "Msiba", NOW)).toEqual({ refusal });
  });

  it("refuses a fine that is paid, and a leader who is not chairperson or treasurer", () => {
    expect(buildWaiverPlan(view(), view().fines[0], 100, "Msiba", NOW)).toEqual({ refusal: NOTHING_TO_WAIVE_TEXT });
    const secretary = view(snapshot({}, { ...chairperson, role: "secretary" }));
    expect(buildWaiverPlan(secretary, secretary.fines[1], 100, "Msiba", NOW)).toEqual({ refusal: CORRECTION_ROLE_REFUSED });
  });
});

describe("editing a member", () => {
  const asha: MemberDetails = { name: "Asha Juma", number: "KB-001", phone: "0712", address: "", notes: "", status: "active", sex: "" };

  it("starts from the stored details", () => {
    expect(memberDetails(view(), "m1")).toEqual(asha);
    expect(memberDetails(view(), "m2")).toMatchObject({ phone: "", status: "suspended" });
  });

  it("writes only what changed and keeps the old values in the audit row", () => {
    const edited = { ...asha, name: " Asha J. Mussa ", phone: "", notes: "Amehamia Dodoma", status: "left" as const };
    const plan = planOf(buildMemberUpdatePlan(view(), "m1", edited));
    const changes = { full_name: "Asha J. Mussa", phone: null, notes: "Amehamia Dodoma", status: "left" };
    expect(plan[0]).toMatchObject({ table: "members", action: "update", payload: changes, filters: [{ column: "id", operator: "in", value: ["m1"] }] });
    expect(plan[1].payload).toEqual({
      organization_id: ORG_ID,
      actor_id: "user-1",
      action: "member.updated",
      entity_type: "members",
      entity_id: "m1",
      reason: "Taarifa za Asha J. Mussa zimehifadhiwa.",
      old_data: { full_name: "Asha Juma", phone: "0712", notes: null, status: "active" },
      new_data: changes,
    });
  });

  it("leaves a member who left out of new entries, the meeting table and the active count", () => {
    const before = view();
    expect(before.totals.activeMembers).toBe(1);
    const after = view(stored(snapshot(), planOf(buildMemberUpdatePlan(before, "m1", { ...asha, status: "left" }))));
    expect(after.members[0].status).toBe("Amejitoa");
    expect(after.totals).toMatchObject({ activeMembers: 0, totalMembers: 2 });
    expect(entryMemberOptions(after).map((member) => member.id)).toEqual(["m2"]);
    expect(after.memberOptions.filter(isListedInMeetings).map((member) => member.id)).toEqual(["m2"]);
    // Her shares and loan still count: she owes and is owed as before.
    expect(after.totals.shares).toBe(20000);
    expect(after.loanOptions.map((loan) => loan.memberId)).toContain("m1");
  });

  it.each([
    ["another member's number", { ...asha, number: "KB-002" }, memberNumberTakenText("KB-002")],
    ["that number in other case and blanks", { ...asha, number: " kb - 002" }, memberNumberTakenText("kb - 002")],
    ["an empty name", { ...asha, name: "  " }, MEMBER_NAME_REQUIRED_TEXT],
    ["no change at all", { ...asha, address: "  " }, MEMBER_UNCHANGED_TEXT],
  ])("refuses %s", (_name, edited, refusal) => {
    expect(buildMemberUpdatePlan(view(), "m1", edited)).toEqual({ refusal });
  });

  it.each([
    ["active", ""],
    ["inactive", ""],
    ["suspended", "Amesimamishwa"],
    ["left", "Amejitoa"],
  ])("marks a member stored %s with %j in the meeting table", (status, mark) => {
    expect(memberStatusMark({ status })).toBe(mark);
  });

  it("records her sex, and clears it back to not given", () => {
    const given = planOf(buildMemberUpdatePlan(view(), "m1", { ...asha, sex: "female" }));
    expect(given[0].payload).toEqual({ sex: "female" });
    expect(given[1].payload).toMatchObject({ old_data: { sex: null }, new_data: { sex: "female" } });
    const after = view(stored(snapshot(), given));
    expect(memberDetails(after, "m1")).toMatchObject({ sex: "female" });
    expect(planOf(buildMemberUpdatePlan(after, "m1", asha))[0].payload).toEqual({ sex: null });
  });

  it("accepts her own number written another way", () => {
    expect(planOf(buildMemberUpdatePlan(view(), "m1", { ...asha, number: "kb-001" }))[0].payload).toEqual({ member_no: "kb-001" });
  });
});
