// A known group for the page tests: created through the host commands, every record written with
// "desktop_mutate" exactly as the data client sends it.
import type { Page } from "@playwright/test";

export { showPage } from "./foundationHelpers";

/** The pages of the navigation, in its order. */
export const PAGE_LABELS = [
  "Muhtasari",
  "Wanachama",
  "Mikutano",
  "Hisa na akiba",
  "Mfuko wa Jamii",
  "Mikopo",
  "Marejesho",
  "Faini",
  "Kitabu cha fedha",
  "Mgao",
  "Ripoti",
];

/** Runs in the page: everything it needs is inside the function. */
async function seedInPage(withRecords: boolean): Promise<void> {
  const invoke = window.__FERNO_INVOKE__!;
  await invoke("desktop_create_workspace", { organizationName: "Umoja VICOBA", email: "umoja@example.tz", phone: "+255 700 000 001" });
  if (!withRecords) return;

  type Row = Record<string, unknown>;
  const snapshot = (await invoke("desktop_snapshot")) as { records: Record<string, Row[]> };
  const org = String(snapshot.records.organizations[0].id);
  const cycle = String(snapshot.records.cycles[0].id);
  const account = String(snapshot.records.cash_accounts[0].id);
  const mutate = (table: string, action: string, payload: unknown, filters: unknown[] = []) =>
    invoke("desktop_mutate", { request: { table, action, payload, filters, select: false, single: false } });
  const insert = (table: string, rows: Row[]) =>
    mutate(table, "insert", rows.map((row) => ({ organization_id: org, ...row })));
  const money = { cycle_id: cycle, cash_account_id: account };

  await mutate("organizations", "update", { opening_cash: 150000 }, [{ column: "id", operator: "eq", value: org }]);
  await insert("members", [
    { id: "m1", member_no: "M-001", full_name: "Asha Juma", phone: "+255 712 345 678", joined_on: "2026-01-05", address: "Mtaa wa Uhuru", status: "active" },
    { id: "m2", member_no: "M-002", full_name: "Baraka Mollel", phone: "+255 754 000 111", joined_on: "2026-01-06", status: "active" },
    { id: "m3", member_no: "M-003", full_name: 'Neema "Mama" Said', phone: "", status: "suspended" },
    { id: "m4", member_no: "M-004", full_name: "@Zawadi Ally", phone: "0755 222 333", joined_on: "2026-02-01", status: "active" },
  ]);
  await insert("share_transactions", [
    { ...money, id: "s1", reference: "HSA-1", member_id: "m1", kind: "shares", amount: 20000, share_count: 2, transaction_date: "2026-01-10", status: "posted" },
    { ...money, id: "s2", reference: "AKB-1", member_id: "m1", kind: "savings", amount: 5000, share_count: 0, transaction_date: "2026-01-10", status: "posted" },
    { ...money, id: "s3", reference: "HSA-2", member_id: "m2", kind: "shares", amount: 10000, share_count: 1, transaction_date: "2026-01-11", status: "posted" },
    { ...money, id: "s4", reference: "HSA-3", member_id: "m2", kind: "shares", amount: 10000, share_count: 1, transaction_date: "2026-01-12", status: "reversed" },
  ]);
  await insert("loan_applications", [
    { id: "a1", cycle_id: cycle, reference: "OMB-1", member_id: "m2", requested_principal: 50000, requested_interest_rate: 10, requested_months: 3, purpose: "Biashara ya mboga", status: "pending", submitted_at: "2026-02-02T07:00:00.000Z" },
    { id: "a2", cycle_id: cycle, reference: "OMB-2", member_id: "m1", requested_principal: 100000, requested_interest_rate: 10, requested_months: 12, purpose: "Ada ya shule", status: "approved", submitted_at: "2026-01-11T07:00:00.000Z" },
  ]);
  await insert("loans", [
    { ...money, id: "l1", application_id: "a2", reference: "MKP-1", member_id: "m1", principal: 100000, interest_rate: 10, disbursed_on: "2026-01-12", due_on: "2099-12-31", status: "active" },
    { ...money, id: "l2", reference: "MKP-2", member_id: "m2", principal: 20000, interest_rate: 10, disbursed_on: "2026-01-13", due_on: "2026-06-30", status: "active" },
  ]);
  await insert("repayments", [
    { ...money, id: "r1", reference: "MRJ-1", member_id: "m1", loan_id: "l1", amount: 60000, principal_amount: 55000, interest_amount: 5000, payment_date: "2026-02-01", status: "posted" },
    { ...money, id: "r2", reference: "MRJ-2", member_id: "m1", loan_id: "l1", amount: 50000, principal_amount: 50000, interest_amount: 0, payment_date: "2026-02-02", status: "reversed" },
  ]);
  await insert("fines", [
    { cycle_id: cycle, id: "f1", reference: "FNI-1", member_id: "m2", fine_type: "Kuchelewa mkutano", reason: "Alichelewa dakika 30", amount: 5000, waived_amount: 1000, due_on: "2026-02-10", payment_status: "unpaid" },
    { cycle_id: cycle, id: "f2", reference: "FNI-2", member_id: "m1", fine_type: "Kuchelewa mchango", reason: "", amount: 5000, waived_amount: 0, due_on: "2026-02-11", payment_status: "unpaid" },
  ]);
  await insert("income_transactions", [
    { ...money, id: "i1", reference: "MLF-1", category: "Malipo ya faini: FNI-1", description: "", amount: 1500, transaction_date: "2026-02-03", status: "posted" },
    { ...money, id: "i2", reference: "MAP-1", category: "Mapato mengine", description: "Riba ya benki", amount: 8000, transaction_date: "2026-02-05", status: "posted" },
  ]);
  await insert("expenses", [
    { ...money, id: "e1", reference: "MTM-1", category: "Matumizi ya uendeshaji", description: "Vifaa vya ofisi", amount: 3000, transaction_date: "2026-02-06", status: "posted" },
  ]);
  await insert("meetings", [
    { id: "mt1", cycle_id: cycle, reference: "MKT-1", meeting_date: "2026-02-01", starts_at: "10:00", location: "Ofisi ya kijiji", status: "posted", expected_total: 50000, received_total: 45000 },
    { id: "mt2", cycle_id: cycle, reference: "MKT-2", meeting_date: "2026-02-15", starts_at: null, location: "", status: "draft", expected_total: 0, received_total: 0 },
  ]);
  const attendance = [...Array(10).fill("present"), ...Array(2).fill("late"), ...Array(3).fill("absent")];
  await insert("meeting_attendance", attendance.map((status, index) => ({ meeting_id: "mt1", member_id: `m${(index % 4) + 1}`, attendance_status: status })));
  const reason = String(snapshot.records.jamii_payout_reasons[0].id);
  await insert("jamii_contributions", [
    { ...money, id: "c1", reference: "JAM-1", member_id: "m1", meeting_id: "mt1", contribution_date: "2026-02-01", amount: 20000, status: "posted" },
    { ...money, id: "c2", reference: "JAM-2", member_id: "m2", contribution_date: "2026-02-04", amount: 10000, status: "posted" },
  ]);
  await insert("jamii_payouts", [
    { ...money, id: "p1", reference: "MSJ-1", beneficiary_member_id: "m2", reason_id: reason, payout_type: "grant", amount: 10000, payout_date: "2026-02-07", status: "posted" },
    { ...money, id: "p2", reference: "MSJ-2", beneficiary_member_id: "m1", reason_id: reason, payout_type: "interest_free_loan", amount: 20000, payout_date: "2026-02-08", due_on: "2026-05-08", notes: "Matibabu", status: "posted" },
  ]);
  await insert("jamii_repayments", [
    { ...money, id: "jr1", reference: "MRJ-J-1", payout_id: "p2", member_id: "m1", payment_date: "2026-02-20", amount: 5000, status: "posted" },
  ]);
  await insert("reconciliations", [
    { id: "rc1", reference: "HKF-1", cash_account_id: account, reconciled_on: "2026-02-21", system_balance: 131500, counted_balance: 130000, reason: "Chenji iliyopotea", status: "posted" },
  ]);
  await insert("share_out_cycles", [
    { id: "so1", cycle_id: cycle, reference: "MGA-1", distributable_surplus: 10500, eligible_shares: 3, value_per_share: 3500, status: "draft", snapshot_at: "2026-02-22T09:00:00.000Z" },
  ]);
  await insert("share_out_lines", [
    { id: "sl1", share_out_cycle_id: "so1", member_id: "m1", eligible_shares: 2, gross_payout: 32000, deductions: 55000, final_payout: 0 },
    { id: "sl2", share_out_cycle_id: "so1", member_id: "m2", eligible_shares: 1, gross_payout: 13500, deductions: 24500, final_payout: 0 },
  ]);
  const audit = [
    ["member.created", "members"],
    ["shares.created", "share_transactions"],
    ["loan.created", "loan_applications"],
    ["repayment.created", "repayments"],
    ["fine.created", "fines"],
  ];
  await insert(
    "audit_logs",
    audit.map(([action, entity], index) => ({ id: `au${index}`, action, entity_type: entity, created_at: `2026-02-2${index}T08:00:00.000Z` })),
  );
}

/** Creates the group (with or without the known records) and opens it in the interface. */
export async function openGroup(page: Page, withRecords: boolean): Promise<void> {
  await page.goto("/");
  await page.waitForFunction(() => typeof window.__FERNO_INVOKE__ === "function");
  await page.evaluate(seedInPage, withRecords);
  await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
  await page.getByRole("heading", { level: 1, name: "Muhtasari" }).waitFor();
}
