// A small cycle at its end, for the share-out payment and the closing: three members with shares,
// loans and fines, some income, an expense and the social fund; money in two accounts.
import { buildLedgerView } from "../ledgerView";
import type { LedgerView } from "../types";
import type { WritePlan } from "../writePlan";
import { chairperson, CYCLE_ID, ORG_ID, TODAY } from "./snapshots";
import { applyPlan, type StoredRows } from "./storedRecords";

export const NOW = new Date(`${TODAY}T09:00:00.000Z`);

let made = 0;
/** References that never repeat within a test run. */
export const nextReference = (prefix: string) => `${prefix}-${String((made += 1)).padStart(10, "0")}`;

const onCash = { organization_id: ORG_ID, cycle_id: CYCLE_ID, cash_account_id: "cash-1", status: "posted" };

const shares = (memberId: string, count: number) => ({
  ...onCash,
  id: `s-${memberId}`,
  member_id: memberId,
  kind: "shares",
  share_count: count,
  share_price: 10000,
  amount: count * 10000,
  transaction_date: "2026-01-10",
});

const loan = (id: string, memberId: string, principal: number, interest: number, disbursedOn: string) => ({
  ...onCash,
  id,
  member_id: memberId,
  reference: `MKP-${id}`,
  principal,
  interest_rate: 10,
  interest_amount: interest,
  total_due: principal + interest,
  disbursed_on: disbursedOn,
  due_on: "2027-01-01",
  status: "active",
});

const fine = (id: string, memberId: string, amount: number) => ({
  organization_id: ORG_ID,
  cycle_id: CYCLE_ID,
  id,
  member_id: memberId,
  reference: `FNI-${id}`,
  fine_type: "Kuchelewa",
  amount,
  payment_status: "unpaid",
});

const jamii = (memberId: string, amount: number) => ({
  ...onCash,
  id: `j-${memberId}`,
  member_id: memberId,
  amount,
  contribution_date: "2026-01-10",
});

/**
 * Asha (10 shares) owes two loans, the older one listed second, and a fine; Juma (30 shares) a fine;
 * Neema (5 shares) a loan beyond her gross, with 5,000 of its interest repaid, and a fine. Mariamu
 * left the group. Box 400,000: "Taslimu" holds the 100,000 opening cash + its 280,000 of movements,
 * "Benki" 20,000; of it 5,000 is Jamii money (6,001 contributed, 1,001 given out).
 */
export function cycleEndRows(): StoredRows {
  return {
    organizations: [{ id: ORG_ID, name: "Upendo VICOBA", opening_cash: 100000 }],
    cycles: [
      {
        id: CYCLE_ID,
        organization_id: ORG_ID,
        name: "Mzunguko 2026",
        starts_on: "2026-01-01",
        ends_on: "2026-12-31",
        share_price: 10000,
        max_shares_per_meeting: 5,
        default_interest_rate: 10,
        default_loan_months: 6,
        grace_period_days: 7,
        accounting_basis: "cash",
        jamii_contribution_per_meeting: 1000,
        max_jamii_payments_per_meeting: 1,
        jamii_end_treatment: "carry_forward",
        loan_savings_multiple: 3,
        status: "active",
      },
    ],
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
      { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
    ],
    members: [
      { id: "m1", full_name: "Asha", member_no: "MCH-1", status: "active" },
      { id: "m2", full_name: "Juma", member_no: "MCH-2", status: "active" },
      { id: "m3", full_name: "Neema", member_no: "MCH-3", status: "active" },
      { id: "m4", full_name: "Mariamu", member_no: "MCH-4", status: "left" },
    ],
    share_transactions: [shares("m1", 10), shares("m2", 30), shares("m3", 5)],
    loans: [loan("lB", "m1", 20000, 2000, "2026-03-01"), loan("lA", "m1", 50000, 5000, "2026-02-01"), loan("lC", "m3", 100000, 10000, "2026-02-15")],
    repayments: [
      { ...onCash, id: "r1", loan_id: "lC", member_id: "m3", amount: 5000, interest_amount: 5000, principal_amount: 0, payment_date: "2026-04-01" },
    ],
    fines: [fine("f1", "m1", 5000), fine("f2", "m2", 3000), fine("f3", "m3", 2000)],
    income_transactions: [{ ...onCash, id: "i1", cash_account_id: "bank-1", category: "Riba ya benki", amount: 20000, transaction_date: "2026-05-01" }],
    expenses: [{ ...onCash, id: "e1", category: "Vifaa", amount: 10000, transaction_date: "2026-05-02" }],
    jamii_contributions: [jamii("m1", 1000), jamii("m2", 2000), jamii("m3", 3001)],
    jamii_payouts: [{ ...onCash, id: "jp1", beneficiary_member_id: "m2", payout_type: "grant", amount: 1001, payout_date: "2026-06-01" }],
    loan_policy_bands: [
      { id: "b1", organization_id: ORG_ID, cycle_id: CYCLE_ID, min_amount: 0, max_amount: 100000, term_months: 3, interest_rate: 8 },
      { id: "b2", organization_id: ORG_ID, cycle_id: CYCLE_ID, min_amount: 100001, max_amount: 500000, term_months: 6, interest_rate: 10, is_active: false },
      { id: "b3", organization_id: ORG_ID, cycle_id: "cycle-0", min_amount: 0, max_amount: 50000, term_months: 2, interest_rate: 5 },
    ],
  };
}

export type User = typeof chairperson;
export const asRole = (role: string): User => ({ ...chairperson, role });

export function viewOf(rows: StoredRows, user: User | null = chairperson, cycleId?: string): LedgerView {
  return buildLedgerView({ workspaceId: "ws-1", workspaceName: "Upendo", user, records: rows }, TODAY, cycleId);
}

/** The rows after the action's plan is stored; fails the test when the action refuses. */
export function stored(rows: StoredRows, built: { refusal: string } | { plan: WritePlan }): StoredRows {
  if ("refusal" in built) throw new Error(`refused: ${built.refusal}`);
  return applyPlan(rows, built.plan);
}
