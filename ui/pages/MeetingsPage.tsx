import { ArrowLeftRight, CalendarDays, RefreshCcw, Users } from "lucide-react";
import { useState } from "react";
import { cycleStatusLabel, formatCount, formatDate, formatMoney, statusLabel } from "../model/format";
import { meetingMemberLines, meetingsNewestFirst, type MeetingMemberLine } from "../model/meetings";
import type { LedgerView, MeetingRow } from "../model/types";
import { meetingActions } from "./meetingActions";
import { hasSummary } from "../model/meetingSummary";
import { MeetingProjection } from "./papers/MeetingProjection";
import { MeetingSummaryPaper } from "./papers/MeetingSummaryPaper";
import { ATTENDANCE_OPTIONS } from "../recording/meetingEntry";
import type { DataPageProps, Notify } from "../foundation/pageProps";
import { useRecordRequests } from "../foundation/recordRequest";
import {
  MetricCard,
  MetricGrid,
  RecordListOrEmpty,
  RecordStatusBadge,
  StatusBadge,
  type RecordAction,
  type RecordColumn,
  type RecordDetail,
} from "./blocks";
import { attendanceSummary } from "./pageFigures";
import "./pages.css";
import "./meetings.css";

function MeetingBadge({ status }: { status: string }) {
  if (status === "reversed") return <RecordStatusBadge status={status} />;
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

/** The stored attendance in words; any value the counts read as present reads "Amefika". */
function attendanceText(line: MeetingMemberLine): string {
  if (line.attendance === null) return "—";
  return ATTENDANCE_OPTIONS.find((option) => option.value === line.attendance)?.label ?? "Amefika";
}

/** Every member the meeting names with her attendance and the money she brought. */
function MeetingMembers({ lines }: { lines: MeetingMemberLine[] }) {
  if (lines.length === 0) return <>—</>;
  return (
    <table className="meeting-members">
      <thead>
        <tr>
          <th scope="col">Mwanachama</th>
          <th scope="col">Mahudhurio</th>
          <th scope="col">Hisa</th>
          <th scope="col">Akiba</th>
          <th scope="col">Jamii</th>
          <th scope="col">Jumla</th>
        </tr>
      </thead>
      <tbody>
        {lines.map((line) => (
          <tr key={line.memberId}>
            <th scope="row">
              {line.memberName}
              {line.notes ? <small>{line.notes}</small> : null}
            </th>
            <td>{attendanceText(line)}</td>
            <td>{line.shareCount > 0 ? `${formatCount(line.shareCount)} · ${formatMoney(line.shares)}` : "—"}</td>
            <td>{line.savings > 0 ? formatMoney(line.savings) : "—"}</td>
            <td>{line.jamii > 0 ? formatMoney(line.jamii) : "—"}</td>
            <td>
              <strong>{formatMoney(line.total)}</strong>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function describeMeeting(meeting: MeetingRow, data: LedgerView, actions: RecordAction[]): RecordDetail {
  return {
    title: meeting.reference,
    actions,
    subtitle: "Taarifa za mkutano",
    fields: [
      { label: "Tarehe", value: formatDate(meeting.date) },
      { label: "Muda wa kuanza", value: meeting.startsAt },
      { label: "Mahali", value: meeting.location },
      { label: "Waliohudhuria", value: meeting.present },
      { label: "Waliochelewa", value: meeting.late },
      { label: "Wasiokuwepo", value: meeting.absent },
      { label: "Ruhusa", value: meeting.excused },
      { label: "Fedha zilizotarajiwa", value: formatMoney(meeting.expectedTotal) },
      { label: "Fedha zilizopokelewa", value: formatMoney(meeting.receivedTotal) },
      { label: "Hali", value: statusLabel(meeting.status) },
      { label: "Wanachama", value: <MeetingMembers lines={meetingMemberLines(data, meeting)} /> },
    ],
  };
}

/** A paper of one meeting open over the page: its printed summary or its figures shown to the room. */
type OpenPaper = { kind: "summary" | "room"; meeting: MeetingRow } | null;

/**
 * The detail dialog's buttons that show the meeting's money. The paper opens over the dialog, which
 * stays open: closing the paper hands the keyboard back to the button that opened it.
 */
function paperActions(meeting: MeetingRow, show: (paper: OpenPaper) => void): RecordAction[] {
  if (!hasSummary(meeting)) return [];
  const opens = (kind: "summary" | "room"): RecordAction["run"] => async () => {
    show({ kind, meeting });
    return false;
  };
  return [
    { label: "Chapisha muhtasari wa mkutano", run: opens("summary"), writesNothing: true },
    { label: "Onyesha kwa wanachama", run: opens("room"), writesNothing: true },
  ];
}

/** "mikutano": the group's meetings with attendance and money collected. */
/** With `notify`, a leader can correct or reverse a meeting from its dialog. */
export function MeetingsPage({ data, notify }: DataPageProps & { notify?: Notify }) {
  const { totals, counts, cycle } = data;
  const { open } = useRecordRequests();
  const [paper, setPaper] = useState<OpenPaper>(null);
  const correct = (meeting: MeetingRow) => open({ correcting: meeting });
  const closePaper = () => setPaper(null);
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
        rows={meetingsNewestFirst(data.meetings)}
        rowKey={(meeting) => meeting.id}
        describe={(meeting) =>
          describeMeeting(meeting, data, [...paperActions(meeting, setPaper), ...(notify ? meetingActions(data, meeting, notify, correct) : [])])
        }
        empty={{
          icon: CalendarDays,
          title: "Bado hakuna mkutano",
          description: data.readOnly
            ? "Mzunguko huu haukuwa na mkutano uliorekodiwa."
            : "Bonyeza “Fungua mkutano” juu ya ukurasa kuweka tarehe, muda na mahali.",
        }}
      />
      {paper?.kind === "summary" ? <MeetingSummaryPaper data={data} meeting={paper.meeting} onClose={closePaper} /> : null}
      {paper?.kind === "room" ? <MeetingProjection data={data} meeting={paper.meeting} onClose={closePaper} /> : null}
    </div>
  );
}
