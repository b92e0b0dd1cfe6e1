import { ArrowDownToLine, ArrowUpFromLine, Banknote, Coins, Landmark, Smartphone, Wallet, type LucideIcon } from "lucide-react";
import { useState } from "react";
import { accountTypeLabel } from "../model/cashAccounts";
import { countOutcomeText } from "../model/cashCounts";
import { formatDate, formatMoney } from "../model/format";
import type { CashAccountRow, CashbookEntry, LedgerView, ReconciliationRow } from "../model/types";
import type { Notify } from "../foundation/pageProps";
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
import { reverseActions } from "./blocks/correctionActions";
import { ALL_ACCOUNTS, cashbookShown } from "./cashbookFilter";
import { CashTransactionsPanel } from "./CashTransactionsPanel";
import { FundsPanel } from "./FundsPanel";
import { cashDirectionText, signedCashAmount, sourceTypeText } from "./pageFigures";
import "./pages.css";
import "./cashbook.css";

function SignedAmount({ entry }: { entry: CashbookEntry }) {
  return <span className={entry.direction === "out" ? "amount-out" : undefined}>{signedCashAmount(entry)}</span>;
}

function fundText(entry: CashbookEntry): string {
  return entry.fund === "jamii" ? "Mfuko wa Jamii" : "Mfuko wa mikopo";
}

/** The description, marked "Jamii" for the social fund's money, with the member below it. */
function EntryDescription({ entry }: { entry: CashbookEntry }) {
  return (
    <span className="entry-description">
      <span>
        {entry.description}
        {entry.fund === "jamii" ? <span className="fund-tag">Jamii</span> : null}
      </span>
      {entry.memberName ? <small>{entry.memberName}</small> : null}
    </span>
  );
}

const ENTRY_COLUMNS: RecordColumn<CashbookEntry>[] = [
  { heading: "Kumbukumbu", cell: (entry) => entry.reference, strong: true },
  { heading: "Akaunti", cell: (entry) => entry.cashAccountName },
  { heading: "Maelezo", cell: (entry) => <EntryDescription entry={entry} />, searchText: (entry) => `${entry.description} ${entry.memberName ?? ""}` },
  { heading: "Tarehe", cell: (entry) => formatDate(entry.date) },
  { heading: "Ingia/Toka", cell: cashDirectionText },
  { heading: "Kiasi", cell: (entry) => <SignedAmount entry={entry} />, numeric: true, searchText: signedCashAmount },
  { heading: "Salio", cell: (entry) => formatMoney(entry.runningBalance), numeric: true, strong: true },
];

/** One account's book names no account on every line: the room goes to the description. */
const ONE_ACCOUNT_COLUMNS = ENTRY_COLUMNS.filter((column) => column.heading !== "Akaunti");

function describeEntry(entry: CashbookEntry): RecordDetail {
  return {
    title: entry.reference,
    subtitle: "Muamala wa kitabu cha fedha",
    fields: [
      { label: "Akaunti", value: entry.cashAccountName },
      { label: "Maelezo", value: entry.description },
      { label: "Mwanachama", value: entry.memberName },
      { label: "Mfuko", value: fundText(entry) },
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

function describeCount(count: ReconciliationRow, data: LedgerView, notify: Notify): RecordDetail {
  return {
    title: count.reference,
    subtitle: "Hakikisho la fedha",
    fields: [
      { label: "Akaunti", value: count.cashAccountName },
      { label: "Tarehe", value: formatDate(count.date) },
      { label: "Salio la mfumo", value: formatMoney(count.systemBalance) },
      { label: "Fedha zilizohesabiwa", value: formatMoney(count.countedBalance) },
      { label: "Tofauti", value: formatMoney(count.variance) },
      { label: "Matokeo", value: countOutcomeText(count.variance) },
      { label: "Sababu", value: count.reason },
      { label: "Hali", value: <RecordStatusBadge status={count.status} /> },
    ],
    actions: reverseActions(data, { table: "reconciliations", id: count.id, status: count.status }, notify),
  };
}

const ACCOUNT_ICONS: Readonly<Record<string, LucideIcon>> = { bank: Landmark, mobile_money: Smartphone };

function AccountCards({ accounts }: { accounts: CashAccountRow[] }) {
  return (
    <section className="account-grid" aria-label="Akaunti za fedha">
      {accounts.map((account) => {
        const Icon = ACCOUNT_ICONS[account.type] ?? Wallet;
        const typeLabel = accountTypeLabel(account.type);
        return (
          <div key={account.id} className="panel account-card">
            <span className="glyph-tile account-icon" aria-hidden="true">
              <Icon size={18} />
            </span>
            <span className="account-name">
              {account.name}
              {typeLabel.toLowerCase() === account.name.toLowerCase() ? null : <small>{typeLabel}</small>}
            </span>
            <strong className="account-balance">{formatMoney(account.balance)}</strong>
            <StatusBadge tone="success">Salio la mfumo</StatusBadge>
          </div>
        );
      })}
    </section>
  );
}

/** The choice of the book shown: every entry, or one account's with that account's own balance. */
function AccountFilter({ accounts, chosen, onChoose }: { accounts: CashAccountRow[]; chosen: string; onChoose: (id: string) => void }) {
  const choices = [{ id: ALL_ACCOUNTS, name: "Akaunti zote" }, ...accounts];
  return (
    <div className="account-filter" role="group" aria-label="Chuja kitabu cha fedha kwa akaunti">
      <span className="account-filter-label">Onyesha</span>
      {choices.map((choice) => (
        <button
          key={choice.id}
          type="button"
          className="account-filter-choice"
          aria-pressed={choice.id === chosen}
          onClick={() => onChoose(choice.id)}
        >
          {choice.name}
        </button>
      ))}
    </div>
  );
}

/** "fedha": account balances, the cash book with its running balance, and the cash counts. */
export function CashBookPage({ data, notify }: { data: LedgerView; notify: Notify }) {
  const { totals, counts } = data;
  const [chosenAccount, setChosenAccount] = useState(ALL_ACCOUNTS);
  const book = cashbookShown(data, chosenAccount);
  return (
    <div className="page-stack">
      <FundsPanel data={data} />
      {data.cashAccounts.length > 0 && <AccountCards accounts={data.cashAccounts} />}
      <MetricGrid>
        <MetricCard label="Nafasi ya fedha" icon={Wallet} value={formatMoney(totals.cashPosition)} detail="Mikopo na Jamii, kutokana na leja" />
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
      {data.cashAccounts.length > 1 && <AccountFilter accounts={data.cashAccounts} chosen={book.accountId} onChoose={setChosenAccount} />}
      <RecordListOrEmpty
        key={book.accountId}
        title={book.title}
        subtitle={book.subtitle}
        columns={book.accountId === ALL_ACCOUNTS ? ENTRY_COLUMNS : ONE_ACCOUNT_COLUMNS}
        rows={book.entries}
        rowKey={(entry) => entry.id}
        describe={describeEntry}
        empty={{ icon: Banknote, ...book.empty }}
      />
      <CashTransactionsPanel data={data} notify={notify} />
      {data.reconciliations.length > 0 && (
        <RecordListPanel
          title="Hakikisho la fedha"
          subtitle="Salio la mfumo likilinganishwa na fedha zilizohesabiwa."
          columns={COUNT_COLUMNS}
          rows={data.reconciliations}
          rowKey={(count) => count.id}
          describe={(count) => describeCount(count, data, notify)}
        />
      )}
    </div>
  );
}
