import { HandCoins, PiggyBank, Printer, UserRound, Users } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { formatMoney, personInitials } from "../model/format";
import { averageSavingsPerActiveMember } from "../model/members";
import type { LedgerView, MemberRow } from "../model/types";
import type { Notify, OpenStatement, OverviewPageProps } from "../shell/pageProps";
import {
  EmptyState,
  MetricCard,
  MetricGrid,
  RecordDetailDialog,
  RecordTable,
  SearchBox,
  StatusBadge,
  useOpenRecord,
  type RecordColumn,
  type RecordDetail,
} from "./blocks";
import { MemberEditDialog } from "./MemberEditDialog";
import { memberMatches } from "./pageFigures";
import "./pages.css";

function MemberStatusBadge({ status }: { status: string }) {
  return <StatusBadge tone={status === "Hai" ? "success" : "neutral"}>{status}</StatusBadge>;
}

const COLUMNS: RecordColumn<MemberRow>[] = [
  {
    heading: "Mwanachama",
    cell: (member) => (
      <span className="person-cell">
        <span className="glyph-tile avatar" aria-hidden="true">
          {personInitials(member.name)}
        </span>
        <span className="person-text">
          <strong>{member.name}</strong>
          <small>{member.number}</small>
        </span>
      </span>
    ),
  },
  { heading: "Simu", cell: (member) => member.phone },
  { heading: "Tarehe ya kujiunga", cell: (member) => member.joined },
  { heading: "Hisa na akiba", cell: (member) => member.shares, numeric: true },
  { heading: "Salio la mkopo", cell: (member) => member.loan, numeric: true },
  { heading: "Hali", cell: (member) => <MemberStatusBadge status={member.status} /> },
];

function describeMember(member: MemberRow, showStatement: (memberId: string) => void, edit: (memberId: string) => void): RecordDetail {
  return {
    title: member.name,
    subtitle: `Mwanachama ${member.number}`,
    fields: [
      { label: "Namba ya mwanachama", value: member.number },
      { label: "Namba ya simu", value: member.phone },
      { label: "Tarehe ya kujiunga", value: member.joined },
      { label: "Anwani", value: member.address },
      { label: "Hisa na akiba", value: member.shares },
      { label: "Salio la mkopo", value: member.loan },
      { label: "Hali", value: <MemberStatusBadge status={member.status} /> },
      { label: "Maelezo", value: member.notes },
    ],
    actions: [
      {
        label: "Hariri mwanachama",
        run: async () => {
          edit(member.id);
          return true;
        },
      },
      {
        label: "Taarifa ya mwanachama",
        run: async () => {
          showStatement(member.id);
          return true;
        },
      },
    ],
  };
}

interface MemberListProps {
  data: LedgerView;
  notify: Notify;
  members: MemberRow[];
  query: string;
  setQuery: (query: string) => void;
  openStatement: OpenStatement;
}

function MemberList({ data, notify, members, query, setQuery, openStatement }: MemberListProps) {
  const shown = useMemo(() => members.filter((member) => memberMatches(member, query)), [members, query]);
  const { openRow, open, close } = useOpenRecord(members, (member) => member.id);
  // The statement opens once the member's dialog has closed and handed focus back, so that closing
  // the statement returns focus to the member's row.
  const [statementFor, setStatementFor] = useState<string | null>(null);
  // Likewise the edit form, which hands focus back to the row when it closes.
  const [editing, setEditing] = useState<string | null>(null);
  useEffect(() => {
    if (statementFor === null || openRow) return;
    setStatementFor(null);
    openStatement(statementFor);
  }, [statementFor, openRow, openStatement]);
  return (
    <section className="panel member-list">
      <div className="list-toolbar">
        <SearchBox label="Tafuta mwanachama" placeholder="Tafuta jina, namba au simu…" value={query} onChange={setQuery} />
        <button type="button" className="button button-light" onClick={() => openStatement(null)}>
          <Printer size={16} aria-hidden="true" />
          Chapisha taarifa za wanachama wote
        </button>
      </div>
      <RecordTable
        columns={COLUMNS}
        rows={shown}
        rowKey={(member) => member.id}
        onOpen={open}
        label="Wanachama"
        filterKey={query}
        revealKey={openRow?.id ?? null}
      />
      <p className="table-footer">
        Inaonyesha {shown.length} kati ya wanachama {members.length}
      </p>
      {openRow && <RecordDetailDialog {...describeMember(openRow, setStatementFor, setEditing)} onClose={close} />}
      {editing && !openRow && <MemberEditDialog data={data} memberId={editing} notify={notify} onClose={() => setEditing(null)} />}
    </section>
  );
}

/** "wanachama": the member register with shares and loan balances. */
export function MembersPage({ data, members, query, setQuery, openStatement, notify }: OverviewPageProps) {
  const { totals, counts } = data;
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Wanachama wote" icon={Users} value={totals.totalMembers} detail={`${totals.activeMembers} wako hai`} />
        <MetricCard label="Wastani wa akiba" icon={PiggyBank} value={formatMoney(averageSavingsPerActiveMember(data.members))} detail="Kwa mwanachama hai" />
        <MetricCard
          label="Mikopo inayodaiwa"
          icon={HandCoins}
          value={formatMoney(totals.outstandingLoans)}
          detail={`${counts.loans} mikopo hai`}
        />
      </MetricGrid>
      {members.length > 0 ? (
        <MemberList data={data} notify={notify} members={members} query={query} setQuery={setQuery} openStatement={openStatement} />
      ) : (
        <EmptyState
          icon={UserRound}
          title="Bado hakuna mwanachama"
          description="Orodha hii ni tupu kwa sababu hakuna mwanachama aliyesajiliwa kwenye kikundi chako bado."
        />
      )}
    </div>
  );
}
