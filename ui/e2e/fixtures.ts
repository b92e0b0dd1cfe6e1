// Playwright fixtures for FERNO's browser tests.
//
// Every test gets its own ferno-test-server with a fresh, empty data directory; `page.goto("/")`
// opens the interface from it (baseURL is the server's URL). Inside the page,
// window.__FERNO_INVOKE__ reaches the real host exactly as in the desktop window; the
// `invoke` helper calls it from a test.
//
//   import { test, expect, invoke } from "./fixtures";
//   test("…", async ({ page, ferno, consoleErrors }) => {
//     await page.goto("/");
//     const state = await invoke(page, "desktop_bootstrap");
//     expect(consoleErrors).toEqual([]);
//   });
import { test as base, expect, type Page } from "@playwright/test";
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

/** The running server of one test. */
export type FernoServer = {
  /** "http://127.0.0.1:PORT/" */
  url: string;
  /** Directory standing in for the user data directory; the program's files are below
   * `${dataDir}/tz.jaleko.ferno/` (ferno-global.sqlite3, workspaces/). */
  dataDir: string;
};

type Fixtures = {
  ferno: FernoServer;
  /** Console errors and uncaught page errors seen during the test, in order. */
  consoleErrors: string[];
};

const defaultServer = fileURLToPath(new URL("../../build/host/app/ferno-test-server", import.meta.url));
const serverPath = path.resolve(process.env.FERNO_TEST_SERVER ?? defaultServer);
/** Set to Wine's loader (e.g. /usr/lib/wine/wine64) when FERNO_TEST_SERVER is the Windows
 * server (ferno-test-server.exe); WINEPREFIX and WINEDEBUG pass through the environment. */
const wineLoader = process.env.FERNO_TEST_SERVER_WINE;
const URL_LINE = "FERNO_TEST_SERVER_URL=";
// Under Wine a start can wait behind the Wine server's own start.
const START_TIMEOUT_MS = wineLoader ? 60_000 : 15_000;

/** Starts the server on `dataDir`. The Windows server gets the directory as a Windows path
 * (Wine's drive Z: is the Linux root) and stops when its standard input closes. */
function startServer(dataDir: string): ChildProcess {
  if (!wineLoader) return spawn(serverPath, [dataDir], { stdio: ["ignore", "pipe", "inherit"] });
  return spawn(wineLoader, [serverPath, `Z:${dataDir.replaceAll("/", "\\")}`], {
    stdio: ["pipe", "pipe", "inherit"],
  });
}

function waitForUrl(server: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${serverPath} printed no URL`)), START_TIMEOUT_MS);
    const fail = (error: Error) => {
      clearTimeout(timer);
      reject(error);
    };
    server.once("error", fail);
    server.once("exit", (code) => fail(new Error(`${serverPath} exited with status ${code}`)));
    createInterface({ input: server.stdout! }).on("line", (line) => {
      if (!line.startsWith(URL_LINE)) return;
      clearTimeout(timer);
      resolve(line.slice(URL_LINE.length));
    });
  });
}

async function stop(server: ChildProcess): Promise<void> {
  if (server.exitCode !== null || server.signalCode !== null) return;
  const exited = new Promise((resolve) => server.once("exit", resolve));
  if (server.stdin) server.stdin.end();
  else server.kill("SIGTERM");
  await exited;
}

export const test = base.extend<Fixtures>({
  ferno: async ({}, use, testInfo) => {
    // Every command crosses Wine's layer; the same steps take a few times longer there.
    if (wineLoader) testInfo.setTimeout(testInfo.timeout * 3);
    const dataDir = await mkdtemp(path.join(tmpdir(), "ferno-e2e-"));
    const server = startServer(dataDir);
    try {
      await use({ url: await waitForUrl(server), dataDir });
    } finally {
      await stop(server);
      await rm(dataDir, { recursive: true, force: true });
    }
  },
  baseURL: async ({ ferno }, use) => {
    await use(ferno.url);
  },
  consoleErrors: async ({ page }, use) => {
    const errors: string[] = [];
    page.on("console", (message) => {
      if (message.type() === "error") errors.push(message.text());
    });
    page.on("pageerror", (error) => errors.push(error.message));
    await use(errors);
  },
});

type InvokeOutcome = { ok: true; reply: unknown } | { ok: false; error: string };

/** Calls a host command through the page's call function, as the interface does. Resolves
 * with the JSON reply; rejects with an Error whose message is exactly the host's error text. */
export async function invoke<Reply = unknown>(
  page: Page,
  command: string,
  args: Record<string, unknown> = {},
): Promise<Reply> {
  const outcome: InvokeOutcome = await page.evaluate(
    async ([name, values]) => {
      const call = (window as unknown as { __FERNO_INVOKE__: (c: string, a: object) => Promise<unknown> })
        .__FERNO_INVOKE__;
      try {
        return { ok: true as const, reply: await call(name, values) };
      } catch (error) {
        return { ok: false as const, error: String(error) };
      }
    },
    [command, args] as const,
  );
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.reply as Reply;
}

export { expect };

export type StoredRow = Record<string, unknown>;

/** The rows of one table as the host stores them. */
export async function storedRows(page: Page, table: string): Promise<StoredRow[]> {
  const snapshot = await invoke<{ records: Record<string, StoredRow[]> }>(page, "desktop_snapshot");
  return snapshot.records[table] ?? [];
}

/** Stores rows straight through the host's table command, for a test's starting books. */
export async function insertRows(page: Page, table: string, rows: StoredRow[]): Promise<void> {
  await invoke(page, "desktop_mutate", { request: { table, action: "insert", payload: rows, filters: [], select: false, single: false } });
}
