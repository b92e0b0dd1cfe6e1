// How long "Vikundi vyote" takes to read every group on the computer: the real test server holds
// 30 groups of 10,000 records each (five cycles of a busy group, scaled down), and this program plays
// the page's part with the interface's own code: one group after another, its current cycle's records
// read from the host without leaving the open group and its row of the overview computed.
// Prints, for the first 10, 20 and 30 groups, the fastest and the median time of reading them all and
// how the time grows with the number of groups.
// Goal: 30 groups in under 3 s, growing no faster than the number of groups.
// Run from the repository root after building the test server:
//   cmake --build build --target ferno-test-server
//   ui/node_modules/.bin/rolldown bench/all_groups_bench.ts -p node -o /tmp/ferno-all-groups-bench.mjs
//   node --expose-gc /tmp/ferno-all-groups-bench.mjs [build directory] [records per group]
// Defaults: build/ and 10,000 records. Not part of the test suite.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { readGroupLines, type ReadGroupRecords } from "../ui/model/groupOverview";
import type { Snapshot as HostSnapshot } from "../ui/foundation/hostCommands";
import { connect, seedGroup, startServer, stopServer, TODAY, type Host } from "./seededHost";

const [buildArg, sizeArg] = process.argv.slice(2);
const server = path.resolve(buildArg ?? "build", "host/app/ferno-test-server");
const RECORDS_PER_GROUP = sizeArg ? Number(sizeArg) : 10_000;
const GROUP_COUNTS = [10, 20, 30];
const ROUNDS = 7;
const collectGarbage = (globalThis as { gc?: () => void }).gc;

interface Reading {
  total: number;
  /** From each reply to its line being ready: mostly computing the line, overlapped with the next read. */
  computing: number;
}

/** Reads the groups in turn, as the page does, and answers the time it took in milliseconds. */
async function readGroups(host: Host, ids: string[]): Promise<Reading> {
  const started = performance.now();
  let computing = 0;
  let lastReply = started;
  const read: ReadGroupRecords = async (workspaceId, scope) => {
    const group = await host.invoke<HostSnapshot>("desktop_group_snapshot", scope === "current" ? { workspaceId, scope } : { workspaceId });
    lastReply = performance.now();
    return group;
  };
  await readGroupLines(ids, read, TODAY, (reading) => {
    if ("failure" in reading) throw new Error(String(reading.failure));
    computing += performance.now() - lastReply;
    return true;
  });
  return { total: performance.now() - started, computing };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms: number) => `${(ms / 1000).toFixed(2)} s`;

const dataDir = await mkdtemp(path.join(tmpdir(), "ferno-all-groups-bench-"));
const { child, url } = await startServer(server, dataDir);
try {
  const host = await connect(url);
  const seedingStarted = performance.now();
  const last = GROUP_COUNTS[GROUP_COUNTS.length - 1];
  for (let group = 1; group <= last; group += 1) await seedGroup(host, RECORDS_PER_GROUP, `Kikundi cha Kupima ${group}`);
  const { workspaces } = await host.invoke<{ workspaces: { id: string }[] }>("desktop_bootstrap");
  console.log(`${last} groups of ${RECORDS_PER_GROUP.toLocaleString("en-US")} records seeded in ${seconds(performance.now() - seedingStarted)}`);

  const times = new Map<number, Reading[]>(GROUP_COUNTS.map((count) => [count, []]));
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const count of GROUP_COUNTS) {
      collectGarbage?.();
      times.get(count)!.push(await readGroups(host, workspaces.slice(0, count).map((workspace) => workspace.id)));
    }
  }
  const totals = (count: number) => times.get(count)!.map((reading) => reading.total);
  const first = median(totals(GROUP_COUNTS[0]));
  for (const [count, list] of times) {
    const total = totals(count);
    const growth = median(total) / first;
    const computing = median(list.map((reading) => reading.computing));
    console.log(`${String(count).padStart(3)} groups: fastest ${seconds(Math.min(...total))}, median ${seconds(median(total))}, of which computing the lines ${seconds(computing)} (x${growth.toFixed(2)} the ${GROUP_COUNTS[0]} groups' time for x${(count / GROUP_COUNTS[0]).toFixed(1)} the groups)`);
  }
} finally {
  await stopServer(child);
  await rm(dataDir, { recursive: true, force: true });
}
