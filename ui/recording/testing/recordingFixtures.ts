// A small group for the recording tests: three members, a running loan, fines, Jamii loans and
// policy rows, turned into a LedgerView by the real model.
import { buildLedgerView } from "../../model/ledgerView";
import type { LedgerView } from "../../model/types";
import type { RecordingContext } from "../recordingPlan";

export const TODAY = "2026-08-02";
export const NOW = "2026-08-02T09:15:00.000Z";

export const context: RecordingContext = {
  organizationId: "org-1",
  cycleId: "cycle-1",
  userId: "user-1",
  now: NOW,
  today: TODAY,
  reference: (prefix) => `${prefix}-1234567842`,
};

const treasurer = { id: "user-1", displayName: "Mwanaidi Said", email: "", phone: "", role: "treasurer" };

export const baseRecords: Record<string, unknown[]> = {
  organizations: [{ id: "org-1", name: "Upendo VICOBA", opening_cash: 0 }],
  cycles: [
    {
      id: "cycle-1",
      name: "Mzunguko 2026",
      starts_on: "2026-01-01",
      share_price: 10000,
      max_shares_per_meeting: 5,
      default_interest_rate: 10,
      default_loan_months: 6,
      jamii_contribution_per_meeting: 1000,
      max_jamii_payments_per_meeting: 2,
    },
  ],
  cash_accounts: [
    { id: "cash-1", name: "Taslimu", is_active: true },
    { id: "bank-1", name: "Benki", is_active: true },
  ],
  members: [
    { id: "m1", member_no: "UP-01", full_name: "Asha Mussa", status: "active" },
    { id: "m2", member_no: "UP-02", full_name: "Juma Ali", status: "active" },
    { id: "m3", member_no: "UP-03", full_name: "Neema Joseph", status: "suspended" },
  ],
  share_transactions: [
    { id: "s1", cycle_id: "cycle-1", member_id: "m1", cash_account_id: "cash-1", kind: "shares", amount: 500000, share_count: 50, transaction_date: "2026-02-01", status: "posted" },
  ],
  fine_types: [
    { id: "ft-late", name: "Kuchelewa", default_amount: 2000, automation_code: "late_meeting", is_active: true },
    { id: "ft-old", name: "Zamani", default_amount: 500, is_active: false },
    { id: "ft-noise", name: "Kelele", default_amount: 0, is_active: true },
  ],
  fines: [
    { id: "f1", cycle_id: "cycle-0", reference: "FNI-1000000011", member_id: "m1", fine_type: "Kuchelewa", amount: 10000, payment_status: "unpaid" },
    { id: "f2", cycle_id: "cycle-1", reference: "FNI-1000000022", member_id: "m2", fine_type: "Kelele", amount: 4000, payment_status: "waived" },
  ],
  income_transactions: [
    { id: "i1", cycle_id: "cycle-1", category: "Malipo ya faini: FNI-1000000011", amount: 3000, transaction_date: "2026-03-01", status: "posted" },
  ],
  loan_applications: [
    { id: "app-1", cycle_id: "cycle-1", member_id: "m2", reference: "OMB-1", requested_principal: 60000, status: "approved" },
    { id: "app-2", cycle_id: "cycle-1", member_id: "m3", reference: "OMB-2", requested_principal: 30000, status: "pending" },
  ],
  loans: [
    { id: "loan-1", cycle_id: "cycle-1", application_id: "app-1", reference: "MKP-1", member_id: "m2", principal: 60000, interest_rate: 10, interest_amount: 8000, total_due: 68000, disbursed_on: "2026-07-01", due_on: "2027-01-01", status: "active" },
  ],
  jamii_payout_reasons: [
    { id: "r1", name: "Msiba", is_active: true },
    { id: "r2", name: "Harusi", is_active: false },
  ],
  jamii_contributions: [{ id: "jc1", cycle_id: "cycle-1", member_id: "m1", amount: 50000, status: "posted" }],
  jamii_payouts: [
    { id: "jp1", cycle_id: "cycle-1", reference: "MSJ-1", beneficiary_member_id: "m3", payout_type: "interest_free_loan", amount: 20000, status: "posted" },
    { id: "jp2", cycle_id: "cycle-1", reference: "MSJ-2", beneficiary_name: "Bi. Zawadi", payout_type: "interest_free_loan", amount: 5000, status: "posted" },
    { id: "jp3", cycle_id: "cycle-1", reference: "MSJ-3", beneficiary_member_id: "m1", payout_type: "grant", amount: 3000, status: "posted" },
  ],
};

/** The fixture group's view; tables given here replace those of the fixture. */
export function viewWith(records: Record<string, unknown[]> = {}): LedgerView {
  return buildLedgerView({ workspaceName: "Upendo", user: treasurer, records: { ...baseRecords, ...records } }, TODAY);
}

/**
 * The fixture group's rows with one posted meeting "MKT-501" (mt-1): Asha late with 2 shares, savings 5000,
 * Jamii 1000 and her late fine; Juma absent with his fine; a single share entry outside the meeting.
 */
export function meetingRecords(records: Record<string, unknown[]> = {}): Record<string, unknown[]> {
  const meeting = { meeting_id: "mt-1", cycle_id: "cycle-1", status: "posted" };
  return {
    ...baseRecords,
    meetings: [{ id: "mt-1", cycle_id: "cycle-1", reference: "MKT-501", meeting_date: "2026-07-04", starts_at: "14:00", location: "Ofisini", status: "posted", expected_total: 26000, received_total: 26000 }],
    meeting_attendance: [
      { meeting_id: "mt-1", member_id: "m1", attendance_status: "late", notes: "Alifika saa nane" },
      { meeting_id: "mt-1", member_id: "m2", attendance_status: "absent" },
    ],
    share_transactions: [
      ...baseRecords.share_transactions,
      { id: "s-mt-1", ...meeting, member_id: "m1", kind: "shares", share_count: 2, amount: 20000 },
      { id: "s-mt-2", ...meeting, member_id: "m1", kind: "savings", share_count: 0, amount: 5000 },
    ],
    jamii_contributions: [...baseRecords.jamii_contributions, { id: "j-mt-1", ...meeting, member_id: "m1", amount: 1000 }],
    fines: [
      ...baseRecords.fines,
      { id: "f-mt-1", cycle_id: "cycle-1", reference: "FNI-601", member_id: "m1", fine_type: "Kuchelewa", reason: "Mkutano MKT-501", amount: 2000, payment_status: "unpaid" },
      { id: "f-mt-2", cycle_id: "cycle-1", reference: "FNI-602", member_id: "m2", fine_type: "Kutohudhuria", reason: "Mkutano MKT-501", amount: 5000, payment_status: "unpaid" },
    ],
    ...records,
  };
}

export function meetingViewWith(records: Record<string, unknown[]> = {}): LedgerView {
  return viewWith(meetingRecords(records));
}
