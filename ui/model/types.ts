// Placeholder until the ledger model lands: the full LedgerView types replace this file.
export type LedgerView = Record<string, never>;
