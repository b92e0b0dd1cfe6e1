// Speed of the ledger view builder on large workspaces. Run from the repository root:
//   ui/node_modules/.bin/rolldown bench/ledger_view_bench.ts -p node -o /tmp/ferno-ledger-bench.mjs && node --expose-gc /tmp/ferno-ledger-bench.mjs
// (rolldown ships with the interface's Vite and strips the types; Node 20 cannot run TypeScript itself.)
// Prints the fastest and the median time of buildLedgerView at 10,000, 100,000 and 200,000 records, each
// as wall time and as processor time; processor time stays meaningful when other programs load the
// machine, and the fastest run is the one least disturbed by them.
// Goals: under 150 ms at 100,000 records, and the 200,000 time at most 2.2 times the 100,000 time.
import { buildLedgerView } from "../ui/model/ledgerView";
import type { LedgerSnapshot } from "../ui/model/types";

const SIZES = [10_000, 100_000, 200_000];
const WARM_UP_RUNS = 5;
const TIMED_RUNS = 15;
const CREATION_START = Date.UTC(2024, 0, 1);
const CREATION_SPAN = 3 * 365 * 24 * 3600 * 1000;

// Share of the records per table, roughly as a busy group's books grow.
const TABLE_SHARES: ReadonlyArray<readonly [string, number]> = [
  ["members", 0.02],
  ["share_transactions", 0.3],
  ["meeting_attendance", 0.2],
  ["meetings", 0.01],
  ["jamii_contributions", 0.12],
  ["loan_applications", 0.03],
  ["loans", 0.03],
  ["repayments", 0.1],
  ["fines", 0.04],
  ["income_transactions", 0.05],
  ["expenses", 0.03],
  ["jamii_payouts", 0.01],
  ["jamii_repayments", 0.01],
  ["audit_logs", 0.05],
];

/** A small deterministic generator, so every run measures the same workspace. */
function randomSource(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
}

function makeSnapshot(size: number): LedgerSnapshot {
  const random = randomSource(size);
  const pick = <T>(values: readonly T[]): T => values[Math.floor(random() * values.length)];
  const counts = new Map(TABLE_SHARES.map(([table, share]) => [table, Math.max(1, Math.round(size * share))]));
  const idOf = (table: string) => `${table}-${Math.floor(random() * (counts.get(table) ?? 1))}`;
  const date = () => `202${pick([4, 5, 6])}-${String(1 + Math.floor(random() * 12)).padStart(2, "0")}-${String(1 + Math.floor(random() * 28)).padStart(2, "0")}`;
  const status = () => (random() < 0.03 ? "reversed" : "posted");
  // The host sends each table oldest first, so creation times rise with the index; entry dates stay random.
  const createdAt = (table: string, index: number) =>
    new Date(CREATION_START + (index * CREATION_SPAN) / (counts.get(table) ?? 1)).toISOString();
  const common = (table: string, index: number) => ({
    id: `${table}-${index}`,
    cycle_id: pick(["cycle-1", "cycle-2"]),
    cash_account_id: pick(["cash-1", "bank-1", null]),
    reference: `REF-${index}`,
    created_at: createdAt(table, index),
  });

  const rowMakers: Record<string, (index: number) => Record<string, unknown>> = {
    members: (index) => ({ id: `members-${index}`, full_name: `Mwanachama ${index}`, member_no: `MCH-${index}`, status: pick(["active", "active", "suspended"]), joined_on: date() }),
    share_transactions: (index) => ({ ...common("share_transactions", index), member_id: idOf("members"), kind: pick(["shares", "savings"]), amount: 10000, share_count: 1, transaction_date: date(), status: status() }),
    meeting_attendance: () => ({ meeting_id: idOf("meetings"), member_id: idOf("members"), attendance_status: pick(["present", "late", "absent"]) }),
    meetings: (index) => ({ id: `meetings-${index}`, reference: `MKT-${index}`, meeting_date: date(), expected_total: 50000, received_total: 50000 }),
    jamii_contributions: (index) => ({ ...common("jamii_contributions", index), member_id: idOf("members"), meeting_id: idOf("meetings"), amount: 2000, status: status() }),
    loan_applications: (index) => ({ ...common("loan_applications", index), member_id: idOf("members"), requested_principal: 200000, requested_interest_rate: 10, requested_months: 6, status: "pending" }),
    loans: (index) => ({ ...common("loans", index), member_id: idOf("members"), principal: 200000, interest_rate: 10, disbursed_on: date(), due_on: date(), status: pick(["active", "overdue", "closed"]) }),
    repayments: (index) => ({ ...common("repayments", index), member_id: idOf("members"), loan_id: idOf("loans"), amount: 22000, principal_amount: 20000, interest_amount: 2000, payment_date: date(), status: status() }),
    fines: (index) => ({ ...common("fines", index), member_id: idOf("members"), amount: 5000, payment_status: "unpaid" }),
    // Newer fine payments name their fine's id, older ones only its reference.
    income_transactions: (index) => ({ ...common("income_transactions", index), category: `Malipo ya faini: REF-${Math.floor(random() * 1000)}`, fine_id: random() < 0.5 ? idOf("fines") : undefined, amount: 3000, transaction_date: date(), status: status() }),
    expenses: (index) => ({ ...common("expenses", index), category: "Vifaa", description: "Daftari", amount: 1500, transaction_date: date(), status: status() }),
    jamii_payouts: (index) => ({ ...common("jamii_payouts", index), beneficiary_member_id: idOf("members"), reason_id: "reason-1", payout_type: pick(["grant", "interest_free_loan"]), amount: 20000, status: "posted" }),
    jamii_repayments: (index) => ({ ...common("jamii_repayments", index), payout_id: idOf("jamii_payouts"), member_id: idOf("members"), amount: 5000, status: status() }),
    audit_logs: (index) => ({ id: `audit-${index}`, action: "member.created", entity_type: "members", created_at: createdAt("audit_logs", index) }),
  };

  const records: Record<string, unknown[]> = {
    organizations: [{ id: "org-1", name: "Kikundi cha majaribio", opening_cash: 100000 }],
    cycles: [
      { id: "cycle-1", starts_on: "2024-01-01" },
      { id: "cycle-2", starts_on: "2025-01-01" },
    ],
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", is_active: true },
      { id: "bank-1", name: "Benki", is_active: false },
    ],
    jamii_payout_reasons: [{ id: "reason-1", name: "Msiba" }],
  };
  for (const [table, count] of counts) records[table] = Array.from({ length: count }, (_, index) => rowMakers[table](index));
  const user = { id: "user-1", displayName: "Mwenyekiti", email: "", phone: "", role: "chairperson" };
  // Through JSON, as the host delivers it: parsed payloads, flat strings.
  return JSON.parse(JSON.stringify({ workspaceId: "bench", workspaceName: "Majaribio", user, records })) as LedgerSnapshot;
}

interface Spread {
  fastest: number;
  median: number;
}

function spreadOf(values: number[]): Spread {
  const sorted = [...values].sort((a, b) => a - b);
  return { fastest: sorted[0], median: sorted[Math.floor(sorted.length / 2)] };
}

const collectGarbage = (globalThis as { gc?: () => void }).gc ?? (() => {});
const cpuMilliseconds = () => {
  const { user, system } = process.cpuUsage();
  return (user + system) / 1000;
};

/** Wall and processor times of the timed runs, each started on a freshly collected heap. */
function buildTimes(snapshot: LedgerSnapshot): { wall: Spread; cpu: Spread } {
  for (let run = 0; run < WARM_UP_RUNS; run += 1) buildLedgerView(snapshot, "2026-08-02");
  const wall: number[] = [];
  const cpu: number[] = [];
  for (let run = 0; run < TIMED_RUNS; run += 1) {
    collectGarbage();
    const started = performance.now();
    const cpuStarted = cpuMilliseconds();
    buildLedgerView(snapshot, "2026-08-02");
    cpu.push(cpuMilliseconds() - cpuStarted);
    wall.push(performance.now() - started);
  }
  return { wall: spreadOf(wall), cpu: spreadOf(cpu) };
}

const format = (spread: Spread) => `fastest ${spread.fastest.toFixed(1)} / median ${spread.median.toFixed(1)} ms`;

const wallTimes = new Map<number, Spread>();
for (const size of SIZES) {
  const snapshot = makeSnapshot(size);
  const records = Object.values(snapshot.records ?? {}).reduce((sum, rows) => sum + (rows?.length ?? 0), 0);
  const { wall, cpu } = buildTimes(snapshot);
  wallTimes.set(size, wall);
  console.log(`buildLedgerView ${records.toLocaleString("en-US").padStart(9)} records: wall ${format(wall)}; processor ${format(cpu)} (${TIMED_RUNS} runs)`);
}
const large = wallTimes.get(200_000)!;
const medium = wallTimes.get(100_000)!;
console.log(
  `200,000 / 100,000 wall time ratio: fastest ${(large.fastest / medium.fastest).toFixed(2)}, median ${(large.median / medium.median).toFixed(2)} (goal at most 2.2); 100,000 goal under 150 ms`,
);
