// Member statements over the whole window, ready to print or save: one member, or every member with
// one member per printed page, over one cycle or over every cycle.
import { Download, Loader2, UserRound } from "lucide-react";
import { useMemo, useState } from "react";
import { formatDate, todayIso } from "../../model/format";
import { allMemberStatements, memberStatement, type CycleChoice, type MemberStatement } from "../../model/statement";
import type { LedgerView } from "../../model/types";
import { EmptyState } from "../blocks";
import { PaperView } from "../papers/PaperView";
import { toCsv } from "../reports/csv";
import { downloadCsv } from "../reports/downloadCsv";
import { StatementDocument, type DocumentHeading } from "./StatementDocument";
import { statementCsvRows, statementFileName } from "./statementCsv";
import "./statement.css";

export interface StatementViewProps {
  /** The view of the page the statement was opened from: its cycle is the one shown first. */
  data: LedgerView;
  /** The whole history's view (`buildHistoryView`), which the statements read; null while it is read. */
  history: LedgerView | null;
  /** The member whose statement is shown; null shows every member's. */
  memberId: string | null;
  onClose: () => void;
}

const EVERY_CYCLE = "";

const EVERY_CYCLE_TEXT = "Mizunguko yote";

function statementsFor(history: LedgerView, memberId: string | null, cycle: CycleChoice): MemberStatement[] {
  if (memberId === null) return allMemberStatements(history, cycle);
  const one = memberStatement(history, memberId, cycle);
  return one ? [one] : [];
}

export function StatementView({ data, history, memberId, onClose }: StatementViewProps) {
  const [cycle, setCycle] = useState<CycleChoice>(data.cycle ? data.cycle.id : null);
  const statements = useMemo(() => (history ? statementsFor(history, memberId, cycle) : []), [history, memberId, cycle]);
  const today = todayIso();
  // Every snapshot lists every cycle, so the choice is offered while the history is still read.
  const cycles = (history ?? data).cycles;
  const chosenCycle = cycle === null ? null : cycles.find((row) => row.id === cycle);
  const heading: DocumentHeading = {
    groupName: data.organization.name,
    cycleText: chosenCycle ? chosenCycle.name : EVERY_CYCLE_TEXT,
    printedOn: formatDate(today),
  };
  const title = memberId === null ? "Taarifa za wanachama wote" : "Taarifa ya mwanachama";
  const subtitle = !history
    ? ""
    : memberId === null
      ? `Wanachama ${statements.length}, kila mmoja ukurasa wake`
      : (statements[0]?.member.name ?? "");
  const saveCsv = () => downloadCsv(statementFileName(statements, today), toCsv(statementCsvRows(statements)));

  return (
    <PaperView
      title={title}
      subtitle={subtitle}
      heading={heading}
      pagesLabel="Kurasa za taarifa"
      printable={statements.length > 0}
      onClose={onClose}
      actions={
        <>
          <label className="statement-cycle">
            <span>Mzunguko</span>
            <select
              className="input"
              value={cycle ?? EVERY_CYCLE}
              onChange={(event) => setCycle(event.target.value === EVERY_CYCLE ? null : event.target.value)}
            >
              {cycles.map((row) => (
                <option key={row.id} value={row.id}>
                  {row.name}
                </option>
              ))}
              <option value={EVERY_CYCLE}>{EVERY_CYCLE_TEXT}</option>
            </select>
          </label>
          <button type="button" className="button button-light" onClick={saveCsv} disabled={statements.length === 0}>
            <Download size={16} aria-hidden="true" />
            Pakua CSV
          </button>
        </>
      }
    >
      {!history ? (
        <p className="statement-loading" role="status">
          <Loader2 className="spin" size={20} aria-hidden="true" />
          Inapakia taarifa za mizunguko yote…
        </p>
      ) : statements.length === 0 ? (
        <EmptyState
          icon={UserRound}
          title={memberId === null ? "Bado hakuna mwanachama" : "Mwanachama hapatikani"}
          description={
            memberId === null
              ? "Taarifa zitapatikana baada ya kusajili wanachama wa kikundi."
              : "Mwanachama huyu hayupo tena kwenye daftari la kikundi."
          }
        />
      ) : (
        statements.map((statement) => <StatementDocument key={statement.member.id} statement={statement} heading={heading} />)
      )}
    </PaperView>
  );
}
