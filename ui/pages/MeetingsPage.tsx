import { ArrowLeftRight, CalendarDays, RefreshCcw, Users } from "lucide-react";
import { cycleStatusLabel, formatDate, formatMoney, statusLabel } from "../model/format";
import type { MeetingRow } from "../model/types";
import type { DataPageProps } from "../shell/pageProps";
import { MetricCard, MetricGrid, RecordListOrEmpty, StatusBadge, type RecordColumn, type RecordDetail } from "./blocks";
import { attendanceSummary } from "./pageFigures";
import "./pages.css";

function MeetingBadge({ status }: { status: string }) {
  return status === "posted" ? (
    <StatusBadge tone="success">Imewekwa</StatusBadge>
  ) : (
    <StatusBadge tone="warning">Rasimu</StatusBadge>
  );
}

const COLUMNS: RecordColumn<MeetingRow>[] = [
  { heading: "Kumbukumbu", cell: (meeting) => meeting.reference, strong: true },
  { heading: "Tarehe", cell: (meeting) => formatDate(meeting.date) },
  { heading: "Mahudhurio", cell: attendanceSummary },
  { heading: "Ilitarajiwa", cell: (meeting) => formatMoney(meeting.expectedTotal), numeric: true },
  { heading: "Imepokelewa", cell: (meeting) => formatMoney(meeting.receivedTotal), numeric: true, strong: true },
  { heading: "Hali", cell: (meeting) => <MeetingBadge status={meeting.status} /> },
];

function describeMeeting(meeting: MeetingRow): RecordDetail {
  return {
    title: meeting.reference,
    subtitle: "Taarifa za mkutano",
    fields: [
      { label: "Tarehe", value: formatDate(meeting.date) },
      { label: "Muda wa kuanza", value: meeting.startsAt },
      { label: "Mahali", value: meeting.location },
      { label: "Waliohudhuria", value: meeting.present },
      { label: "Waliochelewa", value: meeting.late },
      { label: "Wasiokuwepo", value: meeting.absent },
      { label: "Fedha zilizotarajiwa", value: formatMoney(meeting.expectedTotal) },
      { label: "Fedha zilizopokelewa", value: formatMoney(meeting.receivedTotal) },
      { label: "Hali", value: statusLabel(meeting.status) },
    ],
  };
}

/** "mikutano": the group's meetings with attendance and money collected. */
export function MeetingsPage({ data }: DataPageProps) {
  const { totals, counts, cycle } = data;
  return (
    <div className="page-stack">
      <MetricGrid>
        <MetricCard label="Mikutano yote" icon={CalendarDays} value={counts.meetings} detail="Kwenye kikundi hiki" />
        <MetricCard label="Wanachama hai" icon={Users} value={totals.activeMembers} detail="Kwa mahudhurio" />
        <MetricCard
          label="Mzunguko"
          icon={RefreshCcw}
          value={cycle ? cycleStatusLabel(cycle.status) : "Haujawekwa"}
          detail={cycle ? cycle.name : "Hakuna"}
        />
        <MetricCard label="Miamala" icon={ArrowLeftRight} value={counts.shares + counts.repayments} detail="Hisa na marejesho" />
      </MetricGrid>
      <RecordListOrEmpty
        title="Mikutano ya kikundi"
        subtitle="Mikutano ya hivi karibuni na hali yake"
        columns={COLUMNS}
        rows={data.meetings}
        rowKey={(meeting) => meeting.id}
        describe={describeMeeting}
        empty={{
          icon: CalendarDays,
          title: "Bado hakuna mkutano",
          description: "Bonyeza “Fungua mkutano” juu ya ukurasa kuweka tarehe, muda na mahali.",
        }}
      />
    </div>
  );
}
