// How the list pages cost with the group's history: the real test server and the real interface in
// Chromium, one group with 1,000 and one with 50,000 share and savings entries (the cash book and the
// members' totals carry them too). For every list page it prints the time from pressing its
// navigation item to the painted page, at both sizes, and their ratio (goal: at most 1.5); then the
// same for a search typed into the shares list (the first search of the list, which reads every row)
// and for one savings entry saved through the form, from the save button to the refreshed figures.
// Run by hand from the repository root after building the test server:
//   cmake --build build -j 1 --target ferno-test-server
//   node bench/list_pages_bench.mjs [build directory] [entries ...] [--runs=N]
// Defaults: build/, the sizes 1000 and 50000, and 7 runs of each page (3 saves). Not part of the test suite.
import { spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const root = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
// Playwright is a development package of the interface; it is found from there.
const { chromium } = createRequire(path.join(root, "ui", "package.json"))("@playwright/test");

const options = process.argv.slice(2).filter((arg) => arg.startsWith("--"));
const [buildArg, ...sizeArgs] = process.argv.slice(2).filter((arg) => !arg.startsWith("--"));
const server = path.resolve(buildArg ?? path.join(root, "build"), "host/app/ferno-test-server");
const SIZES = sizeArgs.length > 0 ? sizeArgs.map(Number) : [1_000, 50_000];
// Fewer runs measure a slow build (one that draws every row) in reasonable time.
const RUNS = Number(options.find((arg) => arg.startsWith("--runs="))?.slice("--runs=".length) ?? 7);
const SAVES = Math.min(3, RUNS);
const ROWS_PER_INSERT = 2_500;
const INSERTS_PER_CALL = 4;
const MEMBERS = 30;

// Navigation label and page title of every page that lists entries; "Mipangilio" holds the audit list.
const PAGES = [
  ["Wanachama", "Wanachama"],
  ["Mikutano", "Mikutano"],
  ["Hisa na akiba", "Hisa na akiba"],
  ["Mfuko wa Jamii", "Mfuko wa Jamii"],
  ["Mikopo", "Mikopo"],
  ["Marejesho", "Marejesho"],
  ["Faini", "Faini"],
  ["Kitabu cha fedha", "Kitabu cha fedha"],
  ["Mipangilio", "Mipangilio"],
];

function startServer(dataDir) {
  const child = spawn(server, [dataDir], { stdio: ["ignore", "pipe", "inherit"] });
  const url = new Promise((resolve, reject) => {
    child.once("error", reject);
    child.once("exit", (code) => reject(new Error(`${server} exited with status ${code}`)));
    createInterface({ input: child.stdout }).on("line", (line) => {
      if (line.startsWith("FERNO_TEST_SERVER_URL=")) resolve(line.slice("FERNO_TEST_SERVER_URL=".length));
    });
  });
  return { child, url };
}

async function stopServer(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  await exited;
}

/** Runs in the page: a group with members, a few records of every list and `entries` share and savings rows. */
async function seedInPage({ entries, members, perInsert, insertsPerCall }) {
  const invoke = window.__FERNO_INVOKE__;
  await invoke("desktop_create_workspace", { organizationName: "Kipimo VICOBA", email: "kipimo@example.tz", phone: "+255 700 000 009" });
  const snapshot = await invoke("desktop_snapshot");
  const org = String(snapshot.records.organizations[0].id);
  const cycle = String(snapshot.records.cycles[0].id);
  const account = String(snapshot.records.cash_accounts[0].id);
  const reason = String(snapshot.records.jamii_payout_reasons[0].id);
  const request = (table, rows) => ({ table, action: "insert", payload: rows.map((row) => ({ organization_id: org, ...row })), filters: [], select: false, single: false });
  const batch = (requests) => invoke("desktop_mutate_batch", { requests });
  const money = { cycle_id: cycle, cash_account_id: account };
  const day = (n) => {
    const date = new Date(Date.UTC(2026, 0, 1) + (n % 360) * 86_400_000);
    return date.toISOString().slice(0, 10);
  };

  const memberRows = Array.from({ length: members }, (_, i) => ({
    id: `m${i}`, member_no: `M-${String(i + 1).padStart(3, "0")}`, full_name: `Mwanachama ${i + 1}`, phone: `+255 700 ${String(100000 + i)}`, joined_on: "2026-01-01", status: "active",
  }));
  await batch([
    request("members", memberRows),
    request("loans", [{ ...money, id: "l1", reference: "MKP-1", member_id: "m1", principal: 100000, interest_rate: 10, disbursed_on: "2026-01-12", due_on: "2099-12-31", status: "active" }]),
    request("repayments", [{ ...money, id: "r1", reference: "MRJ-1", member_id: "m1", loan_id: "l1", amount: 20000, principal_amount: 18000, interest_amount: 2000, payment_date: "2026-02-01", status: "posted" }]),
    request("fines", [{ cycle_id: cycle, id: "f1", reference: "FNI-1", member_id: "m2", fine_type: "Kuchelewa mkutano", reason: "", amount: 5000, waived_amount: 0, due_on: "2026-02-10", payment_status: "unpaid" }]),
    request("meetings", [{ id: "mt1", cycle_id: cycle, reference: "MKT-1", meeting_date: "2026-02-01", starts_at: "10:00", location: "Ofisi", status: "posted", expected_total: 50000, received_total: 45000 }]),
    request("jamii_contributions", [{ ...money, id: "c1", reference: "JAM-1", member_id: "m1", contribution_date: "2026-02-01", amount: 2000, status: "posted" }]),
    request("jamii_payouts", [{ ...money, id: "p1", reference: "MSJ-1", beneficiary_member_id: "m2", reason_id: reason, payout_type: "grant", amount: 1000, payout_date: "2026-02-07", status: "posted" }]),
  ]);

  let requests = [];
  for (let start = 0; start < entries; start += perInsert) {
    const rows = [];
    for (let n = start; n < Math.min(entries, start + perInsert); n += 1) {
      const savings = n % 3 === 0;
      rows.push({
        ...money, id: `s${n}`, reference: `${savings ? "AKB" : "HSA"}-${n + 1}`, member_id: `m${n % members}`, kind: savings ? "savings" : "shares",
        amount: savings ? 5000 : 2000, share_count: savings ? 0 : 2, transaction_date: day(n), status: "posted",
      });
    }
    requests.push(request("share_transactions", rows));
    if (requests.length === insertsPerCall) {
      await batch(requests);
      requests = [];
    }
  }
  if (requests.length > 0) await batch(requests);
}

/** Runs in the page: presses a navigation item and waits for its painted page; milliseconds. */
async function openInPage({ label, title }) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const heading = () => document.querySelector("h1")?.textContent ?? "";
  const item = [...document.querySelectorAll(".app-sidebar button")].find((button) => button.textContent.trim() === label);
  if (!item) throw new Error(`no navigation item ${label}`);
  const start = performance.now();
  item.click();
  while (heading() !== title) await frame();
  // The frame after the one that drew the page: what the user sees.
  await frame();
  await frame();
  return performance.now() - start;
}

/** Runs in the page: types a search into the open list and waits for its painted result; milliseconds, or null without a search box. */
async function searchInPage(text) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const input = document.querySelector(".record-panel .list-toolbar input");
  if (!input) return null;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  const start = performance.now();
  setValue.call(input, text);
  input.dispatchEvent(new Event("input", { bubbles: true }));
  while (!document.querySelector(".record-search-count")) await frame();
  await frame();
  await frame();
  return performance.now() - start;
}

/** Runs in the page: presses the form's save button and waits for the shares total to change; milliseconds. */
async function saveInPage() {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const total = () => {
    const card = [...document.querySelectorAll(".metric-card")].find((node) => node.textContent.includes("Jumla ya hisa na akiba"));
    return card?.querySelector(".metric-value")?.textContent ?? "";
  };
  const before = total();
  const save = [...document.querySelectorAll('[role="dialog"] button[type="submit"]')].at(-1);
  const start = performance.now();
  save.click();
  while (total() === before) await frame();
  await frame();
  await frame();
  return performance.now() - start;
}

/** The fastest run is the one other programs disturbed least; the median is what a user meets. */
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { fastest: sorted[0], median: sorted[Math.floor(sorted.length / 2)] };
}

async function measure(browser, entries) {
  const dataDir = await mkdtemp(path.join(tmpdir(), "ferno-list-bench-"));
  const { child, url } = startServer(dataDir);
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  try {
    await page.goto(await url);
    await page.waitForFunction(() => typeof window.__FERNO_INVOKE__ === "function");
    const seeded = performance.now();
    await page.evaluate(seedInPage, { entries, members: MEMBERS, perInsert: ROWS_PER_INSERT, insertsPerCall: INSERTS_PER_CALL });
    const seedSeconds = (performance.now() - seeded) / 1000;
    const opening = performance.now();
    await page.evaluate(() => window.dispatchEvent(new Event("ferno:desktop-refresh")));
    await page.getByRole("heading", { level: 1, name: "Muhtasari" }).waitFor({ timeout: 120_000 });
    const openGroup = performance.now() - opening;

    const pages = new Map();
    for (const [label, title] of PAGES) {
      const times = [];
      for (let run = 0; run < RUNS; run += 1) {
        await page.evaluate(openInPage, { label: "Muhtasari", title: "Muhtasari" });
        times.push(await page.evaluate(openInPage, { label, title }));
      }
      pages.set(label, summary(times));
    }

    const searches = [];
    for (let run = 0; run < RUNS; run += 1) {
      await page.evaluate(openInPage, { label: "Muhtasari", title: "Muhtasari" });
      await page.evaluate(openInPage, { label: "Hisa na akiba", title: "Hisa na akiba" });
      const time = await page.evaluate(searchInPage, "mwanachama 7");
      if (time !== null) searches.push(time);
    }

    const saves = [];
    await page.evaluate(openInPage, { label: "Hisa na akiba", title: "Hisa na akiba" });
    for (let run = 0; run < SAVES; run += 1) {
      await page.getByRole("button", { name: "Rekodi hisa", exact: true }).click();
      const form = page.getByRole("dialog", { name: "Rekodi hisa au akiba" });
      await form.getByLabel("Mwanachama", { exact: true }).selectOption({ index: 1 });
      await form.getByLabel("Aina", { exact: true }).selectOption("savings");
      await form.getByLabel("Kiasi cha akiba (TZS)").fill("1000");
      saves.push(await page.evaluate(saveInPage));
      await form.waitFor({ state: "detached" });
    }
    return { entries, seedSeconds, openGroup, pages, search: searches.length > 0 ? summary(searches) : null, save: summary(saves) };
  } finally {
    await page.close();
    await stopServer(child);
    await rm(dataDir, { recursive: true, force: true });
  }
}

const ms = (value) => `${value.toFixed(0)} ms`;
const pair = ({ fastest, median }) => `${fastest.toFixed(0)} / ${median.toFixed(0)} ms`.padStart(20);
const ratio = (a, b) => `${(b.fastest / a.fastest).toFixed(2)} / ${(b.median / a.median).toFixed(2)}`.padStart(14);

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run", "--disable-sync"],
});
try {
  const results = [];
  for (const entries of SIZES) {
    const result = await measure(browser, entries);
    console.log(`${entries} entries: seeded in ${result.seedSeconds.toFixed(1)} s, group opened in ${ms(result.openGroup)}`);
    results.push(result);
  }
  const [small, large] = [results[0], results.at(-1)];
  const heads = results.map((result) => `${result.entries} entries`.padStart(20)).join("");
  console.log(`\nfastest / median, press to painted page   ${heads}  ratio ${large.entries}:${small.entries}`);
  const line = (name, figures) => console.log(`${name.padEnd(40)}${figures.map(pair).join("")}${ratio(figures[0], figures.at(-1))}`);
  for (const [label] of PAGES) line(`open "${label}" (${RUNS} runs)`, results.map((result) => result.pages.get(label)));
  if (results.every((result) => result.search)) line(`search "Hisa na akiba" (${RUNS} runs)`, results.map((result) => result.search));
  line(`save one entry (${SAVES} runs)`, results.map((result) => result.save));
} finally {
  await browser.close();
}
