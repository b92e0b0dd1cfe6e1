// The meeting dialog's two questions: continue a meeting kept on this computer, and the totals to
// confirm before anything is written.
import { FileClock, TriangleAlert } from "lucide-react";
import { formatCount, formatMoney } from "../model/format";
import type { MeetingDraft } from "./meetingDraft";
import { meetingTotals, type MeetingTotals } from "./meetingEntry";

function savedWhen(savedAt: string): string {
  const date = new Date(savedAt);
  if (Number.isNaN(date.getTime())) return "";
  return date.toLocaleString("sw-TZ", { dateStyle: "medium", timeStyle: "short" });
}

interface DraftOfferProps {
  draft: MeetingDraft;
  sharePrice: number;
  onResume(): void;
  onStartAfresh(): void;
}

export function DraftOffer({ draft, sharePrice, onResume, onStartAfresh }: DraftOfferProps) {
  const totals = meetingTotals(draft.lines, sharePrice);
  const when = savedWhen(draft.savedAt);
  return (
    <section className="meeting-draft-offer" aria-labelledby="meeting-draft-title">
      <FileClock aria-hidden="true" size={22} />
      <div>
        <h3 id="meeting-draft-title">Kuna mkutano ambao haukuwekwa</h3>
        <p>
          Uliuandika kwenye kompyuta hii{when ? ` (${when})` : ""}: wanachama {totals.members}, makusanyo{" "}
          {formatMoney(totals.collections)}. Endelea nao, au anza upya na uufute.
        </p>
        <div className="meeting-draft-actions">
          <button type="button" className="button button-dark" onClick={onResume} autoFocus>
            Endelea na mkutano huu
          </button>
          <button type="button" className="button button-light" onClick={onStartAfresh}>
            Anza upya
          </button>
        </div>
      </div>
    </section>
  );
}

interface MeetingConfirmationProps {
  totals: MeetingTotals;
  sharePrice: number;
  /** A correction names the meeting that is reversed with it. */
  replacedReference?: string;
  /** Asked when another meeting is already held on the same date. */
  warning?: string;
}

export function MeetingConfirmation({ totals, sharePrice, replacedReference, warning }: MeetingConfirmationProps) {
  const figures: [string, string][] = [
    ["Waliofika", formatCount(totals.present)],
    ["Waliochelewa", formatCount(totals.late)],
    ["Hawakuwepo", formatCount(totals.absent)],
    ["Ruhusa", formatCount(totals.excused)],
    ["Hisa", `${formatCount(totals.shares)} · ${formatMoney(totals.shares * sharePrice)}`],
    ["Akiba", formatMoney(totals.savings)],
    ["Jamii", formatMoney(totals.jamii)],
  ];
  return (
    <section className="meeting-confirmation" role="group" aria-labelledby="meeting-confirm-title">
      <div className="meeting-confirmation-head">
        <h3 id="meeting-confirm-title">Thibitisha kabla ya kuweka</h3>
        <p>
          {replacedReference
            ? `Mkutano ${replacedReference} utabatilishwa na huu utawekwa mahali pake. `
            : ""}
          Hakuna kitakachohifadhiwa mpaka uthibitishe.
        </p>
        {warning ? (
          <p className="meeting-confirmation-warning">
            <TriangleAlert aria-hidden="true" size={16} />
            {warning}
          </p>
        ) : null}
      </div>
      <dl className="meeting-confirmation-figures">
        {figures.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
        <div className="meeting-confirmation-total">
          <dt>Makusanyo</dt>
          <dd>{formatMoney(totals.collections)}</dd>
        </div>
      </dl>
    </section>
  );
}
