// The current cycle seen from the records a scoped snapshot holds must be the current cycle seen from
// every record: after closings made through the closing plan and the writes the host takes, and again
// after more writes are brought in on top of the scoped records by the incremental refresh.
import { describe, expect, it, vi } from "vitest";
import { CYCLE_KEYED } from "./cycleScope";
import { FINE_PAYMENT_CATEGORY_PREFIX, isFineOwed } from "./fines";
import { isOpenJamiiLoan } from "./jamii";
import { readText } from "./reading";
import { CurrentCycleBooks } from "./testing/currentCycleBooks";
import { randomSource, type Random } from "./testing/randomSource";
import { scopedRecords } from "./testing/scopedRecords";
import type { SnapshotRecords } from "./snapshotChanges";

vi.setConfig({ testTimeout: 30_000 });

type Row = Record<string, unknown>;

const TODAY = "2031-03-01";
const NOW = new Date(`${TODAY}T08:00:00.000Z`);

/** A group whose first cycle runs through 2024, with four members and two accounts. */
function newGroup(): CurrentCycleBooks {
  const books = new CurrentCycleBooks(TODAY, NOW);
  const store = books.store;
  store.insert("organizations", { id: "org-1", name: "Upendo VICOBA", opening_cash: 1_000_000 });
  store.insert("cycles", {
    id: "c2024",
    organization_id: "org-1",
    name: "Mzunguko 2024",
    starts_on: "2024-01-01",
    ends_on: "2024-12-31",
    share_price: 10000,
    max_shares_per_meeting: 5,
    default_interest_rate: 10,
    default_loan_months: 6,
    grace_period_days: 7,
    loan_savings_multiple: 3,
    jamii_contribution_per_meeting: 1000,
    max_jamii_payments_per_meeting: 1,
    jamii_end_treatment: "carry_forward",
    status: "active",
  });
  store.insert("cash_accounts", { id: "cash-1", name: "Sanduku", account_type: "cash", is_active: true });
  store.insert("cash_accounts", { id: "bank-1", name: "Benki", account_type: "bank", is_active: true });
  for (const [index, name] of ["Asha", "Baraka", "Chausiku", "Dotto"].entries()) {
    store.insert("members", { id: `m${index + 1}`, member_no: `M-${index + 1}`, full_name: name, status: "active" });
  }
  return books;
}

const yearOf = (books: CurrentCycleBooks) => {
  const current = books.store.rows("cycles").find((cycle) => cycle.id === books.currentCycleId());
  return Number(readText(current?.starts_on).slice(0, 4));
};

/** The fields of a money row of the current cycle. */
function onCycle(books: CurrentCycleBooks): Row {
  return { organization_id: "org-1", cycle_id: books.currentCycleId(), cash_account_id: "cash-1", status: "posted" };
}

/** A day of the current cycle's year. */
const dated = (books: CurrentCycleBooks, monthDay: string) => `${yearOf(books)}-${monthDay}`;

const share = (books: CurrentCycleBooks, memberId: string, amount: number) => {
  const base = onCycle(books);
  const date = dated(books, "02-01");
  books.insert("share_transactions", { ...base, member_id: memberId, kind: "shares", share_count: amount / 10000, amount, transaction_date: date });
};

const loan = (books: CurrentCycleBooks, id: string, memberId: string, principal: number, extra: Row = {}) => {
  const base = onCycle(books);
  const date = dated(books, "02-15");
  const interest = principal / 10;
  books.insert("loans", { ...base, id, reference: `MKP-${id}`, member_id: memberId, principal, interest_rate: 10, interest_amount: interest, total_due: principal + interest, disbursed_on: date, due_on: "2030-01-01", status: "active", ...extra });
};

const repay = (books: CurrentCycleBooks, loanId: string, memberId: string, amount: number, id?: string) => {
  const base = onCycle(books);
  const date = dated(books, "03-01");
  books.insert("repayments", { ...base, ...(id ? { id } : {}), loan_id: loanId, member_id: memberId, amount, principal_amount: amount, interest_amount: 0, payment_date: date });
};

const fine = (books: CurrentCycleBooks, id: string, memberId: string, amount: number, reference: string, meetingId = "") => {
  books.insert("fines", { organization_id: "org-1", cycle_id: books.currentCycleId(), id, reference, member_id: memberId, meeting_id: meetingId, fine_type: "Kuchelewa", amount, payment_status: "unpaid" });
};

/** A fine payment naming the fine's id, or (`fineId` null) only its reference, as older rows do. */
const payFine = (books: CurrentCycleBooks, fineId: string | null, reference: string, amount: number, id?: string) => {
  const base = onCycle(books);
  const date = dated(books, "04-01");
  books.insert("income_transactions", { ...base, ...(id ? { id } : {}), ...(fineId ? { fine_id: fineId } : {}), category: `${FINE_PAYMENT_CATEGORY_PREFIX}${reference}`, amount, transaction_date: date });
};

const meeting = (books: CurrentCycleBooks, id: string) => {
  books.insert("meetings", { cycle_id: books.currentCycleId(), id, reference: `MKT-${id}`, meeting_date: `${yearOf(books)}-01-20`, status: "posted" });
  for (const memberId of ["m1", "m2"]) books.insert("meeting_attendance", { id: `${id}-${memberId}`, meeting_id: id, member_id: memberId, attendance_status: "present" });
};

/** Closes the current cycle on its year's last day; with `shareOut`, pays the share-out first. */
function closeYear(books: CurrentCycleBooks, shareOut = false): void {
  const year = yearOf(books);
  const refused = shareOut ? books.payShareOut(`${year}-12-30`) : "";
  if (refused) throw new Error(`share-out refused: ${refused}`);
  const paid = shareOut;
  books.close({ closedOn: `${year}-12-31`, newName: `Mzunguko ${year + 1}`, newEndsOn: `${year + 1}-12-31`, withoutShareOut: !paid });
}

/** The current cycle's view of the scoped records, and of what the interface holds, against every record's. */
function expectSameView(books: CurrentCycleBooks, when: string): ReturnType<typeof scopedRecords> {
  const whole = books.everything();
  const scoped = scopedRecords(whole);
  const expected = books.viewOf(whole);
  expect(books.viewOf(scoped.records), `scoped records ${when}`).toStrictEqual(expected);
  expect(books.viewOf(books.heldRecords()), `held records ${when}`).toStrictEqual(expected);
  return scoped;
}

const holds = (records: SnapshotRecords, table: string, id: string) => (records[table] ?? []).some((row) => (row as Row).id === id);

type RowKey = [table: string, id: string];

interface Fixture {
  name: string;
  /**
   * Writes and closings; `check` compares the views where the fixture calls it. Gives the rows made
   * on the way (with ids the fixture did not choose) that the scoped snapshot must hold.
   */
  run(books: CurrentCycleBooks, check: (when: string) => void): RowKey[] | void;
  /** Rows of closed cycles the scoped snapshot must hold, and rows it must leave out. */
  kept: RowKey[];
  leftOut: RowKey[];
}

const FIXTURES: Fixture[] = [
  {
    name: "a loan carried over two closings, repaid in every cycle and by share-out deductions",
    run(books, check) {
      for (const memberId of ["m1", "m2", "m3"]) share(books, memberId, 50000);
      // As much as the loan fund holds, and more than Asha's gross can cover at either share-out.
      loan(books, "L1", "m1", 150000);
      repay(books, "L1", "m1", 20000, "rp-2024");
      closeYear(books, true);
      check("after the first closing");
      repay(books, "L1", "m1", 10000, "rp-2025");
      for (const memberId of ["m1", "m2"]) share(books, memberId, 30000);
      // A repayment put right in the cycle it was made in: the loan owes it again.
      repay(books, "L1", "m1", 7000, "rp-2025-reversed");
      books.update("repayments", { status: "reversed" }, (row) => row.id === "rp-2025-reversed");
      check("after writes on the scoped records");
      closeYear(books, true);
      check("after the second closing");
      repay(books, "L1", "m1", 5000);
      const deductions = books.store.rows("repayments").filter((row) => row.share_out_cycle_id);
      // Each share-out took a part of the loan from Asha's payout.
      expect(new Set(deductions.map((row) => row.cycle_id)).size).toBe(2);
      return deductions.map((row): RowKey => ["repayments", readText(row.id)]);
    },
    kept: [
      ["loans", "L1"],
      ["repayments", "rp-2024"],
      ["repayments", "rp-2025"],
      ["repayments", "rp-2025-reversed"],
    ],
    leftOut: [],
  },
  {
    name: "fines of closed cycles paid by id and by reference, on meetings of closed cycles",
    run(books, check) {
      meeting(books, "mt-2024");
      fine(books, "F1", "m1", 5000, "FNI-A", "mt-2024");
      fine(books, "F2", "m2", 3000, "FNI-B", "mt-2024");
      fine(books, "F3", "m1", 1000, "FNI-C");
      payFine(books, "F1", "FNI-A", 2000, "in-F1-2024");
      payFine(books, null, "FNI-B", 1000, "in-F2-2024");
      payFine(books, "F3", "FNI-C", 1000, "in-F3-2024");
      closeYear(books);
      check("after the first closing");
      payFine(books, "F1", "FNI-A", 1000, "in-F1-2025");
      payFine(books, null, "FNI-B", 500, "in-F2-2025");
      closeYear(books);
      check("after the second closing");
      payFine(books, "F2", "FNI-B", 500);
    },
    kept: [
      ["fines", "F1"],
      ["fines", "F2"],
      ["income_transactions", "in-F1-2024"],
      ["income_transactions", "in-F2-2024"],
      ["income_transactions", "in-F1-2025"],
      ["income_transactions", "in-F2-2025"],
    ],
    // The view names no meeting of a fine: the meeting and its attendance stay behind.
    leftOut: [
      ["fines", "F3"],
      ["income_transactions", "in-F3-2024"],
      ["meetings", "mt-2024"],
      ["meeting_attendance", "mt-2024-m1"],
    ],
  },
  {
    name: "a Jamii loan repaid in part in each cycle",
    run(books, check) {
      const base = onCycle(books);
  const date = dated(books, "05-01");
      books.insert("jamii_contributions", { ...base, member_id: "m1", amount: 9000, contribution_date: date });
      books.insert("jamii_payouts", { ...base, id: "JL1", beneficiary_member_id: "m3", payout_type: "interest_free_loan", amount: 5000, payout_date: date });
      books.insert("jamii_payouts", { ...base, id: "JG1", beneficiary_member_id: "m2", payout_type: "grant", amount: 2000, payout_date: date });
      books.insert("jamii_repayments", { ...base, id: "jr-2024", payout_id: "JL1", member_id: "m3", amount: 1000, payment_date: date });
      closeYear(books);
      check("after the first closing");
      const next = onCycle(books);
      books.insert("jamii_repayments", { ...next, id: "jr-2025", payout_id: "JL1", member_id: "m3", amount: 1000, payment_date: dated(books, "05-01") });
      closeYear(books);
    },
    kept: [
      ["jamii_payouts", "JL1"],
      ["jamii_repayments", "jr-2024"],
      ["jamii_repayments", "jr-2025"],
    ],
    leftOut: [["jamii_payouts", "JG1"]],
  },
  {
    name: "a loan repaid in full before the closing",
    run(books) {
      loan(books, "L2", "m2", 10000);
      repay(books, "L2", "m2", 6000, "rp-L2-a");
      repay(books, "L2", "m2", 5000, "rp-L2-b");
      loan(books, "L3", "m3", 10000);
      closeYear(books);
    },
    kept: [["loans", "L3"]],
    leftOut: [
      ["loans", "L2"],
      ["repayments", "rp-L2-a"],
      ["repayments", "rp-L2-b"],
    ],
  },
  {
    name: "waiting applications, one paid out after the closing",
    run(books, check) {
      const application = (id: string, status: string) => books.insert("loan_applications", { cycle_id: books.currentCycleId(), id, member_id: "m1", requested_principal: 50000, requested_months: 3, status });
      application("A1", "pending");
      application("A2", "approved");
      application("A3", "approved");
      application("A4", "rejected");
      loan(books, "L-A3", "m1", 50000, { application_id: "A3" });
      repay(books, "L-A3", "m1", 55000);
      closeYear(books);
      check("after the closing");
      loan(books, "L-A1", "m1", 50000, { application_id: "A1" });
    },
    // A1 and A2 moved into the next cycle; A3 was paid out by a loan repaid in full.
    kept: [],
    leftOut: [
      ["loan_applications", "A3"],
      ["loan_applications", "A4"],
      ["loans", "L-A3"],
    ],
  },
  {
    name: "two fines of one reference, the one still owed paid by its reference after the closing",
    run(books, check) {
      fine(books, "F5", "m1", 2000, "FNI-S");
      fine(books, "F6", "m2", 1000, "FNI-S");
      payFine(books, "F6", "FNI-S", 1000, "in-F6");
      books.insert("expenses", { ...onCycle(books), id: "ex-2024", category: "Vifaa", amount: 3000, transaction_date: dated(books, "06-01") });
      closeYear(books);
      check("after the closing");
      // Pays both fines of the reference: the one paid off is listed again beside the other.
      payFine(books, null, "FNI-S", 500);
    },
    kept: [
      ["fines", "F5"],
      ["fines", "F6"],
      ["income_transactions", "in-F6"],
    ],
    leftOut: [["expenses", "ex-2024"]],
  },
];

describe("the stand-in for the host's scoped snapshot", () => {
  const records = (current: Row): SnapshotRecords => ({
    cycles: [{ id: "old", status: "closed" }, current],
    members: [{ id: "m1" }],
    loans: [
      { id: "carried", cycle_id: "old" },
      { id: "paid-off", cycle_id: "old" },
      { id: "now", cycle_id: "new" },
      { id: "no-cycle" },
      { id: "unknown-cycle", cycle_id: "gone" },
    ],
    meetings: [{ id: "mt-old", cycle_id: "old" }],
    meeting_attendance: [
      { id: "at-old", meeting_id: "mt-old" },
      { id: "at-unknown", meeting_id: "mt-gone" },
    ],
    share_out_cycles: [{ id: "so-old", cycle_id: "old" }],
    share_out_lines: [{ id: "line-old", share_out_cycle_id: "so-old" }],
    audit_logs: [{ id: "audit-1", cycle_id: "old" }],
  });
  const idsOf = (scoped: SnapshotRecords) =>
    Object.fromEntries(Object.entries(scoped).map(([table, rows]) => [table, rows.map((row) => (row as Row).id)]));

  it("leaves out the closed cycle's rows that the open cycle does not list, with their attendance and share-out lines", () => {
    const scoped = scopedRecords(records({ id: "new", status: "active", carried_records: { loans: ["carried"], meetings: [] } }));
    expect(scoped.everyCycle).toBe(false);
    expect(idsOf(scoped.records)).toEqual({
      cycles: ["old", "new"],
      members: ["m1"],
      loans: ["carried", "now", "no-cycle", "unknown-cycle"],
      meeting_attendance: ["at-unknown"],
      audit_logs: ["audit-1"],
    });
  });

  it.each<[string, Row]>([
    ["the open cycle carries no list", { id: "new", status: "active" }],
    ["the list is not an object of lists of ids", { id: "new", status: "active", carried_records: { loans: [7] } }],
    ["the list is a list", { id: "new", status: "active", carried_records: ["carried"] }],
    ["no cycle is open", { id: "new", status: "closed", carried_records: {} }],
  ])("leaves out nothing when %s", (_when, current) => {
    const all = records(current);
    expect(scopedRecords(all)).toEqual({ records: all, everyCycle: true });
  });
});

describe("the current cycle from a scoped snapshot", () => {
  it.each(FIXTURES.map((fixture) => [fixture.name, fixture] as const))("equals the whole snapshot's: %s", (_name, fixture) => {
    const books = newGroup();
    books.reload();
    const madeOnTheWay = fixture.run(books, (when) => expectSameView(books, when)) ?? [];
    const scoped = expectSameView(books, "at the end");
    expect(scoped.everyCycle).toBe(false);
    for (const [table, id] of [...fixture.kept, ...madeOnTheWay]) expect(holds(scoped.records, table, id), `${table} ${id} held`).toBe(true);
    for (const [table, id] of fixture.leftOut) {
      expect(holds(books.everything(), table, id), `${table} ${id} stored`).toBe(true);
      expect(holds(scoped.records, table, id), `${table} ${id} left out`).toBe(false);
    }
  });
});

/** The tables whose rows a correction reverses; a share-out and the loan bands are put right otherwise. */
const CORRECTED = CYCLE_KEYED.filter((table) => !["loan_policy_bands", "share_out_cycles", "share_out_payouts"].includes(table));

/**
 * One action of the kinds the interface makes, on the current cycle only: payments go to debts its
 * view offers, corrections to rows of the cycle. Returns true when the action closed the cycle.
 */
function randomAction(books: CurrentCycleBooks, random: Random, step: number, closings: number): boolean {
  const year = yearOf(books);
  const cycleId = books.currentCycleId();
  const date = () => `${year}-${String(1 + random.below(11)).padStart(2, "0")}-${String(1 + random.below(28)).padStart(2, "0")}`;
  const member = () => random.pick(["m1", "m2", "m3", "m4"]);
  const amount = () => 500 * (1 + random.below(40));
  const money = () => ({ ...onCycle(books), cash_account_id: random.pick(["cash-1", "cash-1", "bank-1"]) });
  const ownMeeting = () => {
    const meetings = books.view().meetings;
    return meetings.length > 0 && random.chance(0.7) ? random.pick(meetings).id : "";
  };
  const id = (prefix: string) => `${prefix}-${step}`;

  switch (random.below(24)) {
    case 0:
    case 1:
    case 2: {
      const count = 1 + random.below(5);
      books.insert("share_transactions", { ...money(), id: id("sh"), member_id: member(), kind: "shares", share_count: count, amount: count * 10000, transaction_date: date(), meeting_id: ownMeeting() });
      return false;
    }
    case 3: {
      const waiting = books.view().loanApplications.filter((application) => application.status === "pending");
      const application = waiting.length > 0 && random.chance(0.5) ? random.pick(waiting) : null;
      loan(books, id("ln"), application?.memberId ?? member(), 20_000 * (1 + random.below(5)), { application_id: application?.id ?? "", disbursed_on: date(), status: random.pick(["active", "active", "overdue"]) });
      return false;
    }
    case 4:
    case 5:
    case 6: {
      const options = books.view().loanOptions;
      if (options.length === 0) return false;
      const option = random.pick(options);
      const paid = random.chance(0.3) ? option.balance : Math.min(amount(), option.balance + 1000);
      books.insert("repayments", { ...money(), id: id("rp"), loan_id: option.id, member_id: option.memberId, amount: paid, principal_amount: paid, interest_amount: 0, payment_date: date() });
      return false;
    }
    case 7:
      fine(books, id("fn"), member(), 1000 * (1 + random.below(5)), `FNI-${step}`, ownMeeting());
      return false;
    case 8:
    case 9: {
      const owed = books.view().fines.filter(isFineOwed);
      if (owed.length === 0) return false;
      const target = random.pick(owed);
      const paid = random.chance(0.4) ? target.balance : 500;
      books.insert("income_transactions", { ...money(), id: id("in"), ...(random.chance(0.6) ? { fine_id: target.id } : {}), member_id: target.memberId, category: `${FINE_PAYMENT_CATEGORY_PREFIX}${target.reference}`, amount: paid, transaction_date: date() });
      return false;
    }
    case 10:
      books.insert(random.pick(["expenses", "income_transactions"]), { ...money(), id: id("cx"), category: "Vifaa", amount: amount(), transaction_date: date() });
      return false;
    case 11:
      books.insert("jamii_contributions", { ...money(), id: id("jc"), member_id: member(), amount: 1000 * (1 + random.below(3)), contribution_date: date(), meeting_id: ownMeeting() });
      return false;
    case 12: {
      // Only what the fund holds: the closing refuses a Jamii fund below zero.
      const payout = { ...money(), id: id("jp"), beneficiary_member_id: member(), reason_id: "", payout_type: random.pick(["grant", "interest_free_loan", "interest_free_loan"]), amount: 1000 * (1 + random.below(4)), payout_date: date() };
      if (payout.amount <= books.view().totals.jamiiBalance) books.insert("jamii_payouts", payout);
      return false;
    }
    case 13: {
      const open = books.view().jamiiPayouts.filter(isOpenJamiiLoan);
      if (open.length === 0) return false;
      const payout = random.pick(open);
      books.insert("jamii_repayments", { ...money(), id: id("jr"), payout_id: payout.id, member_id: payout.memberId, amount: Math.min(500 * (1 + random.below(3)), payout.balance), payment_date: date() });
      return false;
    }
    case 14: {
      const meetingId = id("mt");
      books.insert("meetings", { cycle_id: cycleId, id: meetingId, reference: `MKT-${step}`, meeting_date: date(), status: "posted" });
      for (const memberId of ["m1", "m2", "m3"]) {
        books.insert("meeting_attendance", { id: `${meetingId}-${memberId}`, meeting_id: meetingId, member_id: memberId, attendance_status: random.pick(["present", "absent", "late"]) });
      }
      return false;
    }
    case 15:
      books.insert("loan_applications", { cycle_id: cycleId, id: id("la"), member_id: member(), requested_principal: 100_000, requested_months: 3, status: random.pick(["pending", "pending", "approved", "rejected"]) });
      return false;
    case 16:
    case 17: {
      // A correction of a row of the cycle, often one just made: a debt it paid is owed again.
      const table = random.pick(CORRECTED);
      const rows = books.store.rows(table).filter((row) => row.cycle_id === cycleId && row.status !== "reversed");
      if (rows.length === 0) return false;
      const row = random.chance(0.5) ? rows[rows.length - 1] : random.pick(rows);
      books.update(table, { status: "reversed" }, (candidate) => candidate.id === row.id);
      return false;
    }
    case 18: {
      const own = books.view().fines.filter((candidate) => candidate.cycleId === cycleId && isFineOwed(candidate));
      if (own.length === 0) return false;
      const target = random.pick(own);
      books.update("fines", { waived_amount: target.waivedAmount + 500 }, (row) => row.id === target.id);
      return false;
    }
    case 19:
      if (random.chance(0.5)) books.update("members", { full_name: `Mwanachama ${step}` }, (row) => row.id === member());
      else books.update("cash_accounts", { is_active: random.chance(0.7) }, (row) => row.id === "bank-1");
      return false;
    case 20:
      books.update("cycles", { name: `Mzunguko ${year} (${step})`, share_price: 10000 }, (row) => row.id === cycleId);
      return false;
    case 21:
      if (random.chance(0.5)) {
        books.insert("cash_transfers", { ...onCycle(books), id: id("tr"), from_account_id: "cash-1", to_account_id: "bank-1", amount: amount(), transfer_date: date() });
      } else {
        books.insert("reconciliations", { id: id("rc"), cash_account_id: "cash-1", reconciled_on: date(), system_balance: 1000, counted_balance: 900 + random.below(3) * 100 });
      }
      return false;
    default: {
      // About a year of entries between two closings.
      if (closings >= 4 || step < (closings + 1) * 80) return false;
      if (closings === 0 && random.chance(0.3)) {
        // Books kept before the closing listed what it carries: the next cycle has no list.
        books.update("cycles", { status: "closed", ends_on: `${year}-12-31` }, (row) => row.id === cycleId);
        books.insert("cycles", { id: `c${year + 1}`, organization_id: "org-1", name: `Mzunguko ${year + 1}`, starts_on: `${year + 1}-01-01`, ends_on: `${year + 1}-12-31`, share_price: 10000, max_shares_per_meeting: 5, default_interest_rate: 10, default_loan_months: 6, status: "active", previous_cycle_id: cycleId });
        return true;
      }
      const paid = random.chance(0.6) && books.payShareOut(`${year}-12-30`) === "";
      books.update("cycles", { jamii_end_treatment: random.pick(["carry_forward", "share_equally"]) }, (row) => row.id === cycleId);
      books.close({ closedOn: `${year}-12-31`, newName: `Mzunguko ${year + 1}`, newEndsOn: `${year + 1}-12-31`, withoutShareOut: !paid });
      return true;
    }
  }
}

describe("the current cycle from a scoped snapshot, over a seeded random run", () => {
  const STEPS = 400;

  it.each([1, 2, 3])("equals the whole snapshot's after every closing and at random steps (seed %i)", (seed) => {
    const random = randomSource(seed);
    const books = newGroup();
    books.reload();
    let closings = 0;
    let scopedChecks = 0;
    for (let step = 0; step < STEPS; step += 1) {
      const closed = randomAction(books, random, step, closings);
      if (closed) closings += 1;
      // Now and then the interface reads the scoped snapshot afresh, as on a start or a group switch.
      if (random.chance(0.05)) books.reload();
      if (!closed && !random.chance(0.25)) continue;
      if (!expectSameView(books, `after step ${step}`).everyCycle) scopedChecks += 1;
    }
    expect(closings).toBeGreaterThan(1);
    // The run must compare records the scope left out, or it would show nothing.
    expect(scopedChecks).toBeGreaterThan(10);
  });
});
