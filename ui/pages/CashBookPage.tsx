import { ArrowDownToLine, ArrowUpFromLine, Banknote, Coins, Landmark, Wallet } from "lucide-react";
import { formatDate, formatMoney } from "../model/format";
import type { CashAccountRow, CashbookEntry, ReconciliationRow } from "../model/types";
import type { DataPageProps } from "../shell/pageProps";
import {
  MetricCard,
  MetricGrid,
  RecordListOrEmpty,
  RecordListPanel,
  RecordStatusBadge,
  StatusBadge,
  type RecordColumn,
  type RecordDetail,
} from "./blocks";
import { cashDirectionText, signedCashAmount, sourceTypeText } from "./pageFigures";
import "./pages.css";

function SignedAmount({ entry }: { entry: CashbookEntry }) {
  return <span className={entry.direction === "out" ? "amount-out" : undefined}>{signedCashAmount(entry)}</span>;
}

const ENTRY_COLUMNS: RecordColumn<CashbookEntry>[] = [
  { heading: "Kumbukumbu", cell: (entry) => entry.reference, strong: true },
  { heading: "Akaunti", cell: (entry) => entry.cashAccountName },
  { heading: "Maelezo", cell: (entry) => entry.description },
  { heading: "Tarehe", cell: (entry) => formatDate(entry.date) },
  { heading: "Ingia/Toka", cell: cashDirectionText },
  { heading: "Kiasi", cell: (entry) => <SignedAmount entry={entry} />, numeric: true },
  { heading: "Salio", cell: (entry) => formatMoney(entry.runningBalance), numeric: true, strong: true },
];

function describeEntry(entry: CashbookEntry): RecordDetail {
  return {
    title: entry.reference,
    subtitle: "Muamala wa kitabu cha fedha",
    fields: [
      { label: "Akaunti", value: entry.cashAccountName },
      { label: "Maelezo", value: entry.description },
      { label: "Chanzo", value: sourceTypeText(entry.sourceType) },
      { label: "Tarehe", value: formatDate(entry.date) },
      { label: "Mwelekeo", value: cashDirectionText(entry) },
      { label: "Kiasi", value: formatMoney(entry.amount) },
      { label: "Salio baada ya muamala", value: formatMoney(entry.runningBalance) },
    ],
  };
}

const COUNT_COLUMNS: RecordColumn<ReconciliationRow>[] = [
  { heading: "Kumbukumbu", cell: (count) => count.reference, strong: true },
  { heading: "Akaunti", cell: (count) => count.cashAccountName },
  { heading: "Tarehe", cell: (count) => formatDate(count.date) },
  { heading: "Mfumo", cell: (count) => formatMoney(count.systemBalance), numeric: true },
  { heading: "Iliyohesabiwa", cell: (count) => formatMoney(count.countedBalance), numeric: true },
  { heading: "Tofauti", cell: (count) => formatMoney(count.variance), numeric: true, strong: true },
  { heading: "Hali", cell: (count) => <RecordStatusBadge status={count.status} /> },
];

function describeCount(count: ReconciliationRow): RecordDetail {
  return {
    title: count.reference,
    subtitle: "Hakikisho la fedha",
    fields: [
      { label: "Akaunti", value: count.cashAccountName },
      { label: "Tarehe", value: formatDate(count.date) },
      { label: "Salio la mfumo", value: formatMoney(count.systemBalance) },
      { label: "Fedha zilizohesabiwa", value: formatMoney(count.countedBalance) },
      { label: "Tofauti", value: formatMoney(count.variance) },
      { label: "Sababu", value: count.reason },
    ],
  };
}

function AccountCards({ accounts }: { accounts: CashAccountRow[] }) {
  return (
    <section className="account-grid" aria-label="Akaunti za fedha">
      {accounts.map((account) => (
        <div key={account.id} className="panel account-card">
          <span className="glyph-tile account-icon" aria-hidden="true">
            <Landmark size={18} />
          </span>
          <span className="account-name">{account.name}</span>
          <strong className="account-balance">{formatMoney(account.balance)}</strong>
          <StatusBadge tone="success">Salio la mfumo</StatusBadge>
        </div>
      ))}
    </section>
  );
}

/** "fedha": account balances, the cash book with its running balance, and the cash counts. */
export function CashBookPage({ data }: DataPageProps) {
  const { totals, counts } = data;
  return (
    <div className="page-stack">
      {data.cashAccounts.length > 0 && <AccountCards accounts={data.cashAccounts} />}
      <MetricGrid>
        <MetricCard label="Nafasi ya fedha" icon={Wallet} value={formatMoney(totals.cashPosition)} detail="Kutokana na leja" />
        <MetricCard label="Hisa na akiba" icon={Coins} value={formatMoney(totals.shares)} detail={`${counts.shares} miamala`} />
        <MetricCard
          label="Mapato mengine"
          icon={ArrowDownToLine}
          value={formatMoney(totals.income)}
          detail={`${counts.income} miamala`}
        />
        <MetricCard
          label="Matumizi"
          icon={ArrowUpFromLine}
          value={formatMoney(totals.expenses)}
          detail={`${counts.expenses} miamala`}
        />
      </MetricGrid>
      <RecordListOrEmpty
        title="Miamala ya kitabu cha fedha"
        subtitle="Hisa, mikopo, marejesho, Jamii, mapato na matumizi huingia hapa moja kwa moja."
        columns={ENTRY_COLUMNS}
        rows={data.cashbookEntries}
        rowKey={(entry) => entry.id}
        describe={describeEntry}
        empty={{
          icon: Banknote,
          title: "Bado hakuna miamala ya kitabu cha fedha",
          description: "Mapato na matumizi yataonekana hapa mara tu yanapohifadhiwa.",
        }}
      />
      {data.reconciliations.length > 0 && (
        <RecordListPanel
          title="Hakikisho la fedha"
          subtitle="Salio la mfumo likilinganishwa na fedha zilizohesabiwa."
          columns={COUNT_COLUMNS}
          rows={data.reconciliations}
          rowKey={(count) => count.id}
          describe={describeCount}
        />
      )}
    </div>
  );
}
