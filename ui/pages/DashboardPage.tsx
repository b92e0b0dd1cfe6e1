import {
  Banknote,
  CircleCheck,
  Clock,
  Coins,
  HandCoins,
  History,
  ShieldCheck,
  Users,
  type LucideIcon,
} from "lucide-react";
import type { ReactNode } from "react";
import {
  auditActionLabel,
  auditEntityLabel,
  formatDate,
  formatInstantDate,
  formatMoney,
  formatPercent,
  organizationStatusLabel,
} from "../model/format";
import type { LedgerView } from "../model/types";
import type { OverviewPageProps } from "../foundation/pageProps";
import { LabelledValues, MetricCard, MetricGrid, StatusBadge } from "./blocks";
import { CycleCharts } from "./dashboard/CycleCharts";
import { HealthPanel } from "./dashboard/HealthPanel";
import { FundsPanel } from "./FundsPanel";
import { groupTransactionCount } from "./pageFigures";
import "./pages.css";

const RECENT_ACTIVITY_SIZE = 4;
const NOT_SET = "Haijawekwa";

function SourceBar({ cycleName }: { cycleName: string }) {
  return (
    <div className="source-bar panel">
      <ShieldCheck size={18} className="source-bar-icon" aria-hidden="true" />
      <span>
        Data ya kikundi chako <strong>{cycleName}</strong>
      </span>
      <span className="source-bar-note">Imesasishwa sasa</span>
    </div>
  );
}

function GroupPanel({ data }: { data: LedgerView }) {
  const { organization, cycle } = data;
  const values: [string, string][] = [
    ["Simu ya kikundi", organization.phone || NOT_SET],
    ["Mzunguko", cycle ? cycle.name : NOT_SET],
    ["Bei ya hisa", cycle ? formatMoney(cycle.sharePrice) : NOT_SET],
    ["Riba ya kawaida", cycle ? formatPercent(cycle.interestRate) : NOT_SET],
    ["Tarehe ya kuanza", cycle ? formatDate(cycle.startsOn) : "—"],
    ["Tarehe ya mwisho", cycle ? formatDate(cycle.endsOn) : "—"],
  ];
  return (
    <section className="panel page-section">
      <header className="section-header">
        <div>
          <h2 className="section-title">{organization.name}</h2>
          <p className="section-subtitle">Taarifa hizi ndizo ulizoweka wakati wa kuanzisha kikundi.</p>
        </div>
        <StatusBadge tone={organization.status === "active" ? "success" : "warning"}>
          {organizationStatusLabel(organization.status)}
        </StatusBadge>
      </header>
      <LabelledValues values={values} />
    </section>
  );
}

interface ChecklistItemProps {
  done: boolean;
  name: string;
  detail: string;
  onOpen?: () => void;
}

function ChecklistItem({ done, name, detail, onOpen }: ChecklistItemProps) {
  const Icon: LucideIcon = done ? CircleCheck : Clock;
  const body: ReactNode = (
    <>
      <Icon size={18} className={done ? "check-icon-done" : "check-icon-pending"} aria-hidden="true" />
      <span className="check-text">
        <strong>{name}</strong>
        <small>{detail}</small>
      </span>
    </>
  );
  const className = `check-item${done ? "" : " check-item-pending"}`;
  if (onOpen) {
    return (
      <li>
        <button type="button" className={`${className} check-item-link`} onClick={onOpen}>
          {body}
        </button>
      </li>
    );
  }
  return (
    <li>
      <div className={className}>{body}</div>
    </li>
  );
}

function StartChecklist({ data, openMembers }: { data: LedgerView; openMembers: () => void }) {
  const members = data.totals.totalMembers;
  const transactions = groupTransactionCount(data.counts);
  return (
    <section className="panel page-section">
      <header className="section-header">
        <div>
          <h2 className="section-title">Hali ya kuanza</h2>
          <p className="section-subtitle">Hatua halisi za kikundi chako</p>
        </div>
      </header>
      <ul className="stack-list checklist">
        <ChecklistItem done name="Kikundi kimeundwa" detail={data.organization.name} />
        <ChecklistItem done name="Mzunguko umewekwa" detail={data.cycle ? data.cycle.name : "Hakuna mzunguko"} />
        <ChecklistItem
          done={members > 0}
          name="Wanachama"
          detail={members > 0 ? `${members} wamesajiliwa` : "Bado hakuna mwanachama"}
          onOpen={openMembers}
        />
        <ChecklistItem
          done={transactions > 0}
          name="Miamala ya kikundi"
          detail={transactions > 0 ? `${transactions} imehifadhiwa` : "Bado hakuna muamala"}
        />
      </ul>
    </section>
  );
}

function RecentActivity({ data, openHistory }: { data: LedgerView; openHistory: () => void }) {
  return (
    <section className="panel page-section">
      <header className="section-header">
        <div>
          <h2 className="section-title">Shughuli za hivi karibuni</h2>
          <p className="section-subtitle">Historia halisi ya akaunti hii</p>
        </div>
        <button type="button" className="button button-light button-small" onClick={openHistory}>
          Historia yote
        </button>
      </header>
      <ul className="stack-list activity-list">
        {data.auditEvents.slice(0, RECENT_ACTIVITY_SIZE).map((event) => (
          <li key={event.id} className="activity-item">
            <History size={17} className="activity-icon" aria-hidden="true" />
            <span className="activity-text">
              <strong>{auditActionLabel(event.action)}</strong>
              <small>{auditEntityLabel(event.entityType)}</small>
            </span>
            <span className="activity-date">{formatInstantDate(event.createdAt)}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

/** "muhtasari": where the group stands, with links to the pages behind each figure. */
export function DashboardPage({ data, changeView }: OverviewPageProps) {
  const { totals, counts } = data;
  // Without a cycle, the figures cover the rows stored without one.
  const currentCycle = data.cycle ? data.cycle.id : "";
  return (
    <div className="page-stack">
      <SourceBar cycleName={data.cycle ? data.cycle.name : "Hakuna mzunguko"} />
      <MetricGrid>
        <MetricCard
          label="Wanachama hai"
          icon={Users}
          value={totals.activeMembers}
          detail={`${totals.totalMembers} jumla`}
          onOpen={() => changeView("wanachama")}
        />
        <MetricCard
          label="Jumla ya hisa na akiba"
          icon={Coins}
          value={formatMoney(totals.shares)}
          detail={`${counts.shares} miamala iliyowekwa`}
          onOpen={() => changeView("hisa")}
        />
        <MetricCard
          label="Mikopo inayodaiwa"
          icon={HandCoins}
          value={formatMoney(totals.outstandingLoans)}
          detail={`${counts.loans} mikopo hai`}
          onOpen={() => changeView("mikopo")}
        />
        <MetricCard
          label="Nafasi ya fedha"
          icon={Banknote}
          value={formatMoney(totals.cashPosition)}
          detail={`${data.cashAccounts.length} akaunti za fedha`}
          onOpen={() => changeView("fedha")}
        />
      </MetricGrid>
      <FundsPanel data={data} />
      <HealthPanel data={data} cycleId={currentCycle} />
      <CycleCharts data={data} />
      <div className="page-columns">
        <GroupPanel data={data} />
        <StartChecklist data={data} openMembers={() => changeView("wanachama")} />
      </div>
      {data.auditEvents.length > 0 && <RecentActivity data={data} openHistory={() => changeView("mipangilio")} />}
    </div>
  );
}
