// The meeting entry mode: date, time, place and account, the running summary, and one table
// line per member for attendance, shares, savings, Jamii and notes.
import { memo, useCallback, type Dispatch, type KeyboardEvent, type SetStateAction } from "react";
import { AmountInput } from "../../foundation/AmountInput";
import { memberStatusMark } from "../../model/members";
import type { CycleInfo, LedgerView, MemberOption } from "../../model/types";
import { CountInput } from "../fields/CountInput";
import { CashAccountSelect, EventDateField, Field } from "../fields/RecordingFields";
import type { MeetingHeader } from "../meetingDraft";
import {
  ATTENDANCE_OPTIONS,
  jamiiLimit,
  MEETING_FINES_NOTE,
  MEETING_OUT_OF_RANGE_TEXT,
  meetingSummary,
  withAttendance,
  type AttendanceStatus,
  type MeetingEntryLine,
} from "../meetingEntry";
import type { CorrectedMeeting } from "../recordingTypes";
import { countedLine, lineRefusals } from "../meetingLimits";

interface MeetingFormProps {
  data: LedgerView;
  lines: MeetingEntryLine[];
  setLines: Dispatch<SetStateAction<MeetingEntryLine[]>>;
  /** What the meeting's own fields start with (today, or a kept draft, or the corrected meeting). */
  header: MeetingHeader;
  corrected?: CorrectedMeeting;
}

type LineChange = (index: number, change: (line: MeetingEntryLine) => MeetingEntryLine) => void;

/**
 * Enter moves to the same column of the next row (Shift+Enter to the row above), the way a paper
 * register is filled in; it never posts the meeting.
 */
function moveAlongColumn(event: KeyboardEvent<HTMLTableSectionElement>) {
  if (event.key !== "Enter" || event.ctrlKey || event.metaKey || event.altKey) return;
  const cell = (event.target as HTMLElement).closest("td");
  const row = cell?.parentElement;
  if (!cell || !(row instanceof HTMLTableRowElement)) return;
  event.preventDefault();
  const next = event.shiftKey ? row.previousElementSibling : row.nextElementSibling;
  if (!(next instanceof HTMLTableRowElement)) return;
  const control = next.cells[cell.cellIndex]?.querySelector<HTMLInputElement | HTMLSelectElement>("input, select");
  control?.focus();
  if (control instanceof HTMLInputElement) control.select();
}

/**
 * Enter in the meeting's own fields goes to the next one, and from the last into the first share
 * cell: date and time fields are several Tab stops each.
 */
function nextHeaderField(event: KeyboardEvent<HTMLDivElement>) {
  if (event.key !== "Enter" || event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
  const fields = Array.from(event.currentTarget.querySelectorAll<HTMLElement>("input:not([type=hidden]), select"));
  const position = fields.indexOf(event.target as HTMLElement);
  if (position < 0) return;
  event.preventDefault();
  const next = fields[position + 1] ?? event.currentTarget.closest(".meeting-entry")?.querySelector<HTMLInputElement>(".meeting-shares");
  next?.focus();
  if (next instanceof HTMLInputElement && next.type !== "date" && next.type !== "time") next.select();
}

export function MeetingForm({ data, lines, setLines, header, corrected }: MeetingFormProps) {
  const cycle = data.cycle;
  // An over-limit cell counts as nothing until it is fixed, so the total never shows money that will be refused.
  const summary = meetingSummary(cycle ? lines.map((line) => countedLine(line, cycle)) : lines, cycle?.sharePrice ?? 0);
  const membersById = new Map(data.memberOptions.map((member) => [member.id, member]));
  // Stable across renders so that unchanged table lines are not drawn again on every keystroke.
  const changeLine = useCallback<LineChange>(
    (index, change) => setLines((current) => current.map((line, position) => (position === index ? change(line) : line))),
    [setLines],
  );

  return (
    <div className="meeting-entry">
      <div className="meeting-fields" onKeyDown={nextHeaderField}>
        <EventDateField label="Tarehe ya mkutano" name="meeting_date" cycle={cycle} defaultValue={header.meeting_date} />
        <Field label="Muda wa kuanza">
          <input type="time" name="starts_at" defaultValue={header.starts_at} />
        </Field>
        <Field label="Mahali pa mkutano">
          <input type="text" name="location" placeholder="Mfano: Ofisi ya kikundi" autoComplete="off" defaultValue={header.location} />
        </Field>
        <CashAccountSelect accounts={data.cashAccounts} defaultValue={header.cash_account_id} />
        {corrected ? (
          <Field label="Sababu ya kurekebisha" wide required hint="Itahifadhiwa pamoja na mkutano uliobatilishwa.">
            <input type="text" name="correction_reason" autoComplete="off" defaultValue={header.correction_reason} />
          </Field>
        ) : null}
      </div>
      <div className="meeting-summary" aria-live="polite">
        <span>{summary.members}</span>
        <span>{summary.shares}</span>
        <strong>{summary.collections}</strong>
      </div>
      <div className="meeting-batch-table-wrap">
        <table className="table meeting-batch-table">
          <thead>
            <tr>
              <th>Mwanachama</th>
              <th>Mahudhurio</th>
              <th>Hisa</th>
              <th>Akiba</th>
              <th>Jamii</th>
              <th>Maelezo</th>
            </tr>
          </thead>
          <tbody onKeyDown={moveAlongColumn}>
            {cycle
              ? lines.map((line, index) => (
                  <MeetingLineRow
                    key={line.memberId}
                    index={index}
                    line={line}
                    member={membersById.get(line.memberId)}
                    cycle={cycle}
                    onChange={changeLine}
                  />
                ))
              : null}
          </tbody>
        </table>
      </div>
      <p className="meeting-note muted">
        <span>{MEETING_FINES_NOTE}</span>
        <span className="meeting-keys">Enter: safu inayofuata · Ctrl+Enter: hifadhi mkutano</span>
      </p>
    </div>
  );
}

/** The limit an over-limit cell breaks, under the cell, as soon as it is typed. */
function CellLimit({ id, text }: { id: string; text: string | undefined }) {
  return text ? (
    <small id={id} className="meeting-cell-limit">
      {text}
    </small>
  ) : null;
}

interface MeetingLineRowProps {
  index: number;
  line: MeetingEntryLine;
  member: MemberOption | undefined;
  cycle: CycleInfo;
  onChange: LineChange;
}

const MeetingLineRow = memo(function MeetingLineRow({ index, line, member, cycle, onChange }: MeetingLineRowProps) {
  const name = member?.name ?? "Mwanachama";
  const set = <K extends keyof MeetingEntryLine>(field: K, value: MeetingEntryLine[K]) =>
    onChange(index, (current) => ({ ...current, [field]: value }));
  const refusals = lineRefusals(line, name, cycle);
  const sharesNote = `meeting-limit-shares-${line.memberId}`;
  const jamiiNote = `meeting-limit-jamii-${line.memberId}`;
  return (
    <tr>
      <td className="meeting-member">
        <strong>{name}</strong>
        <small>{[member?.number, member && memberStatusMark(member)].filter(Boolean).join(" · ")}</small>
      </td>
      <td>
        <select
          aria-label={`Mahudhurio ya ${name}`}
          value={line.attendanceStatus}
          onChange={(event) => onChange(index, (current) => withAttendance(current, event.target.value as AttendanceStatus))}
        >
          {ATTENDANCE_OPTIONS.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      </td>
      <td>
        <CountInput
          className="meeting-shares"
          aria-label={`Hisa za ${name}`}
          min={0}
          max={cycle.maxSharesPerMeeting}
          message={MEETING_OUT_OF_RANGE_TEXT}
          value={line.shareCount}
          aria-invalid={refusals.shareCount ? true : undefined}
          aria-describedby={refusals.shareCount ? sharesNote : undefined}
          onChange={(event) => set("shareCount", event.target.value === "" ? 0 : Number(event.target.value))}
        />
        <CellLimit id={sharesNote} text={refusals.shareCount} />
      </td>
      <td>
        <AmountInput
          aria-label={`Akiba ya ${name}`}
          min={0}
          value={line.savingsAmount}
          onValueChange={(amount) => set("savingsAmount", amount)}
        />
      </td>
      <td>
        <AmountInput
          aria-label={`Jamii ya ${name}`}
          min={0}
          max={jamiiLimit(cycle)}
          value={line.jamiiAmount}
          aria-invalid={refusals.jamiiAmount ? true : undefined}
          aria-describedby={refusals.jamiiAmount ? jamiiNote : undefined}
          onValueChange={(amount) => set("jamiiAmount", amount)}
        />
        <CellLimit id={jamiiNote} text={refusals.jamiiAmount} />
      </td>
      <td>
        <input
          type="text"
          aria-label={`Maelezo ya ${name}`}
          value={line.notes}
          onChange={(event) => set("notes", event.target.value)}
        />
      </td>
    </tr>
  );
});
