// "Kagua data": what the host's check of every stored row found, ready for the section to show,
// and the page that lists each kind of record, where its detail dialog offers the reversal.
import type { DataCheck, DataProblem } from "../foundation/hostCommands";
import type { PageKey } from "../foundation/pageProps";

export const DATA_CHECK_TEXTS = {
  run: "Kagua data",
  running: "Inakagua…",
  clean: "Data yote iko sawa",
  cleanDetail: (checked: number) => `Rekodi ${checked} zimekaguliwa; hakuna inayovunja kanuni za hifadhi.`,
  found: (rows: number, checked: number) => `Rekodi ${rows} kati ya ${checked} zinavunja kanuni za hifadhi`,
  foundDetail:
    "Rekodi hizi ziliingia kabla ya kanuni au kupitia nakala iliyorejeshwa. Fungua rekodi, kisha ibatilishe na uiandike upya kwa usahihi.",
  failed: (message: string) => `Ukaguzi haujakamilika: ${message}`,
  intro: "Ukaguzi unasoma kila rekodi ya kikundi bila kubadilisha chochote.",
} as const;

/** Where a record is listed: its page and its row's key in that page's list. */
export interface RecordPlace {
  page: PageKey;
  rowKey: string;
}

const PAGE_OF_TABLE: Readonly<Record<string, PageKey>> = {
  members: "wanachama",
  meetings: "mikutano",
  share_transactions: "hisa",
  loan_applications: "mikopo",
  loans: "mikopo",
  repayments: "marejesho",
  fines: "faini",
  jamii_contributions: "jamii",
  jamii_payouts: "jamii",
  jamii_repayments: "jamii",
  income_transactions: "fedha",
  expenses: "fedha",
  reconciliations: "fedha",
  share_out_cycles: "mgao",
};

/** The cash book lists income and expenses under one key space, kind first. */
const ROW_KEY_PREFIX: Readonly<Record<string, string>> = {
  income_transactions: "income-",
  expenses: "expense-",
};

/** The page that lists the record, or null for rows no page lists (settings, attendance, audit). */
export function recordPlace(problem: Pick<DataProblem, "table" | "id">): RecordPlace | null {
  const page = PAGE_OF_TABLE[problem.table];
  return page ? { page, rowKey: `${ROW_KEY_PREFIX[problem.table] ?? ""}${problem.id}` } : null;
}

/** One listed row per stored row, with every rule it breaks. */
export interface ProblemRow {
  key: string;
  table: string;
  id: string;
  kind: string;
  reference: string;
  date: string;
  rules: string[];
  place: RecordPlace | null;
}

export function problemRows(check: DataCheck): ProblemRow[] {
  const rows = new Map<string, ProblemRow>();
  for (const problem of check.problems) {
    const key = `${problem.table}/${problem.id}`;
    let row = rows.get(key);
    if (!row) {
      row = {
        key,
        table: problem.table,
        id: problem.id,
        kind: problem.kind,
        reference: problem.reference,
        date: problem.date,
        rules: [],
        place: recordPlace(problem),
      };
      rows.set(key, row);
    }
    row.rules.push(problem.field ? `${problem.rule} (${problem.field})` : problem.rule);
  }
  return Array.from(rows.values());
}
