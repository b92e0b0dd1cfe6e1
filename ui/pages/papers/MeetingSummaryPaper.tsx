// "Chapisha muhtasari wa mkutano": one A4 page of what the meeting did, read and signed by its officers.
import { formatCount, formatDate, formatMoney, todayIso } from "../../model/format";
import { fundName } from "../../model/funds";
import { meetingSummary, type BoxFigures, type MeetingSummary, type MoneyLine } from "../../model/meetingSummary";
import type { LedgerView, MeetingRow } from "../../model/types";
import { PaperHeading, PaperHeadRow, PaperView, SignatureLines, type PaperColumn } from "./PaperView";

export const MEETING_OFFICERS = ["Mwenyekiti", "Mweka hazina"] as const;

/** "MKT-1 · 01/02/2026 · Ofisi ya kijiji": which meeting, the place left out when none was written. */
export function meetingTitle(meeting: Pick<MeetingRow, "reference" | "date" | "location">): string {
  return [meeting.reference, formatDate(meeting.date), meeting.location].filter(Boolean).join(" · ");
}

const MONEY_COLUMNS: readonly PaperColumn[] = [["Aina"], ["Idadi", "numeric"], ["Kiasi", "numeric"]];

const BOX_COLUMNS: readonly PaperColumn[] = [["Mfuko au akaunti"], ["Kabla ya mkutano", "numeric"], ["Baada ya mkutano", "numeric"]];

function MoneyTable({ caption, lines, total }: { caption: string; lines: readonly MoneyLine[]; total: number }) {
  return (
    <table className="table statement-table paper-money">
      <caption>{caption}</caption>
      <thead>
        <PaperHeadRow columns={MONEY_COLUMNS} />
      </thead>
      <tbody>
        {lines.map((line) => (
          <tr key={line.kind} className={line.count === 0 ? "paper-none" : undefined}>
            <th scope="row">{line.label}</th>
            <td className="numeric">{line.count === 0 ? "—" : formatCount(line.count)}</td>
            <td className="numeric">{line.count === 0 ? "—" : formatMoney(line.amount)}</td>
          </tr>
        ))}
      </tbody>
      <tfoot>
        <tr>
          <th scope="row" colSpan={2}>
            Jumla
          </th>
          <td className="numeric">{formatMoney(total)}</td>
        </tr>
      </tfoot>
    </table>
  );
}

type BoxRow = [name: string, before: number, after: number];

function BoxRows({ heading, rows, totalRow }: { heading: string; rows: readonly BoxRow[]; totalRow?: BoxRow }) {
  return (
    <tbody>
      <tr className="paper-box-group">
        <th scope="colgroup" colSpan={3}>
          {heading}
        </th>
      </tr>
      {[...rows, ...(totalRow ? [totalRow] : [])].map(([name, before, after], index) => (
        <tr key={`${index}-${name}`} className={totalRow && index === rows.length ? "paper-box-total" : undefined}>
          <th scope="row">{name}</th>
          <td className="numeric">{formatMoney(before)}</td>
          <td className="numeric">{formatMoney(after)}</td>
        </tr>
      ))}
    </tbody>
  );
}

function BoxTable({ before, after }: { before: BoxFigures; after: BoxFigures }) {
  const funds: BoxRow[] = [
    [fundName("loan"), before.loanFund, after.loanFund],
    [fundName("jamii"), before.jamiiFund, after.jamiiFund],
  ];
  const accounts = after.accounts.map((account, index): BoxRow => [account.name, before.accounts[index].balance, account.balance]);
  return (
    <table className="table statement-table paper-box">
      <caption>Sanduku la kikundi</caption>
      <thead>
        <PaperHeadRow columns={BOX_COLUMNS} />
      </thead>
      <BoxRows heading="Kwa mfuko" rows={funds} totalRow={["Jumla sandukuni", before.total, after.total]} />
      <BoxRows heading="Kwa akaunti" rows={accounts} />
    </table>
  );
}

function lineOf(summary: MeetingSummary, kind: MoneyLine["kind"]): MoneyLine {
  return [...summary.cameIn, ...summary.wentOut].find((line) => line.kind === kind)!;
}

const countAndAmount = (count: number, amount: number) => (count === 0 ? "—" : `${formatCount(count)} · ${formatMoney(amount)}`);

export function MeetingSummaryDocument({ summary, groupName, printedOn }: { summary: MeetingSummary; groupName: string; printedOn: string }) {
  const { meeting } = summary;
  const attendance: [string, number][] = [
    ["Waliohudhuria", meeting.present],
    ["Waliochelewa", meeting.late],
    ["Wasiokuwepo", meeting.absent],
    ["Ruhusa", meeting.excused],
  ];
  const loans = lineOf(summary, "loans");
  const repaid = lineOf(summary, "repayments");
  const finesPaid = lineOf(summary, "finePayments");
  const loansAndFines: [string, string][] = [
    ["Mikopo iliyotolewa", countAndAmount(loans.count, loans.amount)],
    ["Marejesho ya mikopo", countAndAmount(repaid.count, repaid.amount)],
    ["Faini zilizotozwa", countAndAmount(summary.finesRaised.count, summary.finesRaised.amount)],
    ["Faini zilizolipwa", countAndAmount(finesPaid.count, finesPaid.amount)],
  ];
  return (
    <article className="statement-document paper-document" aria-label="Muhtasari wa mkutano">
      <PaperHeading groupName={groupName} title="Muhtasari wa mkutano" about={meetingTitle(meeting)} printedOn={printedOn} />
      <h4 className="paper-section-title">Mahudhurio</h4>
      <dl className="paper-figures paper-attendance">
        {attendance.map(([label, count]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{formatCount(count)}</dd>
          </div>
        ))}
      </dl>
      <div className="paper-columns">
        <MoneyTable caption="Fedha zilizoingia" lines={summary.cameIn} total={summary.totalIn} />
        <MoneyTable caption="Fedha zilizotoka" lines={summary.wentOut} total={summary.totalOut} />
      </div>
      <h4 className="paper-section-title">Mikopo na faini</h4>
      <dl className="paper-figures paper-loans">
        {loansAndFines.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <BoxTable before={summary.boxBefore} after={summary.boxAfter} />
      <SignatureLines officers={MEETING_OFFICERS} />
    </article>
  );
}

export function MeetingSummaryPaper({ data, meeting, onClose }: { data: LedgerView; meeting: MeetingRow; onClose: () => void }) {
  const heading = { groupName: data.organization.name, printedOn: formatDate(todayIso()) };
  return (
    <PaperView title="Muhtasari wa mkutano" subtitle={meetingTitle(meeting)} heading={heading} pagesLabel="Ukurasa wa muhtasari" onClose={onClose}>
      <MeetingSummaryDocument summary={meetingSummary(data, meeting)} {...heading} />
    </PaperView>
  );
}
