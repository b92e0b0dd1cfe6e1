// Choosing a member list file and previewing what was read before it is saved: who will be
// added, who is skipped as already there, and which rows are left out and why.
import { FileSpreadsheet, LoaderCircle } from "lucide-react";
import { useEffect, useState, type ChangeEvent } from "react";
import type { UnreadableDate } from "../../import/memberSheet";
import { prepareWorkbookReading, readMemberFile, type MemberFileReading } from "../../import/readMemberFile";
import { formatCount, formatDate, todayIso } from "../../model/format";
import { sortImportedMembers, type ExistingMember } from "./importRows";
import "./importForm.css";

const ACCEPTED_FILES = ".xlsx,.csv,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,text/csv";
const PREVIEW_ROWS = 6;

/** "Wanachama 3 watarukwa kwa sababu tayari wapo kwenye kikundi." */
export function skippedPreviewText(skipped: number): string {
  return `Wanachama ${formatCount(skipped)} watarukwa kwa sababu tayari wapo kwenye kikundi au wamerudiwa kwenye faili.`;
}

export function pastLimitPreviewText(rows: number): string {
  return `Mistari ${formatCount(rows)} iliyo baada ya kikomo cha mistari 500 haitaingizwa.`;
}

export const UNREADABLE_DATES_HEADING =
  "Tarehe hizi za kujiunga hazikusomeka, kwa hiyo mistari hii haitaingizwa hadi irekebishwe (andika siku/mwezi/mwaka, mfano 15/01/2025):";

export function unreadableDateText({ row, name, text }: UnreadableDate): string {
  return `Mstari ${row}: ${name} — “${text}”`;
}

interface ImportFormProps {
  /** The group's members, to tell who is already there. */
  existing: readonly ExistingMember[];
  reading: MemberFileReading | null;
  error: string;
  onReading: (reading: MemberFileReading | null) => void;
  onError: (error: string) => void;
}

export function ImportForm({ existing, reading, error, onReading, onError }: ImportFormProps) {
  const [busy, setBusy] = useState(false);
  useEffect(prepareWorkbookReading, []);

  async function chooseFile(event: ChangeEvent<HTMLInputElement>) {
    const input = event.currentTarget;
    const file = input.files?.[0];
    onReading(null);
    onError("");
    if (!file) return;
    setBusy(true);
    const result = await readMemberFile(file, { nowMs: Date.now(), today: todayIso() });
    setBusy(false);
    // Choosing the same file again must read it again.
    input.value = "";
    if (result.ok) onReading(result);
    else onError(result.error);
  }

  const read = reading?.ok ? reading : null;
  return (
    <div className="import-form">
      <label className="upload-zone" aria-busy={busy}>
        <input type="file" className="visually-hidden" accept={ACCEPTED_FILES} disabled={busy} onChange={chooseFile} />
        {busy ? (
          <LoaderCircle className="spin" aria-hidden="true" size={28} />
        ) : (
          <FileSpreadsheet aria-hidden="true" size={28} />
        )}
        <strong>Chagua faili la Excel au CSV</strong>
        <span>Mfumo utatafuta karatasi na mstari wenye majina ya wanachama · hadi wanachama 500</span>
      </label>
      {error ? (
        <p className="form-error" role="alert">
          {error}
        </p>
      ) : null}
      {read ? <ImportPreview reading={read} existing={existing} /> : null}
    </div>
  );
}

interface ImportPreviewProps {
  reading: Extract<MemberFileReading, { ok: true }>;
  existing: readonly ExistingMember[];
}

function ImportPreview({ reading, existing }: ImportPreviewProps) {
  const { kept, skipped } = sortImportedMembers(reading.rows, existing);
  const rest = kept.length - PREVIEW_ROWS;
  return (
    <div className="import-preview panel">
      <div className="import-preview-head">
        <strong>{reading.fileName}</strong>
        <span className="muted">{`Wanachama ${kept.length} tayari kuingizwa · ${reading.sheetText}`}</span>
        {skipped > 0 ? <span className="muted">{skippedPreviewText(skipped)}</span> : null}
        {reading.rowsPastLimit > 0 ? <span className="muted">{pastLimitPreviewText(reading.rowsPastLimit)}</span> : null}
      </div>
      {reading.unreadableDates.length > 0 ? (
        <div className="import-problems" role="alert">
          <p>{UNREADABLE_DATES_HEADING}</p>
          <ul>
            {reading.unreadableDates.map((problem) => (
              <li key={problem.row}>{unreadableDateText(problem)}</li>
            ))}
          </ul>
        </div>
      ) : null}
      {kept.length > 0 ? (
        <table className="table import-preview-table">
          <thead>
            <tr>
              <th>Namba</th>
              <th>Jina</th>
              <th>Simu</th>
              <th>Tarehe ya kujiunga</th>
            </tr>
          </thead>
          <tbody>
            {kept.slice(0, PREVIEW_ROWS).map((row, index) => (
              <tr key={`${row.memberNo}-${index}`}>
                <td>{row.memberNo}</td>
                <td>
                  <strong>{row.name}</strong>
                </td>
                <td>{row.phone || "—"}</td>
                <td>{formatDate(row.joinedOn)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      ) : null}
      {rest > 0 ? <p className="import-preview-more muted">{`Na wanachama wengine ${rest}…`}</p> : null}
    </div>
  );
}
