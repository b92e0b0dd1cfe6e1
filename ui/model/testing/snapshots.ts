// Small snapshot fixtures for the model's tests.
import type { LedgerSnapshot } from "../types";

export const TODAY = "2026-08-02";
export const CYCLE_ID = "cycle-1";
export const ORG_ID = "org-1";

export const chairperson = { id: "user-1", displayName: "Asha Mussa", email: "asha@example.tz", phone: "0712", role: "chairperson" };

type Rows = Record<string, unknown>[];

/** A workspace with an organization, one cycle, one active cash account and the given tables. */
export function snapshotWith(records: Record<string, unknown[]> = {}, user: typeof chairperson | null = chairperson): LedgerSnapshot {
  return {
    workspaceId: "ws-1",
    workspaceName: "Kikundi cha Upendo",
    user,
    records: {
      organizations: [{ id: ORG_ID, name: "Upendo VICOBA", opening_cash: 0 }],
      cycles: [{ id: CYCLE_ID, name: "Mzunguko wa sasa", starts_on: "2026-01-01", share_price: 10000 }],
      cash_accounts: [{ id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true }],
      ...records,
    },
  };
}

export function members(...names: string[]): Rows {
  return names.map((name, index) => ({ id: `m${index + 1}`, full_name: name, member_no: `MCH-${index + 1}`, status: "active" }));
}
