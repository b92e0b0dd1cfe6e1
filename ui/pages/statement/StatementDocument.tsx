// One member's statement as a document: the same markup is shown on screen and printed on A4.
import { formatDate, formatMoney } from "../../model/format";
import {
  CARRIED_TEXT,
  CLOSING_TEXT,
  type MemberStatement,
  type StatementFigures,
  type StatementSection,
  type StatementSums,
} from "../../model/statement";
import { cycleDates } from "../../shell/cycleChoice";
import { EmptyState, LabelledValues } from "../blocks";
import "../pages.css";

export interface DocumentHeading {
  groupName: string;
  cycleText: string;
  printedOn: string;
}

const COLUMNS = ["Tarehe", "Maelezo", "Kumbukumbu", "Kiasi", "Hisa na akiba", "Salio la mkopo", "Faini zinazodaiwa"];

function FigureCells({ figures }: { figures: StatementFigures }) {
  return (
    <>
      <td className="numeric">{formatMoney(figures.sharesAndSavings)}</td>
      <td className="numeric">{formatMoney(figures.loanBalance)}</td>
      <td className="numeric">{formatMoney(figures.finesOwed)}</td>
    </>
  );
}

/** Summary rows: each a label and an amount, the last of every group being what stands now. */
function summaryGroups(sums: StatementSums, closing: StatementFigures): [string, number, boolean?][][] {
  return [
    [
      ["Hisa", sums.shares],
      ["Akiba", sums.savings],
      ["Hisa na akiba", closing.sharesAndSavings, true],
    ],
    [
      ["Mikopo iliyochukuliwa", sums.loansTaken],
      ["Riba ya mikopo", sums.loanInterest],
      ["Marejesho ya mikopo", sums.repaid],
      ["Salio la mkopo", closing.loanBalance, true],
    ],
    [
      ["Faini zilizotozwa", sums.finesCharged],
      ["Faini zilizolipwa", sums.finesPaid],
      ["Faini zinazodaiwa", closing.finesOwed, true],
    ],
    [
      ["Michango ya Jamii", sums.jamiiContributed],
      ["Msaada wa Jamii", sums.jamiiReceived],
      ["Marejesho ya Jamii", sums.jamiiRepaid],
      ["Mgao uliopangwa", sums.shareOutPaid],
    ],
  ];
}

/** A section's rows; over every cycle each section is headed by its cycle. */
function SectionRows({ section, headed }: { section: StatementSection; headed: boolean }) {
  const { cycle, opening, lines } = section;
  return (
    <>
      {headed && cycle && (
        <tr className="statement-cycle-head">
          <th colSpan={COLUMNS.length} scope="colgroup">
            {cycle.name} <span>· {cycleDates(cycle)}</span>
          </th>
        </tr>
      )}
      {opening && (
        <tr className="statement-opening">
          <td colSpan={4}>{CARRIED_TEXT}</td>
          <FigureCells figures={opening} />
        </tr>
      )}
      {lines.map((line) => (
        <tr key={line.key} className={line.counted ? undefined : "statement-void"}>
          <td className="statement-date">{formatDate(line.date)}</td>
          <td>
            <span className="statement-text">{line.description}</span>
            {line.note && <span className="statement-note">{line.note} · haihesabiwi</span>}
          </td>
          <td className="statement-text">{line.reference || "—"}</td>
          <td className="numeric statement-text">{formatMoney(line.amount)}</td>
          <FigureCells figures={line} />
        </tr>
      ))}
    </>
  );
}

export function StatementDocument({ statement, heading }: { statement: MemberStatement; heading: DocumentHeading }) {
  const { member, sections, closing, sums } = statement;
  const empty = sections.every((section) => !section.opening && section.lines.length === 0);
  const details: [string, string][] = [
    ["Namba ya mwanachama", member.number || "—"],
    ["Namba ya simu", member.phone],
    ["Tarehe ya kujiunga", member.joined],
    ["Hali", member.status],
    ["Anwani", member.address || "—"],
    ["Mzunguko", heading.cycleText],
  ];
  return (
    <article className="statement-document" aria-label={`Taarifa ya ${member.name}`}>
      <header className="statement-heading">
        <div>
          <p className="statement-group">{heading.groupName}</p>
          <h2 className="statement-title">Taarifa ya mwanachama</h2>
          <p className="statement-member">{member.name}</p>
        </div>
        <p className="statement-printed">Imechapishwa {heading.printedOn}</p>
      </header>
      <LabelledValues values={details} className="statement-details" />
      {empty ? (
        <EmptyState title="Hakuna muamala" description="Mwanachama huyu hana muamala wowote kwenye mzunguko uliochaguliwa." />
      ) : (
        <table className="table statement-table">
          <thead>
            <tr className="statement-running-head">
              <th colSpan={COLUMNS.length}>
                {heading.groupName} · {member.name} · Imechapishwa {heading.printedOn}
              </th>
            </tr>
            <tr>
              {COLUMNS.map((column, index) => (
                <th key={column} scope="col" className={index >= 3 ? "numeric" : undefined}>
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          {sections.map((section, index) => (
            <tbody key={section.cycle?.id ?? index}>
              <SectionRows section={section} headed={statement.cycle === null} />
            </tbody>
          ))}
          <tbody>
            <tr className="statement-closing">
              <td colSpan={4}>{CLOSING_TEXT}</td>
              <FigureCells figures={closing} />
            </tr>
          </tbody>
        </table>
      )}
      <section className="statement-summary" aria-label="Muhtasari wa taarifa">
        {summaryGroups(sums, closing).map((group) => (
          <dl key={group[0][0]}>
            {group.map(([label, amount, standing]) => (
              <div key={label} className={standing ? "info-item statement-standing" : "info-item"}>
                <dt>{label}</dt>
                <dd>{formatMoney(amount)}</dd>
              </div>
            ))}
          </dl>
        ))}
      </section>
    </article>
  );
}
