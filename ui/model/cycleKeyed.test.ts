// The host leaves a closed cycle's rows out of the current cycle's snapshot by its own list of
// cycle-keyed tables; the view scopes rows by CYCLE_KEYED. The two lists must stay one list.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { expect, it } from "vitest";
import { CYCLE_KEYED } from "./cycleScope";

it("the host keys the same tables by cycle as the view", () => {
  const source = readFileSync(fileURLToPath(new URL("../../host/current_cycle_rows.cpp", import.meta.url)), "utf8");
  const hostList = /kCycleKeyed = \{([^}]*)\}/.exec(source)?.[1] ?? "";
  const hostTables = Array.from(hostList.matchAll(/"([a-z_]+)"/g), (match) => match[1]);
  expect(hostTables).toEqual([...CYCLE_KEYED].sort());
});
