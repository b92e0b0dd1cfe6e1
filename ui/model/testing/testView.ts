// A small ledger view for the shell's tests, built by the real model from a snapshot.
import { buildLedgerView } from "../ledgerView";
import type { LedgerView } from "../types";

interface TestViewOptions {
  role?: string;
  members?: number;
  withCycle?: boolean;
  /** Further tables of the workspace. */
  records?: Record<string, unknown[]>;
}

export function testView({ role = "chairperson", members = 0, withCycle = true, records = {} }: TestViewOptions = {}): LedgerView {
  return buildLedgerView({
    workspaceId: "w1",
    workspaceName: "Umoja Kikundi",
    user: { id: "u1", displayName: "Amina Juma", email: "amina@umoja.tz", phone: "+255700000001", role },
    records: {
      organizations: [{ id: "o1", name: "Umoja Kikundi", status: "active", created_at: "2026-01-01T00:00:00+00:00" }],
      cycles: withCycle ? [{ id: "c1", name: "Mzunguko wa sasa", status: "active", share_price: 10000 }] : [],
      members: Array.from({ length: members }, (_, index) => ({ id: `m${index}`, full_name: `Mwanachama ${index}` })),
      ...records,
    },
  });
}
