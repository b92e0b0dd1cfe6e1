// What stands in the way of the share-out, shown before the check is run.
import { Banknote, ChartPie, CircleCheck, HandCoins, Receipt, Scale, TriangleAlert, Users } from "lucide-react";
import { computeShareOut } from "../../model/shareOut";
import type { LedgerView } from "../../model/types";
import { recordingRefusal } from "../recordingCatalog";
import { shareOutChecklist, type ChecklistIcon } from "./shareOutChecklist";
import { ShareOutTotals } from "./ShareOutTotals";

const ICONS: Record<ChecklistIcon, typeof Users> = {
  members: Users,
  drafts: Receipt,
  warning: TriangleAlert,
  loans: HandCoins,
  fines: Scale,
  cash: Banknote,
};

/** Said in place of the checklist when the check cannot run; the save button is disabled then. */
function CheckRefused({ refusal }: { refusal: string }) {
  return (
    <div className="recording-warning" role="alert">
      <TriangleAlert aria-hidden="true" size={20} />
      <div>
        <h3>Hakikisho haliwezi kuendeshwa</h3>
        <p>{refusal}</p>
      </div>
    </div>
  );
}

export function ShareOutForm({ data }: { data: LedgerView }) {
  const refusal = recordingRefusal("shareout", data);
  if (refusal) return <CheckRefused refusal={refusal} />;
  // With no cycle the form shows the cycle block instead, so the figures are never read then.
  const figures = computeShareOut(data, data.cycle?.id ?? "");
  const items = shareOutChecklist(data.shareOutVerification, figures);
  return (
    <div className="shareout-check">
      <div className="shareout-summary">
        <ChartPie aria-hidden="true" size={22} />
        <div>
          <strong>{data.cycle?.name}</strong>
          <p>Hakikisho litahesabu mtaji, faida, mikopo inayodaiwa na faini za kila mwanachama.</p>
        </div>
      </div>
      {figures.lines.length > 0 ? <ShareOutTotals figures={figures} sharePrice={data.cycle?.sharePrice ?? 0} /> : null}
      <ul className="stack-list shareout-checklist">
        {items.map((item) => {
          const Icon = ICONS[item.icon];
          return (
            <li key={item.title} className={item.ready ? "checklist-item checklist-ready" : "checklist-item checklist-blocked"}>
              <Icon aria-hidden="true" size={18} />
              <div>
                <strong>{item.title}</strong>
                <small>{item.line}</small>
              </div>
              {item.ready ? <CircleCheck className="checklist-mark" aria-hidden="true" size={18} /> : null}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
