// Choosing a member list file and previewing what was read before it is saved.
import { FileSpreadsheet, LoaderCircle } from "lucide-react";
import { useState, type ChangeEvent } from "react";
import { readMemberFile, type MemberFileReading } from "../../import/readMemberFile";
import { todayIso } from "../../model/format";

const ACCEPTED_FILES = ".xlsx,.csv,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,text/csv";
const PREVIEW_ROWS = 6;

interface ImportFormProps {
  reading: MemberFileReading | null;
  error: string;
  onReading: (reading: MemberFileReading | null) => void;
  onError: (error: string) => void;
}

export function ImportForm({ reading, error, onReading, onError }: ImportFormProps) {
  const [busy, setBusy] = useState(false);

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
      {read ? <ImportPreview reading={read} /> : null}
    </div>
  );
}

function ImportPreview({ reading }: { reading: Extract<MemberFileReading, { ok: true }> }) {
  const rest = reading.rows.length - PREVIEW_ROWS;
  return (
    <div className="import-preview panel">
      <div className="import-preview-head">
        <strong>{reading.fileName}</strong>
        <span className="muted">{`Wanachama ${reading.rows.length} tayari kuingizwa · ${reading.sheetText}`}</span>
      </div>
      <table className="table import-preview-table">
        <thead>
          <tr>
            <th>Namba</th>
            <th>Jina</th>
            <th>Simu</th>
          </tr>
        </thead>
        <tbody>
          {reading.rows.slice(0, PREVIEW_ROWS).map((row, index) => (
            <tr key={`${row.memberNo}-${index}`}>
              <td>{row.memberNo}</td>
              <td>
                <strong>{row.name}</strong>
              </td>
              <td>{row.phone || "—"}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {rest > 0 ? <p className="import-preview-more muted">{`Na wanachama wengine ${rest}…`}</p> : null}
    </div>
  );
}
