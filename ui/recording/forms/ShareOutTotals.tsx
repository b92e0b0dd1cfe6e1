// The share-out's totals row, and whether the cash in the loan fund covers the payouts. Shown by the
// share-out check before it runs and by the share-out page.
import { CircleAlert, CircleCheck, TriangleAlert } from "lucide-react";
import { formatMoney, formatPerShare } from "../../model/format";
import type { ShareOutFigures } from "../../model/shareOut";
import "./booksForms.css";

/** "Faida ya mzunguko" or, below 0, "Hasara ya mzunguko" with the loss as a positive amount. */
export function surplusLabel(surplus: number): string {
  return surplus < 0 ? "Hasara ya mzunguko" : "Faida ya mzunguko";
}

/** Debts larger than a member's gross: what stays owed, and why it is not in the surplus now. */
function owedText(figures: ShareOutFigures): string {
  if (figures.stillOwed <= 0) return "";
  return `Wanachama bado wanadaiwa ${formatMoney(figures.stillOwed)} zaidi ya mgao wao. Deni hilo linabaki kwenye mikopo na faini zao; halihesabiwi kwenye faida ya sasa, na litahesabiwa kwenye mzunguko litakapolipwa.`;
}

/** What the cash says about the payouts: a shortfall plainly, otherwise that they come to the loan fund's cash and what stays in it. */
export function cashVerdict(figures: ShareOutFigures): string {
  if (figures.shortfall > 0) {
    return `Upungufu wa ${formatMoney(figures.shortfall)}: malipo ya mgao yanazidi fedha za mfuko wa mikopo (${formatMoney(figures.loanFundCash)}).`;
  }
  return figures.retained !== 0
    ? `Malipo ya mgao yanalipwa na mfuko wa mikopo; ${formatMoney(figures.retained)} za mwanzo wa mzunguko zitabaki kwenye mfuko.`
    : "Malipo ya mgao ni sawa na fedha zote za mfuko wa mikopo; mfuko utabaki na TZS 0. Fedha za Jamii haziguswi.";
}

/** An amount below 0 with a real minus sign before "TZS", as the totals row shows it. */
function signed(text: string, amount: number): string {
  return amount < 0 ? `\u2212${text}` : text;
}

/** Where the surplus comes from: money received, and what the deductions recover less debts that cannot be. */
function surplusSources(figures: ShareOutFigures): string {
  const fromDebts =
    figures.fromDebts < 0
      ? `madeni yasiyoweza kukatwa yanapunguza ${formatMoney(-figures.fromDebts)}`
      : `riba na faini zinazokatwa kwenye mgao zinaongeza ${formatMoney(figures.fromDebts)}`;
  const received = signed(formatMoney(Math.abs(figures.received)), figures.received);
  const perShare = signed(formatPerShare(Math.abs(figures.valuePerShare)), figures.valuePerShare);
  return `Faida iliyopokelewa (riba, faini na mapato, ukiondoa matumizi) ni ${received}; ${fromDebts}. Thamani kwa hisa ${perShare}.`;
}

/** How a loss is borne: each share is worth less than its price by the loss per share. */
function lossNote(figures: ShareOutFigures, sharePrice: number): string | null {
  if (figures.surplus >= 0 || figures.totalShares === 0) return null;
  const perShare = Math.abs(figures.valuePerShare);
  const priced = sharePrice > 0 ? ` Kila hisa ya ${formatMoney(sharePrice)} sasa ina thamani ya takriban ${formatMoney(sharePrice - perShare)}.` : "";
  return `Hasara ya ${formatMoney(-figures.surplus)} inagawanywa kwa hisa kama faida inavyogawanywa.${priced}`;
}

export function ShareOutTotals({ figures, sharePrice }: { figures: ShareOutFigures; sharePrice: number }) {
  const covered = figures.shortfall === 0;
  const Icon = covered ? CircleCheck : CircleAlert;
  const loss = lossNote(figures, sharePrice);
  return (
    <section className="shareout-totals" aria-label="Jumla ya mgao">
      <table className="shareout-totals-table">
        <thead>
          <tr>
            <th scope="col">Mtaji</th>
            <th scope="col">{surplusLabel(figures.surplus)}</th>
            <th scope="col">Makato</th>
            <th scope="col">Malipo ya mgao</th>
            <th scope="col">Fedha za mfuko wa mikopo</th>
            <th scope="col">Kitabaki kwenye mfuko</th>
          </tr>
        </thead>
        <tbody>
          <tr>
            <td>{formatMoney(figures.capital)}</td>
            <td className={figures.surplus < 0 ? "amount-out" : undefined}>
              {signed(formatMoney(Math.abs(figures.surplus)), figures.surplus)}
            </td>
            <td>{formatMoney(figures.deductions)}</td>
            <td>
              <strong>{formatMoney(figures.payouts)}</strong>
            </td>
            <td>{formatMoney(figures.loanFundCash)}</td>
            <td>{formatMoney(figures.retained)}</td>
          </tr>
        </tbody>
      </table>
      <p className="shareout-totals-note">{surplusSources(figures)}</p>
      {loss ? <p className="shareout-totals-note">{loss}</p> : null}
      <p className={covered ? "shareout-verdict shareout-verdict-covered" : "shareout-verdict shareout-verdict-short"} role={covered ? undefined : "alert"}>
        <Icon size={17} aria-hidden="true" />
        <span>{cashVerdict(figures)}</span>
      </p>
      {covered && figures.stillOwed > 0 ? (
        <p className="shareout-verdict shareout-verdict-owed">
          <TriangleAlert size={17} aria-hidden="true" />
          <span>{owedText(figures)}</span>
        </p>
      ) : null}
    </section>
  );
}
