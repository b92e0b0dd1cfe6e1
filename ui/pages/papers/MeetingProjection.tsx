// "Onyesha kwa wanachama": the meeting's closing figures on the whole screen, large enough to read
// across the room while the chair reads the box out. Escape or "Funga" leaves it.
import { DialogFrame } from "../../foundation/DialogFrame";
import { formatMoney } from "../../model/format";
import { fundName } from "../../model/funds";
import { meetingSummary, type MoneyLine } from "../../model/meetingSummary";
import type { LedgerView, MeetingRow } from "../../model/types";
import { meetingTitle } from "./MeetingSummaryPaper";
import "./papers.css";

/** Named amounts: each its key, its name and the amount. */
function Figures({ className, figures }: { className: string; figures: readonly (readonly [key: string, name: string, amount: number])[] }) {
  return (
    <dl className={className}>
      {figures.map(([key, name, amount]) => (
        <div key={key}>
          <dt>{name}</dt>
          <dd>{formatMoney(amount)}</dd>
        </div>
      ))}
    </dl>
  );
}

function MoneyList({ title, lines, total, tone }: { title: string; lines: readonly MoneyLine[]; total: number; tone: "in" | "out" }) {
  const moved = lines.filter((line) => line.count > 0);
  return (
    <section className={`projection-money projection-${tone}`} aria-label={title}>
      <h3>
        <span>{title}</span>
        <strong>{formatMoney(total)}</strong>
      </h3>
      {moved.length === 0 ? (
        <p className="projection-none">Hakuna</p>
      ) : (
        <Figures className="projection-lines" figures={moved.map((line) => [line.kind, line.label, line.amount])} />
      )}
    </section>
  );
}

export function MeetingProjection({ data, meeting, onClose }: { data: LedgerView; meeting: MeetingRow; onClose: () => void }) {
  const summary = meetingSummary(data, meeting);
  const box = summary.boxAfter;
  return (
    <DialogFrame
      title="Fedha za kikundi baada ya mkutano"
      subtitle={`${data.organization.name} · ${meetingTitle(meeting)}`}
      className="projection-screen"
      overlayClassName="projection-overlay"
      onClose={onClose}
      footer={
        <footer className="projection-footer">
          <span>Bonyeza Esc kufunga</span>
          <button type="button" className="button button-light" onClick={onClose}>
            Funga
          </button>
        </footer>
      }
    >
      <div className="projection-body">
        <section className="projection-box" aria-label="Sanduku baada ya mkutano">
          <p className="projection-total">
            <span>Jumla sandukuni</span>
            <strong>{formatMoney(box.total)}</strong>
          </p>
          <Figures
            className="projection-funds"
            figures={[
              ["loan", fundName("loan"), box.loanFund],
              ["jamii", fundName("jamii"), box.jamiiFund],
            ]}
          />
          <Figures className="projection-accounts" figures={box.accounts.map((account) => [account.id, account.name, account.balance])} />
        </section>
        <div className="projection-moves">
          <MoneyList title="Vilivyoingia" lines={summary.cameIn} total={summary.totalIn} tone="in" />
          <MoneyList title="Vilivyotoka" lines={summary.wentOut} total={summary.totalOut} tone="out" />
        </div>
      </div>
    </DialogFrame>
  );
}
