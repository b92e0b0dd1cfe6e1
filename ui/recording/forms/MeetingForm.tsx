// The meeting entry mode: date, time, place and account, the running summary, and one table
// line per member for attendance, shares, savings, Jamii and notes.
import { memo, useCallback, type Dispatch, type SetStateAction } from "react";
import { AmountInput } from "../../foundation/AmountInput";
import type { CycleInfo, LedgerView, MemberOption } from "../../model/types";
import { CountInput } from "../fields/CountInput";
import { CashAccountSelect, EventDateField, Field } from "../fields/RecordingFields";
import {
  ATTENDANCE_OPTIONS,
  jamiiLimit,
  MEETING_FINES_NOTE,
  MEETING_OUT_OF_RANGE_TEXT,
  meetingSummary,
  type AttendanceStatus,
  type MeetingEntryLine,
} from "../meetingEntry";

interface MeetingFormProps {
  data: LedgerView;
  lines: MeetingEntryLine[];
  setLines: Dispatch<SetStateAction<MeetingEntryLine[]>>;
}

type LineChange = <K extends keyof MeetingEntryLine>(index: number, field: K, value: MeetingEntryLine[K]) => void;

export function MeetingForm({ data, lines, setLines }: MeetingFormProps) {
  const cycle = data.cycle;
  const summary = meetingSummary(lines, cycle?.sharePrice ?? 0);
  const membersById = new Map(data.memberOptions.map((member) => [member.id, member]));
  // Stable across renders so that unchanged table lines are not drawn again on every keystroke.
  const changeLine = useCallback<LineChange>(
    (index, field, value) =>
      setLines((current) => current.map((line, position) => (position === index ? { ...line, [field]: value } : line))),
    [setLines],
  );

  return (
    <div className="meeting-entry">
      <div className="meeting-fields">
        <EventDateField label="Tarehe ya mkutano" name="meeting_date" />
        <Field label="Muda wa kuanza">
          <input type="time" name="starts_at" />
        </Field>
        <Field label="Mahali pa mkutano">
          <input type="text" name="location" placeholder="Mfano: Ofisi ya kikundi" autoComplete="off" />
        </Field>
        <CashAccountSelect accounts={data.cashAccounts} />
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
          <tbody>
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
      <p className="meeting-note muted">{MEETING_FINES_NOTE}</p>
    </div>
  );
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
  return (
    <tr>
      <td className="meeting-member">
        <strong>{name}</strong>
        <small>{member?.number}</small>
      </td>
      <td>
        <select
          aria-label={`Mahudhurio ya ${name}`}
          value={line.attendanceStatus}
          onChange={(event) => onChange(index, "attendanceStatus", event.target.value as AttendanceStatus)}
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
          onChange={(event) => onChange(index, "shareCount", event.target.value === "" ? 0 : Number(event.target.value))}
        />
      </td>
      <td>
        <AmountInput
          aria-label={`Akiba ya ${name}`}
          min={0}
          value={line.savingsAmount}
          onValueChange={(amount) => onChange(index, "savingsAmount", amount)}
        />
      </td>
      <td>
        <AmountInput
          aria-label={`Jamii ya ${name}`}
          min={0}
          max={jamiiLimit(cycle)}
          value={line.jamiiAmount}
          onValueChange={(amount) => onChange(index, "jamiiAmount", amount)}
        />
      </td>
      <td>
        <input
          type="text"
          aria-label={`Maelezo ya ${name}`}
          value={line.notes}
          onChange={(event) => onChange(index, "notes", event.target.value)}
        />
      </td>
    </tr>
  );
});
