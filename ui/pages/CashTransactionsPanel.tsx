// Income (fine payments included) and expenses as stored, reversed ones too: the cash book leaves
// reversed rows out, so this list is where they stay visible and where they are reversed.
import { formatDate, formatMoney } from "../model/format";
import type { CashTransactionRow, LedgerView } from "../model/types";
import type { Notify } from "../foundation/pageProps";
import { RecordListPanel, RecordStatusBadge, type RecordColumn, type RecordDetail } from "./blocks";
import { reverseActions } from "./blocks/correctionActions";

function kindText(row: CashTransactionRow): string {
  return row.kind === "expense" ? "Matumizi" : "Mapato";
}

const COLUMNS: RecordColumn<CashTransactionRow>[] = [
  { heading: "Kumbukumbu", cell: (row) => row.reference, strong: true },
  { heading: "Aina", cell: kindText },
  { heading: "Kundi", cell: (row) => row.category },
  { heading: "Tarehe", cell: (row) => formatDate(row.date) },
  { heading: "Kiasi", cell: (row) => formatMoney(row.amount), numeric: true },
  { heading: "Hali", cell: (row) => <RecordStatusBadge status={row.status} /> },
];

function describe(row: CashTransactionRow, data: LedgerView, notify: Notify): RecordDetail {
  const table = row.kind === "expense" ? "expenses" : "income_transactions";
  return {
    title: row.reference,
    subtitle: row.kind === "expense" ? "Matumizi ya kikundi" : "Mapato ya kikundi",
    fields: [
      { label: "Aina", value: kindText(row) },
      { label: "Kundi", value: row.category },
      { label: "Maelezo", value: row.description },
      { label: "Tarehe", value: formatDate(row.date) },
      { label: "Kiasi", value: formatMoney(row.amount) },
      { label: "Hali", value: <RecordStatusBadge status={row.status} /> },
    ],
    actions: reverseActions(data, { table, id: row.id, status: row.status }, notify),
  };
}

export function CashTransactionsPanel({ data, notify }: { data: LedgerView; notify: Notify }) {
  if (data.cashTransactions.length === 0) return null;
  return (
    <RecordListPanel
      title="Mapato na matumizi"
      subtitle="Kila mapato, malipo ya faini na matumizi yaliyohifadhiwa, pamoja na hali yake."
      columns={COLUMNS}
      rows={data.cashTransactions}
      rowKey={(row) => `${row.kind}-${row.id}`}
      describe={(row) => describe(row, data, notify)}
    />
  );
}
