// A test server for the benchmarks that play the interface's part: started on a data folder of its
// own, called as the page's bridge calls it, and filled with a large group's books.
import { spawn, type ChildProcess } from "node:child_process";
import { createInterface } from "node:readline";
import { buildLedgerView } from "../ui/model/ledgerView";
import type { DataVersion, SnapshotRecords } from "../ui/model/snapshotChanges";
import type { LedgerSnapshot } from "../ui/model/types";

export const CYCLES = 5;
const MEMBERS = 90;
const MEETINGS_PER_CYCLE = 52;
const ROWS_PER_INSERT = 2_500;
const ROWS_PER_CALL = 10_000;
// The day the seeded books reach: the last of the current cycle's year, after every seeded entry.
export const TODAY = "2026-12-31";

export type Row = Record<string, unknown>;
export type Snapshot = LedgerSnapshot & { records: SnapshotRecords; version: DataVersion; everyCycle: boolean };

export interface Host {
  invoke<T>(command: string, args?: object): Promise<T>;
  /** The reply as text and parsed, for its size. */
  invokeSized<T>(command: string, args?: object): Promise<{ reply: T; bytes: number }>;
}

export async function startServer(server: string, dataDir: string): Promise<{ child: ChildProcess; url: string }> {
  const child = spawn(server, [dataDir], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise<string>((resolve, reject) => {
    child.once("error", reject);
    child.once("exit", (code) => reject(new Error(`${server} exited with status ${code}`)));
    createInterface({ input: child.stdout! }).on("line", (line) => {
      if (line.startsWith("FERNO_TEST_SERVER_URL=")) resolve(line.slice("FERNO_TEST_SERVER_URL=".length));
    });
  });
  return { child, url };
}

export async function stopServer(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  await exited;
}

/** Calls commands the way the page's bridge does: the per-run token is read from the bridge script. */
export async function connect(url: string): Promise<Host> {
  const script = await (await fetch(new URL("/__ferno/bridge.js", url))).text();
  const token = /const token = "([0-9a-f]+)"/.exec(script)?.[1];
  if (!token) throw new Error("no token in the bridge script");
  const send = (command: string, args: object) =>
    fetch(new URL("/__ferno/invoke", url), {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Ferno-Token": token },
      body: JSON.stringify({ command, args }),
    });
  const invokeSized = async <T>(command: string, args: object = {}) => {
    // The server closes a connection left idle for a few seconds (while a large group is built here);
    // a call sent on it the moment it closes never reached the host and is sent again.
    const response = await send(command, args).catch(() => send(command, args));
    const text = await response.text();
    const body = JSON.parse(text) as { ok: boolean; reply: T; error: unknown };
    if (!body.ok) throw new Error(`${command}: ${String(body.error)}`);
    return { reply: body.reply, bytes: Buffer.byteLength(text) };
  };
  return { invokeSized, invoke: async (command, args) => (await invokeSized(command, args)).reply as never };
}

const dayOf = (start: string, offset: number) => new Date(Date.parse(start) + offset * 86_400_000).toISOString().slice(0, 10);

/**
 * Creates a group and signs in to it: five yearly cycles of a large group meeting weekly: attendance, shares, savings and Jamii at every
 * meeting, loans with repayments (some still owed at the cycle's end), fines and their payments,
 * expenses, Jamii payouts and repayments, and audit rows filling up to `total` records. The cycles
 * after the first store the openings their closing computed, and the current one the rows of closed
 * cycles it carries, as the interface's closing lists them.
 */
export async function seedGroup(host: Host, total: number, name = "Kipimo VICOBA"): Promise<void> {
  await host.invoke("desktop_create_workspace", { organizationName: name, email: "kipimo@example.tz", phone: "+255 700 000 009" });
  const seeded = await host.invoke<Snapshot>("desktop_snapshot");
  const org = String((seeded.records.organizations[0] as Row).id);
  const account = String((seeded.records.cash_accounts[0] as Row).id);
  const reason = String((seeded.records.jamii_payout_reasons[0] as Row).id);
  const firstCycle = seeded.records.cycles[0] as Row;
  const seededCount = Object.values(seeded.records).reduce((sum, rows) => sum + rows.length, 0);
  const scale = total / 100_000;
  const members = Math.max(10, Math.round(MEMBERS * scale));
  const perCycle = (count: number) => Math.max(1, Math.round(count * scale));

  const tables = new Map<string, Row[]>();
  const add = (table: string, row: Row) => {
    const rows = tables.get(table) ?? [];
    rows.push({ organization_id: org, ...row });
    tables.set(table, rows);
  };
  const cycleIds = Array.from({ length: CYCLES }, (_, index) => (index === 0 ? String(firstCycle.id) : `cycle-${index + 1}`));
  for (let m = 0; m < members; m += 1) {
    add("members", { id: `m${m}`, member_no: `M-${String(m + 1).padStart(3, "0")}`, full_name: `Mwanachama ${m + 1}`, phone: `+255 700 ${100000 + m}`, joined_on: "2022-01-03", status: "active" });
  }
  let cash = 0;
  let jamii = 0;
  const cycles: Row[] = [];
  let serial = 0;
  const next = () => (serial += 1);
  for (let c = 0; c < CYCLES; c += 1) {
    const cycleId = cycleIds[c];
    const startsOn = `${2022 + c}-01-03`;
    const endsOn = `${2022 + c}-12-30`;
    // Every entry falls inside its cycle's year, however many a larger group makes.
    const dayIn = (from: string, days: number) => [dayOf(from, days), endsOn].sort()[0];
    cycles.push({
      ...(c === 0 ? firstCycle : {}),
      id: cycleId,
      name: `Mzunguko ${2022 + c}`,
      starts_on: startsOn,
      ends_on: c < CYCLES - 1 ? endsOn : null,
      share_price: 2000,
      max_shares_per_meeting: 5,
      interest_rate: 10,
      loan_months: 3,
      jamii_contribution_per_meeting: 1000,
      status: "active",
      ...(c > 0 ? { previous_cycle_id: cycleIds[c - 1], opening_cash: cash, opening_jamii_balance: jamii, opening_account_balances: { [account]: cash } } : {}),
    });
    const money = { cycle_id: cycleId, cash_account_id: account, status: "posted" };
    for (let week = 0; week < MEETINGS_PER_CYCLE; week += 1) {
      const date = dayOf(startsOn, week * 7);
      const meeting = `mt-${c}-${week}`;
      add("meetings", { id: meeting, cycle_id: cycleId, reference: `MKT-${next()}`, meeting_date: date, starts_at: "10:00", location: "Ofisi", status: "posted", expected_total: 0, received_total: 0 });
      for (let m = 0; m < members; m += 1) {
        add("meeting_attendance", { id: `at-${c}-${week}-${m}`, meeting_id: meeting, member_id: `m${m}`, attendance_status: m % 11 === 0 ? "absent" : "present" });
        add("share_transactions", { ...money, id: `sh-${c}-${week}-${m}`, meeting_id: meeting, reference: `HSA-${next()}`, member_id: `m${m}`, kind: "shares", share_count: 2, share_price: 2000, amount: 4000, transaction_date: date });
        if ((week + m) % 3 === 0) {
          add("share_transactions", { ...money, id: `sv-${c}-${week}-${m}`, meeting_id: meeting, reference: `AKB-${next()}`, member_id: `m${m}`, kind: "savings", share_count: 0, share_price: 0, amount: 5000, transaction_date: date });
          cash += 5000;
        }
        add("jamii_contributions", { ...money, id: `jc-${c}-${week}-${m}`, meeting_id: meeting, reference: `JAM-${next()}`, member_id: `m${m}`, contribution_date: date, amount: 1000 });
        cash += 5000;
        jamii += 1000;
      }
    }
    const loans = perCycle(150);
    for (let l = 0; l < loans; l += 1) {
      const loanId = `ln-${c}-${l}`;
      const disbursed = dayIn(startsOn, (l * 2) % 300);
      add("loans", { ...money, id: loanId, reference: `MKP-${next()}`, member_id: `m${l % members}`, principal: 200_000, interest_rate: 10, interest_amount: 20_000, total_due: 220_000, disbursed_on: disbursed, due_on: dayOf(disbursed, 90), status: "active" });
      cash -= 200_000;
      // Every tenth loan is still owed when its cycle ends; the others are repaid in full.
      const repayments = l % 10 === 0 ? 5 : 11;
      for (let r = 0; r < repayments; r += 1) {
        add("repayments", { ...money, id: `rp-${c}-${l}-${r}`, reference: `MRJ-${next()}`, member_id: `m${l % members}`, loan_id: loanId, amount: 20_000, principal_amount: 18_182, interest_amount: 1_818, payment_date: dayIn(disbursed, 7 * (r + 1)) });
        cash += 20_000;
      }
    }
    const fines = perCycle(800);
    for (let f = 0; f < fines; f += 1) {
      const fineId = `fn-${c}-${f}`;
      const reference = `FNI-${next()}`;
      const date = dayIn(startsOn, f % 350);
      add("fines", { cycle_id: cycleId, id: fineId, reference, member_id: `m${f % members}`, fine_type: "Kuchelewa mkutano", reason: "", amount: 2000, waived_amount: 0, due_on: date, payment_status: "unpaid" });
      if (f % 3 !== 0) {
        add("income_transactions", { ...money, id: `fp-${c}-${f}`, reference: `MAP-${next()}`, member_id: `m${f % members}`, category: `Malipo ya faini: ${reference}`, fine_id: fineId, amount: 2000, transaction_date: date });
        cash += 2000;
      }
    }
    for (let e = 0; e < perCycle(100); e += 1) {
      add("expenses", { ...money, id: `ex-${c}-${e}`, reference: `MTU-${next()}`, category: "Vifaa", description: "Daftari", amount: 1500, transaction_date: dayIn(startsOn, (e * 3) % 360) });
      cash -= 1500;
    }
    for (let p = 0; p < perCycle(30); p += 1) {
      const loan = p % 3 === 0;
      const payoutId = `jp-${c}-${p}`;
      add("jamii_payouts", { ...money, id: payoutId, reference: `MSJ-${next()}`, beneficiary_member_id: `m${p % members}`, reason_id: reason, payout_type: loan ? "interest_free_loan" : "grant", amount: 20_000, payout_date: dayIn(startsOn, (p * 10) % 300) });
      cash -= 20_000;
      jamii -= 20_000;
      for (let r = 0; loan && r < 3; r += 1) {
        add("jamii_repayments", { ...money, id: `jr-${c}-${p}-${r}`, reference: `MRJ-J-${next()}`, payout_id: payoutId, member_id: `m${p % members}`, amount: 5_000, payment_date: dayIn(startsOn, ((p * 10) % 300) + 14 * (r + 1)) });
        cash += 5_000;
        jamii += 5_000;
      }
    }
  }
  cycles[CYCLES - 1].carried_records = carriedIntoLastCycle(seeded, cycles, tables);
  let rows = seededCount + cycles.length - 1 + [...tables.values()].reduce((sum, list) => sum + list.length, 0);
  for (let a = 0; rows < total; a += 1, rows += 1) {
    add("audit_logs", { id: `au-${a}`, action: "share.created", entity_type: "share_transactions", entity_id: `sh-${a}`, actor_id: "bench" });
  }

  let requests: object[] = [{ table: "cycles", action: "upsert", payload: cycles, filters: [], select: false, single: false }];
  let inCall = cycles.length;
  const send = async () => {
    if (requests.length > 0) await host.invoke("desktop_mutate_batch", { requests });
    requests = [];
    inCall = 0;
  };
  for (const [table, list] of tables) {
    for (let start = 0; start < list.length; start += ROWS_PER_INSERT) {
      const payload = list.slice(start, start + ROWS_PER_INSERT);
      requests.push({ table, action: "insert", payload, filters: [], select: false, single: false });
      inCall += payload.length;
      if (inCall >= ROWS_PER_CALL) await send();
    }
  }
  await send();
  // The earlier cycles are closed last: the host takes no entries into a closed cycle.
  await host.invoke("desktop_mutate_batch", {
    requests: [{ table: "cycles", action: "update", payload: { status: "closed", closed_at: "2026-01-02T08:00:00.000Z" }, filters: [{ column: "id", operator: "in", value: cycleIds.slice(0, -1) }], select: false, single: false }],
  });
}

/**
 * What closing the fourth cycle would list on the fifth: the view of the group as it stood then (the
 * fourth cycle current, the three before it closed) gives the list its closing stores.
 */
function carriedIntoLastCycle(seeded: Snapshot, cycles: Row[], tables: Map<string, Row[]>): unknown {
  const last = cycles[CYCLES - 1].id;
  const records: Record<string, unknown[]> = { ...seeded.records };
  records.cycles = cycles.slice(0, -1).map((cycle, index) => ({ ...cycle, status: index < CYCLES - 2 ? "closed" : "active" }));
  for (const [table, rows] of tables) {
    records[table] = table === "meeting_attendance" || table === "members" ? rows : rows.filter((row) => row.cycle_id !== last);
  }
  return buildLedgerView({ ...seeded, records }, TODAY).carriedRecords;
}

