// What opening the group and one saved entry cost until the figures are shown, in a group with five
// cycles (four closed, their openings and carried rows stored, and the current one): the real test
// server holds the group, and this program plays the interface's part with the interface's own model
// code.
//   opening, old: read the whole workspace, build the views;
//   opening, new: read the current cycle's records (what it carries from the closed ones included),
//                 build the views;
//   saving, old path: save, read the whole snapshot, build the views from nothing;
//   saving, new path: save, read the records written since the held version, apply them, rebuild the
//                 views reusing what the untouched tables gave.
// Each pair alternates, so both meet the same load from other programs. Prints both (fastest and
// median, wall time), the parts of each, their ratio and the sizes of the replies.
// Goal: the new saving path under 50 ms and under a tenth of the old one at 100,000 records.
// Run from the repository root after building the test server:
//   cmake --build build -j 1 --target ferno-test-server
//   ui/node_modules/.bin/rolldown bench/refresh_bench.ts -p node -o /tmp/ferno-refresh-bench.mjs
//   node --expose-gc /tmp/ferno-refresh-bench.mjs [build directory] [records ...]
// Defaults: build/ and 100,000 records. Not part of the test suite.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { isDeepStrictEqual } from "node:util";
import { buildLedgerView } from "../ui/model/ledgerView";
import { applyRecordChanges, type ChangesReply, type DataVersion, type SnapshotRecords } from "../ui/model/snapshotChanges";
import type { LedgerSnapshot } from "../ui/model/types";
import { createViewMemo } from "../ui/model/viewMemo";
import { buildCycleViews } from "../ui/model/cycleViews";

const [buildArg, ...sizeArgs] = process.argv.slice(2);
const server = path.resolve(buildArg ?? "build", "host/app/ferno-test-server");
const SIZES = sizeArgs.length > 0 ? sizeArgs.map(Number) : [100_000];
const WARM_UP_ROUNDS = 3;
const TIMED_ROUNDS = 15;
const CYCLES = 5;
const MEMBERS = 90;
const MEETINGS_PER_CYCLE = 52;
const ROWS_PER_INSERT = 2_500;
const ROWS_PER_CALL = 10_000;
// The day the timed entries are saved: the last of the current cycle's year, after every seeded entry.
const TODAY = "2026-12-31";
const collectGarbage = (globalThis as { gc?: () => void }).gc;

type Row = Record<string, unknown>;
type Snapshot = LedgerSnapshot & { records: SnapshotRecords; version: DataVersion; everyCycle: boolean };

interface Host {
  invoke<T>(command: string, args?: object): Promise<T>;
  /** The reply as text and parsed, for its size. */
  invokeSized<T>(command: string, args?: object): Promise<{ reply: T; bytes: number }>;
}

async function startServer(dataDir: string): Promise<{ child: ChildProcess; url: string }> {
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

async function stopServer(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  await exited;
}

/** Calls commands the way the page's bridge does: the per-run token is read from the bridge script. */
async function connect(url: string): Promise<Host> {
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
 * Five yearly cycles of a large group meeting weekly: attendance, shares, savings and Jamii at every
 * meeting, loans with repayments (some still owed at the cycle's end), fines and their payments,
 * expenses, Jamii payouts and repayments, and audit rows filling up to `total` records. The cycles
 * after the first store the openings their closing computed, and the current one the rows of closed
 * cycles it carries, as the interface's closing lists them.
 */
async function seedGroup(host: Host, total: number): Promise<void> {
  await host.invoke("desktop_create_workspace", { organizationName: "Kipimo VICOBA", email: "kipimo@example.tz", phone: "+255 700 000 009" });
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
      ends_on: c < CYCLES - 1 ? endsOn : "",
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

/** One savings entry as the form saves it: the row and its audit row, in one transaction. */
function saveOneEntry(host: Host, currentCycle: string, account: string, serial: number): Promise<unknown> {
  const id = `bench-entry-${serial}`;
  const request = (table: string, payload: Row) => ({ table, action: "insert", payload, filters: [], select: false, single: false });
  return host.invoke("desktop_mutate_batch", {
    requests: [
      request("share_transactions", { id, cycle_id: currentCycle, cash_account_id: account, reference: `AKB-B${serial}`, member_id: "m1", kind: "savings", share_count: 0, share_price: 0, amount: 5000, transaction_date: TODAY, status: "posted" }),
      request("audit_logs", { id: `${id}-audit`, action: "share.created", entity_type: "share_transactions", entity_id: id, actor_id: "bench" }),
    ],
  });
}

interface Timing {
  total: number[];
  parts: Map<string, number[]>;
}

function timing(): Timing {
  return { total: [], parts: new Map() };
}

function note(timing: Timing, part: string, ms: number): void {
  const list = timing.parts.get(part) ?? [];
  list.push(ms);
  timing.parts.set(part, list);
}

const fastest = (values: number[]) => Math.min(...values);
function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}
const ms = (value: number) => `${value.toFixed(1).padStart(7)} ms`;

function report(name: string, measured: Timing): void {
  console.log(`  ${name.padEnd(11)} fastest ${ms(fastest(measured.total))}   median ${ms(median(measured.total))}`);
  for (const [part, values] of measured.parts) console.log(`    ${part.padEnd(22)} median ${ms(median(values))}`);
}

/** Opening the group: the whole workspace and its views against the current cycle's records and views. */
async function measureOpening(host: Host): Promise<void> {
  const old = timing();
  const current = timing();
  const bytes = { old: 0, current: 0 };
  for (let round = 0; round < WARM_UP_ROUNDS + TIMED_ROUNDS; round += 1) {
    for (const path of round % 2 ? (["current", "old"] as const) : (["old", "current"] as const)) {
      collectGarbage?.();
      const started = performance.now();
      const snapshot = await host.invokeSized<Snapshot>("desktop_snapshot", path === "old" ? {} : { scope: "current" });
      const read = performance.now();
      buildCycleViews(snapshot.reply, "", TODAY);
      const built = performance.now();
      bytes[path] = snapshot.bytes;
      if (round < WARM_UP_ROUNDS) continue;
      const measured = path === "old" ? old : current;
      measured.total.push(built - started);
      note(measured, "snapshot read", read - started);
      note(measured, "views built", built - read);
    }
  }
  const [whole, scoped] = await Promise.all([host.invoke<Snapshot>("desktop_snapshot"), host.invoke<Snapshot>("desktop_snapshot", { scope: "current" })]);
  if (!isDeepStrictEqual(buildCycleViews(scoped, "", TODAY).current, buildCycleViews(whole, "", TODAY).current)) {
    throw new Error("the current cycle's views differ between its own records and the whole workspace");
  }
  console.log("Opening the group until the figures are shown:");
  report("every cycle", old);
  report("current", current);
  console.log(`  ratio current/every: fastest ${(fastest(current.total) / fastest(old.total)).toFixed(3)}, median ${(median(current.total) / median(old.total)).toFixed(3)}`);
  console.log(`  snapshot reply ${(bytes.old / 1e6).toFixed(1)} MB, current cycle's ${(bytes.current / 1e6).toFixed(1)} MB`);
}

async function measure(total: number): Promise<void> {
  const dataDir = await mkdtemp(path.join(tmpdir(), "ferno-refresh-bench-"));
  const { child, url } = await startServer(dataDir);
  try {
    const host = await connect(url);
    let started = performance.now();
    await seedGroup(host, total);
    const whole = await host.invoke<Snapshot>("desktop_snapshot");
    const first = await host.invokeSized<Snapshot>("desktop_snapshot", { scope: "current" });
    if (first.reply.everyCycle) throw new Error("the host left no closed cycle's rows out");
    const count = (snapshot: Snapshot) => Object.values(snapshot.records).reduce((sum, rows) => sum + rows.length, 0).toLocaleString("en-US");
    console.log(`${count(whole)} records in ${CYCLES} cycles, ${count(first.reply)} of them read for the current one (seeded in ${((performance.now() - started) / 1000).toFixed(1)} s)`);
    await measureOpening(host);
    const currentCycle = (first.reply.records.cycles as Row[]).find((cycle) => cycle.status !== "closed")!.id as string;
    const account = String((first.reply.records.cash_accounts[0] as Row).id);

    // The interface's state on the new path: the held snapshot, its version and the memo of its views.
    let held: Snapshot = first.reply;
    const memo = createViewMemo();
    buildCycleViews(held, "", TODAY, memo);
    const oldPath = timing();
    const newPath = timing();
    let snapshotBytes = 0;
    let changesBytes = 0;
    let serial = 0;
    for (let round = 0; round < WARM_UP_ROUNDS + TIMED_ROUNDS; round += 1) {
      const timed = round >= WARM_UP_ROUNDS;
      for (const path of round % 2 ? (["new", "old"] as const) : (["old", "new"] as const)) {
        // What the path before left behind is collected before this one starts, not during it.
        collectGarbage?.();
        started = performance.now();
        await saveOneEntry(host, currentCycle, account, (serial += 1));
        const saved = performance.now();
        if (path === "old") {
          const snapshot = await host.invokeSized<Snapshot>("desktop_snapshot");
          const read = performance.now();
          buildCycleViews(snapshot.reply, "", TODAY);
          const built = performance.now();
          snapshotBytes = snapshot.bytes;
          if (!timed) continue;
          oldPath.total.push(built - started);
          note(oldPath, "save", saved - started);
          note(oldPath, "snapshot read", read - saved);
          note(oldPath, "views built", built - read);
        } else {
          const changes = await host.invokeSized<ChangesReply>("desktop_changes_since", { version: held.version });
          const read = performance.now();
          if (changes.reply.full) throw new Error("the host asked for a full snapshot");
          const applied = applyRecordChanges(held.records, changes.reply.changes);
          if (!applied) throw new Error("the changes could not be applied");
          held = { ...held, records: applied, version: changes.reply.version };
          const appliedAt = performance.now();
          buildCycleViews(held, "", TODAY, memo);
          const built = performance.now();
          changesBytes = changes.bytes;
          if (!timed) continue;
          newPath.total.push(built - started);
          note(newPath, "save", saved - started);
          note(newPath, "changes read", read - saved);
          note(newPath, "changes applied", appliedAt - read);
          note(newPath, "views rebuilt", built - appliedAt);
        }
      }
    }

    // The held snapshot and the views built from it equal a fresh read and a fresh build.
    const changes = await host.invoke<ChangesReply>("desktop_changes_since", { version: held.version });
    if (changes.full) throw new Error("the host asked for a full snapshot");
    held = { ...held, records: applyRecordChanges(held.records, changes.changes)!, version: changes.version };
    const fresh = await host.invoke<Snapshot>("desktop_snapshot", { scope: "current" });
    const everything = await host.invoke<Snapshot>("desktop_snapshot");
    const same = isDeepStrictEqual(held.records, fresh.records) && isDeepStrictEqual(buildCycleViews(held, "", TODAY, memo), buildCycleViews(everything, "", TODAY));
    if (!same) throw new Error("the refreshed views differ from a full rebuild");

    console.log("Saving one entry until the figures are refreshed:");
    report("old path", oldPath);
    report("new path", newPath);
    console.log(`  ratio new/old: fastest ${(fastest(newPath.total) / fastest(oldPath.total)).toFixed(3)}, median ${(median(newPath.total) / median(oldPath.total)).toFixed(3)}`);
    // The interface's own share, apart from the host and the transport: a whole build against applying and rebuilding.
    const interfaceNew = newPath.total.map((_, run) => newPath.parts.get("changes applied")![run] + newPath.parts.get("views rebuilt")![run]);
    const interfaceOld = oldPath.parts.get("views built")!;
    console.log(`  interface work: old ${ms(median(interfaceOld))}, new ${ms(median(interfaceNew))} (median ratio ${(median(interfaceNew) / median(interfaceOld)).toFixed(3)})`);
    console.log(`  snapshot reply ${(snapshotBytes / 1e6).toFixed(1)} MB, changes reply ${changesBytes.toLocaleString("en-US")} bytes`);
  } finally {
    await stopServer(child);
    await rm(dataDir, { recursive: true, force: true });
  }
}

for (const size of SIZES) await measure(size);
