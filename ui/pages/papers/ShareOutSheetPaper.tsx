// "Chapisha karatasi ya mgao": the A4 landscape sheet each member signs, or marks with her thumb,
// beside her payout; the table's head repeats on every printed page.
import { formatCount, formatDate, formatMoney, statusLabel, todayIso } from "../../model/format";
import type { ShareOutSheet, ShareOutSheetFigures } from "../../model/shareOutSheet";
import type { LedgerView } from "../../model/types";
import { PaperHeading, PaperHeadRow, PaperView, SignatureLines, type PaperColumn } from "./PaperView";

export const SHARE_OUT_OFFICERS = ["Mwenyekiti", "Mweka hazina", "Katibu"] as const;

export const SIGNATURE_HEADING = "Sahihi / Alama ya kidole";

const SHEET_COLUMNS: readonly PaperColumn[] = [
  ["Na.", "numeric"],
  ["Mwanachama"],
  ["Hisa", "numeric"],
  ["Mtaji", "numeric"],
  ["Sehemu ya faida", "numeric"],
  ["Makato", "numeric"],
  ["Atalipwa", "numeric"],
  [SIGNATURE_HEADING, "paper-sign"],
];

function FigureCells({ figures }: { figures: ShareOutSheetFigures }) {
  return (
    <>
      <td className="numeric">{formatCount(figures.shares)}</td>
      <td className="numeric">{formatMoney(figures.capital)}</td>
      <td className="numeric">{formatMoney(figures.surplusShare)}</td>
      <td className="numeric">{formatMoney(figures.deductions)}</td>
      <td className="numeric paper-payout">{formatMoney(figures.payout)}</td>
    </>
  );
}

/** "MGA-1 · Mzunguko wa 2026 · Imeidhinishwa" */
export function sheetTitle(sheet: Pick<ShareOutSheet, "reference" | "status">, cycleName: string): string {
  return [sheet.reference, cycleName, statusLabel(sheet.status)].filter(Boolean).join(" · ");
}

export function ShareOutSheetDocument({ sheet, about, groupName, printedOn }: { sheet: ShareOutSheet; about: string; groupName: string; printedOn: string }) {
  return (
    <article className="statement-document paper-document" aria-label="Karatasi ya mgao">
      <PaperHeading groupName={groupName} title="Karatasi ya mgao" about={about} printedOn={printedOn} />
      <table className="table statement-table paper-sheet">
        <thead>
          <PaperHeadRow columns={SHEET_COLUMNS} />
        </thead>
        <tbody>
          {sheet.rows.map((row, index) => (
            <tr key={row.memberId}>
              <td className="numeric">{index + 1}</td>
              <th scope="row">
                {row.memberName}
                {row.memberNumber ? <small>{row.memberNumber}</small> : null}
              </th>
              <FigureCells figures={row} />
              <td className="paper-sign" />
            </tr>
          ))}
        </tbody>
        <tfoot>
          <tr>
            <th scope="row" colSpan={2}>
              Jumla ({formatCount(sheet.rows.length)})
            </th>
            <FigureCells figures={sheet.totals} />
            <td className="paper-sign" />
          </tr>
        </tfoot>
      </table>
      <SignatureLines officers={SHARE_OUT_OFFICERS} />
    </article>
  );
}

export function ShareOutSheetPaper({ data, sheet, onClose }: { data: LedgerView; sheet: ShareOutSheet; onClose: () => void }) {
  const heading = { groupName: data.organization.name, printedOn: formatDate(todayIso()) };
  const about = sheetTitle(sheet, data.cycle?.name ?? "");
  return (
    <PaperView title="Karatasi ya mgao" subtitle={about} heading={heading} orientation="landscape" pagesLabel="Kurasa za karatasi ya mgao" onClose={onClose}>
      <ShareOutSheetDocument sheet={sheet} about={about} {...heading} />
    </PaperView>
  );
}
