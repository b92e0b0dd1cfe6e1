// The "Kagua data" section: the host checks every stored row of the group against the stored-row
// rules; what breaks them is listed with a way to open each record where it can be reversed.
import { Loader2, ShieldCheck, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { errorMessage } from "../foundation/bridge";
import { hostCommands } from "../foundation/hostCommands";
import { useRecordRequests } from "../foundation/recordRequest";
import { formatDate } from "../model/format";
import { EmptyState } from "../pages/blocks";
import { DATA_CHECK_TEXTS, problemRows, type ProblemRow } from "./dataCheck";
import { SectionToolbar } from "./SectionToolbar";

type CheckState =
  | { kind: "idle" }
  | { kind: "running" }
  | { kind: "failed"; message: string }
  | { kind: "done"; checked: number; rows: ProblemRow[] };

export function DataCheckSection() {
  const [state, setState] = useState<CheckState>({ kind: "idle" });
  const run = () => {
    setState({ kind: "running" });
    hostCommands.checkData().then(
      (check) => setState({ kind: "done", checked: check.checked, rows: problemRows(check) }),
      (error) => setState({ kind: "failed", message: errorMessage(error) }),
    );
  };
  const running = state.kind === "running";
  return (
    <>
      <div className="settings-toolbar data-check-toolbar">
        <p className="muted">{DATA_CHECK_TEXTS.intro}</p>
        <button type="button" className="button button-dark" disabled={running} aria-busy={running || undefined} onClick={run}>
          {running ? <Loader2 className="spin" size={16} aria-hidden="true" /> : <ShieldCheck size={16} aria-hidden="true" />}
          {running ? DATA_CHECK_TEXTS.running : DATA_CHECK_TEXTS.run}
        </button>
      </div>
      {state.kind === "failed" ? (
        <p className="settings-note" role="alert">
          {DATA_CHECK_TEXTS.failed(state.message)}
        </p>
      ) : null}
      {state.kind === "done" ? <CheckResult checked={state.checked} rows={state.rows} /> : null}
    </>
  );
}

function CheckResult({ checked, rows }: { checked: number; rows: ProblemRow[] }) {
  const { open } = useRecordRequests();
  if (rows.length === 0) {
    return <EmptyState icon={ShieldCheck} title={DATA_CHECK_TEXTS.clean} description={DATA_CHECK_TEXTS.cleanDetail(checked)} />;
  }
  return (
    <>
      <div role="status">
        <SectionToolbar title={DATA_CHECK_TEXTS.found(rows.length, checked)} description={DATA_CHECK_TEXTS.foundDetail} />
      </div>
      <div className="settings-table-frame">
        <table className="table data-check-table">
          <thead>
            <tr>
              <th scope="col">Aina</th>
              <th scope="col">Kumbukumbu</th>
              <th scope="col">Tarehe</th>
              <th scope="col">Kanuni inayovunjwa</th>
              <th scope="col">
                <span className="visually-hidden">Kitendo</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.key}>
                <td>
                  <span className="data-check-kind">
                    <TriangleAlert size={14} aria-hidden="true" />
                    {row.kind}
                  </span>
                </td>
                <td>
                  <strong>{row.reference || row.id}</strong>
                </td>
                <td>{formatDate(row.date)}</td>
                <td>
                  {row.rules.map((rule) => (
                    <span key={rule} className="data-check-rule">
                      {rule}
                    </span>
                  ))}
                </td>
                <td>
                  {row.place ? (
                    <button
                      type="button"
                      className="button button-light button-small"
                      aria-label={`Fungua ${row.reference || row.id}`}
                      onClick={() => row.place && open(row.place)}
                    >
                      Fungua
                    </button>
                  ) : null}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </>
  );
}
