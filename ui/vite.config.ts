import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";

const assetsDir = fileURLToPath(new URL("../assets", import.meta.url));
const uiDir = fileURLToPath(new URL(".", import.meta.url));

// The page document and static files live in assets/; the application code in ui/.
export default defineConfig({
  root: assetsDir,
  publicDir: "public",
  plugins: [react()],
  base: "/",
  server: { fs: { allow: [assetsDir, uiDir] } },
  build: {
    outDir: `${uiDir}dist`,
    emptyOutDir: true,
    assetsDir: "static",
    // The desktop web view loads every file from the program itself: keep one stylesheet
    // and avoid inlined data URLs for scripts.
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
  },
  test: {
    root: uiDir,
    include: ["**/*.test.ts", "**/*.test.tsx"],
    exclude: ["node_modules/**", "e2e/**", "dist/**"],
    environment: "node",
    // One file per core: by default Vitest keeps a core back, which on two cores ran every file in turn.
    maxWorkers: "100%",
    // A screen's test renders whole dialogs; on a small machine building beside it, 5 s is too short.
    testTimeout: 20_000,
  },
});
