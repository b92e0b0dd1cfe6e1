// A seeded random run of writes of every kind against a store that keeps the host's change log. After
// each refresh, the snapshot brought up to date from the changes, and the views rebuilt from it with
// the parts the last builds kept, must equal a whole snapshot read afresh and views built from nothing.
import { describe, expect, it, vi } from "vitest";
import { buildHistoryView } from "./ledgerView";
import { FINE_PAYMENT_CATEGORY_PREFIX } from "./fines";
import { applyRecordChanges, type DataVersion, type SnapshotRecords } from "./snapshotChanges";
import { LoggedRecords, type LoggedSnapshot } from "./testing/loggedRecords";
import { randomSource, type Random } from "./testing/randomSource";
import { buildCycleViews } from "./cycleViews";
import { createViewMemo } from "./viewMemo";

// Hundreds of refreshes, each compared whole: seconds on a busy machine.
vi.setConfig({ testTimeout: 60_000 });

const TODAY = "2026-09-15";
const STEPS = 400;

const MONEY_TABLES = [
  "share_transactions",
  "loans",
  "repayments",
  "fines",
  "income_transactions",
  "expenses",
  "jamii_contributions",
  "jamii_payouts",
  "jamii_repayments",
  "loan_applications",
  "cash_transfers",
  "reconciliations",
  "meetings",
] as const;

/** A group with three cycles: two closed (the second with its opening stored), the current one running. */
function seededGroup(): LoggedRecords {
  const store = new LoggedRecords();
  store.insert("organizations", { id: "org-1", name: "Upendo VICOBA", opening_cash: 150_000 });
  store.insert("cycles", { id: "c2024", name: "Mzunguko 2024", starts_on: "2024-01-01", ends_on: "2024-12-31", share_price: 2000, status: "active" });
  store.insert("cycles", { id: "c2025", name: "Mzunguko 2025", starts_on: "2025-01-01", ends_on: "2025-12-31", share_price: 2000, status: "active" });
  store.insert("cycles", { id: "c2026", name: "Mzunguko 2026", starts_on: "2026-01-01", share_price: 2500, status: "active" });
  store.insert("cash_accounts", { id: "cash-1", name: "Sanduku", account_type: "cash", is_active: true });
  store.insert("cash_accounts", { id: "bank-1", name: "Benki", account_type: "bank", is_active: true });
  store.insert("cash_accounts", { id: "old-1", name: "Zamani", account_type: "mobile", is_active: false });
  store.insert("jamii_payout_reasons", { id: "r1", name: "Msiba" });
  store.insert("fine_types", { id: "ft1", name: "Kuchelewa", amount: 1000 });
  for (const [index, name] of ["Asha", "Baraka", "Chausiku", "Dotto", "Eliya", "Fatuma"].entries()) {
    store.insert("members", { id: `m${index + 1}`, member_no: `M-${index + 1}`, full_name: name, status: "active", joined_on: "2024-01-01" });
  }
  return store;
}

/** The writes one action makes; each picks its rows and values from `random`. */
function randomWrite(store: LoggedRecords, random: Random, step: number): void {
  const cycles = store.rows("cycles");
  const open = cycles.filter((cycle) => cycle.status !== "closed");
  const current = String((open.at(-1) ?? cycles.at(-1))!.id);
  // Mostly the current cycle; now and then an earlier one, as before it closed.
  const cycleId = random.chance(0.8) ? current : String(random.pick(cycles).id);
  const year = String(cycles.find((cycle) => cycle.id === cycleId)?.starts_on ?? "2026").slice(0, 4);
  const some = (table: string) => {
    const rows = store.rows(table);
    return rows.length > 0 ? random.pick(rows) : undefined;
  };
  const date = () => `${year}-${String(1 + random.below(12)).padStart(2, "0")}-${String(1 + random.below(28)).padStart(2, "0")}`;
  const member = () => String(some("members")?.id ?? "m1");
  const account = () => random.pick(["cash-1", "cash-1", "bank-1", "old-1", ""]);
  const amount = () => 500 * (1 + random.below(40));
  const id = (prefix: string) => `${prefix}-${step}`;
  const audit = (action: string) => store.insert("audit_logs", { id: id("audit"), action, entity_type: "x", entity_id: String(step) });
  const money = () => ({ cycle_id: cycleId, cash_account_id: account(), status: "posted" });

  switch (random.below(24)) {
    case 0:
    case 1:
    case 2: {
      const kind = random.pick(["shares", "savings"]);
      const meeting = some("meetings");
      store.insert("share_transactions", { ...money(), id: id("sh"), member_id: member(), kind, amount: amount(), share_count: kind === "shares" ? 1 + random.below(5) : 0, transaction_date: date(), meeting_id: meeting?.id ?? "" });
      audit("share.created");
      return;
    }
    case 3: {
      const application = some("loan_applications");
      store.insert("loans", { ...money(), id: id("ln"), reference: `MKP-${step}`, member_id: member(), principal: 50_000 * (1 + random.below(4)), interest_rate: 10, disbursed_on: date(), due_on: date(), status: random.pick(["active", "active", "closed", "overdue"]), application_id: random.chance(0.5) ? (application?.id ?? "") : "" });
      audit("loan.disbursed");
      return;
    }
    case 4:
    case 5: {
      const loan = some("loans");
      if (!loan) return;
      const paid = amount();
      store.insert("repayments", { ...money(), id: id("rp"), member_id: loan.member_id, loan_id: loan.id, amount: paid, principal_amount: paid - 100, interest_amount: 100, payment_date: date(), share_out_cycle_id: random.chance(0.1) ? "so-1" : "" });
      audit("repayment.created");
      return;
    }
    case 6: {
      store.insert("fines", { cycle_id: cycleId, id: id("fn"), reference: `FNI-${step % 7}`, member_id: member(), fine_type: "Kuchelewa", amount: 2000, waived_amount: random.chance(0.2) ? 500 : 0, due_on: date(), payment_status: random.pick(["unpaid", "unpaid", "waived"]) });
      return;
    }
    case 7: {
      const fine = some("fines");
      if (!fine) return;
      store.insert("income_transactions", { ...money(), id: id("in"), category: `${FINE_PAYMENT_CATEGORY_PREFIX}${String(fine.reference)}`, fine_id: random.chance(0.6) ? fine.id : undefined, member_id: fine.member_id, amount: 1000, transaction_date: date() });
      audit("fine.paid");
      return;
    }
    case 8:
      store.insert(random.pick(["expenses", "income_transactions"]), { ...money(), id: id("cx"), category: "Vifaa", description: random.pick(["Daftari", ""]), amount: amount(), transaction_date: date() });
      return;
    case 9:
      store.insert("jamii_contributions", { ...money(), id: id("jc"), member_id: member(), amount: 1000, contribution_date: date() });
      return;
    case 10: {
      store.insert("jamii_payouts", { ...money(), id: id("jp"), beneficiary_member_id: random.chance(0.8) ? member() : "", beneficiary_name: "Jirani", reason_id: "r1", payout_type: random.pick(["grant", "interest_free_loan"]), amount: amount(), payout_date: date() });
      return;
    }
    case 11: {
      const payout = some("jamii_payouts");
      if (!payout) return;
      store.insert("jamii_repayments", { ...money(), id: id("jr"), payout_id: payout.id, member_id: payout.beneficiary_member_id, amount: 500, payment_date: date() });
      return;
    }
    case 12: {
      const meeting = id("mt");
      store.insert("meetings", { id: meeting, cycle_id: cycleId, reference: `MKT-${step}`, meeting_date: date(), status: "posted" });
      for (const memberId of ["m1", "m2", "m3"]) store.insert("meeting_attendance", { id: `${meeting}-${memberId}`, meeting_id: meeting, member_id: memberId, attendance_status: random.pick(["present", "absent", "late"]) });
      // The first line put right in the same posting, after the others were made.
      if (random.chance(0.5)) store.update("meeting_attendance", { attendance_status: "late" }, (row) => row.id === `${meeting}-m1`);
      return;
    }
    case 13:
      store.insert("loan_applications", { cycle_id: cycleId, id: id("la"), member_id: member(), requested_principal: 100_000, requested_months: 3, status: random.pick(["pending", "approved", "rejected"]) });
      return;
    case 14:
    case 15: {
      // A correction, often of an entry just made: the row stays and is left out of every figure.
      const table = random.pick(MONEY_TABLES);
      const row = random.chance(0.5) ? random.pick(store.rows(table).slice(-3)) : some(table);
      if (row) store.update(table, { status: "reversed" }, (candidate) => candidate.id === row.id);
      audit("entry.reversed");
      return;
    }
    case 16: {
      const row = some("members");
      if (row) store.update("members", random.chance(0.5) ? { full_name: `${String(row.full_name)} ${step}` } : { status: random.pick(["active", "suspended", "left"]) }, (candidate) => candidate.id === row.id);
      return;
    }
    case 17: {
      // Replacements as an upsert sends them: the whole payload, without the creation time.
      const row = some("members");
      if (row) store.upsert("members", { id: String(row.id), member_no: row.member_no, full_name: `Mwanachama ${step}`, status: "active" });
      if (random.chance(0.5)) store.upsert("share_out_lines", { id: `line-${random.below(3)}`, share_out_cycle_id: "so-1", member_id: member(), final_payout: amount() });
      return;
    }
    case 18: {
      const table = random.pick([...MONEY_TABLES, "members", "audit_logs"]);
      const row = some(table);
      if (row) store.remove(table, String(row.id));
      return;
    }
    case 19: {
      // Removed and made again under its id: the row moves to the end of its table.
      const row = some("share_transactions");
      if (!row) return;
      store.remove("share_transactions", String(row.id));
      store.insert("share_transactions", { ...row, created_at: undefined, amount: amount() });
      return;
    }
    case 20:
      store.update("cash_accounts", { is_active: random.chance(0.6) }, (row) => row.id === random.pick(["bank-1", "old-1"]));
      return;
    case 21: {
      const row = random.pick(cycles);
      const stored = random.chance(0.5) ? { opening_cash: amount() * 10, opening_jamii_balance: amount(), opening_account_balances: { "cash-1": amount() * 10 } } : { opening_cash: null, opening_jamii_balance: null, opening_account_balances: null };
      store.update("cycles", random.chance(0.5) ? stored : { share_price: 2000 + 500 * random.below(3), name: `Mzunguko ${String(row.starts_on).slice(0, 4)} (${step})` }, (candidate) => candidate.id === row.id);
      if (random.chance(0.2)) store.update("organizations", { opening_cash: amount() * 100 }, () => true);
      return;
    }
    case 22: {
      if (cycles.length >= 5) return;
      // The current cycle closes and the next one starts the year after.
      const startYear = Number(String(cycles.at(-1)!.starts_on).slice(0, 4)) + 1;
      store.update("cycles", { status: "closed", ends_on: `${startYear - 1}-12-31` }, (candidate) => candidate.id === current);
      store.insert("cycles", { id: `c${startYear}`, name: `Mzunguko ${startYear}`, starts_on: `${startYear}-01-01`, share_price: 2500, status: "active", previous_cycle_id: current });
      audit("cycle.closed");
      return;
    }
    default: {
      store.insert(random.pick(["cash_transfers", "reconciliations"]), { ...money(), id: id("tr"), from_account_id: "cash-1", to_account_id: "bank-1", amount: amount(), transfer_date: date(), reconciled_on: date(), system_balance: 1000, counted_balance: 900 + random.below(3) * 100 });
      return;
    }
  }
}

describe("views refreshed from the records written since", () => {
  it.each([1, 2, 3])("equal the views of a whole snapshot after every refresh (seed %i)", (seed) => {
    const random = randomSource(seed);
    const store = seededGroup();
    const first: LoggedSnapshot = store.snapshot();
    let records: SnapshotRecords = first.records;
    let version: DataVersion = first.version;
    const memo = createViewMemo();
    let refreshes = 0;
    let applied = 0;

    for (let step = 0; step < STEPS; step += 1) {
      randomWrite(store, random, step);
      // Now and then several writes come in before a refresh reads them.
      if (random.chance(0.3)) continue;
      refreshes += 1;
      const reply = store.changesSince(version);
      const fresh = store.snapshot();
      const brought = reply.full ? null : applyRecordChanges(records, reply.changes);
      if (brought) applied += 1;
      records = brought ?? fresh.records;
      version = reply.version;
      expect(records, `records after step ${step}`).toStrictEqual(fresh.records);

      const held = { ...fresh, records };
      const cycles = store.rows("cycles");
      const chosen = random.chance(0.5) ? String(random.pick(cycles).id) : "";
      expect(buildCycleViews(held, chosen, TODAY, memo), `views after step ${step}`).toStrictEqual(buildCycleViews(fresh, chosen, TODAY));
      if (step % 5 === 0) {
        expect(buildHistoryView(held, TODAY, memo), `history after step ${step}`).toStrictEqual(buildHistoryView(fresh, TODAY));
      }
    }
    // The run must mostly go the short way, or it would test little of it.
    expect(applied).toBeGreaterThan(refreshes * 0.8);
  });
});
