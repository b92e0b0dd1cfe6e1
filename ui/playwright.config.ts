import { defineConfig } from "@playwright/test";

// Browser tests run Debian's Chromium against ferno-test-server (see e2e/fixtures.ts);
// no browser is ever downloaded.
export default defineConfig({
  testDir: "e2e",
  // One server per test is cheap, but the machine is small: run tests one after another. Two at a
  // time, a long typed meeting outgrew its three minutes while the suite gained under a fifth.
  workers: 1,
  fullyParallel: false,
  forbidOnly: true,
  reporter: "list",
  outputDir: "test-results",
  use: {
    browserName: "chromium",
    headless: true,
    locale: "sw-TZ",
    timezoneId: "Africa/Dar_es_Salaam",
    viewport: { width: 1440, height: 900 },
    trace: "retain-on-failure",
    launchOptions: {
      executablePath: "/usr/bin/chromium",
      args: [
        "--no-sandbox",
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--no-first-run",
        "--disable-sync",
      ],
    },
  },
});
