// The share-out's totals row, and whether the cash in the loan fund covers the payouts. Shown by the
// share-out check before it runs and by the share-out page.
import { CircleAlert, CircleCheck, TriangleAlert } from "lucide-react";
import { formatMoney } from "../../model/format";
import type { ShareOutFigures } from "../../model/shareOut";
import "./booksForms.css";

/** "Faida ya mzunguko" or, below 0, "Hasara ya mzunguko" with the loss as a positive amount. */
export function surplusLabel(surplus: number): string {
  return surplus < 0 ? "Hasara ya mzunguko" : "Faida ya mzunguko";
}

function owedText(figures: ShareOutFigures): string {
  return figures.stillOwed > 0 ? `Wanachama bado wanadaiwa ${formatMoney(figures.stillOwed)} zaidi ya mgao wao.` : "";
}

/** What the cash says about the payouts: a shortfall plainly, with the debts behind it, otherwise that it covers them. */
export function cashVerdict(figures: ShareOutFigures): string {
  if (figures.shortfall > 0) {
    const owed = owedText(figures);
    return `Upungufu wa ${formatMoney(figures.shortfall)}: malipo ya mgao yanazidi fedha za mfuko wa mikopo kwa sababu baadhi ya madeni hayawezi kukatwa kwenye mgao.${owed ? ` ${owed}` : ""}`;
  }
  const left = figures.loanFundCash - figures.payouts;
  return left > 0
    ? `Fedha za mfuko wa mikopo zinatosha kulipa mgao wote; ${formatMoney(left)} zitabaki kwenye mfuko.`
    : "Fedha za mfuko wa mikopo zinatosha kulipa mgao wote.";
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
          </tr>
        </thead>
        <tbody>
          <tr>
            <td>{formatMoney(figures.capital)}</td>
            <td className={figures.surplus < 0 ? "amount-out" : undefined}>
              {figures.surplus < 0 ? `\u2212${formatMoney(-figures.surplus)}` : formatMoney(figures.surplus)}
            </td>
            <td>{formatMoney(figures.deductions)}</td>
            <td>
              <strong>{formatMoney(figures.payouts)}</strong>
            </td>
            <td>{formatMoney(figures.loanFundCash)}</td>
          </tr>
        </tbody>
      </table>
      {loss ? <p className="shareout-totals-note">{loss}</p> : null}
      <p className={covered ? "shareout-verdict shareout-verdict-covered" : "shareout-verdict shareout-verdict-short"} role={covered ? undefined : "alert"}>
        <Icon size={17} aria-hidden="true" />
        <span>{cashVerdict(figures)}</span>
      </p>
      {covered && figures.stillOwed > 0 ? (
        <p className="shareout-verdict shareout-verdict-owed">
          <TriangleAlert size={17} aria-hidden="true" />
          <span>{owedText(figures)} Madeni hayo yanabaki kwenye mikopo na faini zao.</span>
        </p>
      ) : null}
    </section>
  );
}
