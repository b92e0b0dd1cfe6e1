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
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { isDeepStrictEqual } from "node:util";
import { applyRecordChanges, type ChangesReply } from "../ui/model/snapshotChanges";
import { createViewMemo } from "../ui/model/viewMemo";
import { buildCycleViews } from "../ui/model/cycleViews";
import { connect, CYCLES, seedGroup, startServer, stopServer, TODAY, type Host, type Row, type Snapshot } from "./seededHost";

const [buildArg, ...sizeArgs] = process.argv.slice(2);
const server = path.resolve(buildArg ?? "build", "host/app/ferno-test-server");
const SIZES = sizeArgs.length > 0 ? sizeArgs.map(Number) : [100_000];
const WARM_UP_ROUNDS = 3;
const TIMED_ROUNDS = 15;
const collectGarbage = (globalThis as { gc?: () => void }).gc;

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
  const { child, url } = await startServer(server, dataDir);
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
