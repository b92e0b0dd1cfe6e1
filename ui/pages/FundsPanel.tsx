// What the box holds: the loan fund, the social fund kept apart from it, their total, and what the
// latest cash count found. Shown on the dashboard and the cash page.
import { BOOKS_MOVED_TEXT, countOutcomeText, countStillMatches, latestCount } from "../model/cashbook";
import { formatDate, formatMoney } from "../model/format";
import type { LedgerView } from "../model/types";
import { StatusBadge } from "./blocks";
import "./funds.css";

function CountBadge({ data }: { data: LedgerView }) {
  const count = latestCount(data.reconciliations);
  if (!count) return <StatusBadge tone="neutral">Fedha bado hazijahesabiwa</StatusBadge>;
  // A count vouches for the books only while they still hold what it found.
  if (!countStillMatches(count, data)) return <StatusBadge tone="neutral">{BOOKS_MOVED_TEXT}</StatusBadge>;
  return count.variance === 0 ? (
    <StatusBadge tone="success">Fedha zimehakikiwa</StatusBadge>
  ) : (
    <StatusBadge tone="warning">{countOutcomeText(count.variance)}</StatusBadge>
  );
}

function countLine(data: LedgerView): string {
  const count = latestCount(data.reconciliations);
  if (!count) return "Hakuna hesabu ya fedha iliyowekwa bado.";
  return `Hesabu ya mwisho ${formatDate(count.date)} (${count.cashAccountName}): ${formatMoney(count.countedBalance)} dhidi ya ${formatMoney(count.systemBalance)} kwenye vitabu.`;
}

export function FundsPanel({ data }: { data: LedgerView }) {
  const { totals } = data;
  const funds: [string, number, string][] = [
    ["Mfuko wa mikopo", totals.loanFund, "Hisa, akiba, mikopo, marejesho, mapato na matumizi"],
    ["Mfuko wa Jamii", totals.jamiiBalance, "Michango, misaada na marejesho ya Jamii"],
    ["Jumla sandukuni", totals.cashPosition, "Fedha zote zinazopaswa kuwepo"],
  ];
  return (
    <section className="panel page-section funds-panel" aria-labelledby="funds-title">
      <header className="section-header">
        <div>
          <h2 className="section-title" id="funds-title">
            Fedha za kikundi
          </h2>
          <p className="section-subtitle">{countLine(data)}</p>
        </div>
        <CountBadge data={data} />
      </header>
      <dl className="funds-figures">
        {funds.map(([label, amount, detail]) => (
          <div key={label} className={label === "Jumla sandukuni" ? "funds-figure funds-total" : "funds-figure"}>
            <dt>{label}</dt>
            <dd>
              <strong>{formatMoney(amount)}</strong>
              <small>{detail}</small>
            </dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
