// A list of switchable setting rows (loan bands, payout reasons, categories, fine types).
import { Loader2 } from "lucide-react";
import { useState } from "react";
import { StatusBadge } from "../pages/blocks";
import { runToggle, type ActionContext } from "./settingsActions";
import { togglePlan, type ToggleTable } from "./toggleRows";

export interface ToggleItem {
  id: string;
  title: string;
  detail: string;
  isActive: boolean;
}

interface ToggleListProps {
  items: readonly ToggleItem[];
  table: ToggleTable;
  organizationId: string;
  context: ActionContext;
  label: string;
}

export function ToggleList({ items, table, organizationId, context, label }: ToggleListProps) {
  return (
    <ul className="settings-list" aria-label={label}>
      {items.map((item) => (
        <ToggleRow key={item.id} item={item} table={table} organizationId={organizationId} context={context} />
      ))}
    </ul>
  );
}

interface ToggleRowProps {
  item: ToggleItem;
  table: ToggleTable;
  organizationId: string;
  context: ActionContext;
}

function ToggleRow({ item, table, organizationId, context }: ToggleRowProps) {
  const [pending, setPending] = useState(false);
  const buttonLabel = item.isActive ? "Simamisha" : "Washa";

  async function toggle() {
    setPending(true);
    await runToggle(context, togglePlan(organizationId, { table, id: item.id, isActive: item.isActive }));
    setPending(false);
  }

  return (
    <li className="settings-row">
      <div className="settings-row-text">
        <strong>{item.title}</strong>
        <span className="muted">{item.detail}</span>
      </div>
      <StatusBadge tone={item.isActive ? "success" : "neutral"}>{item.isActive ? "Inatumika" : "Imesimamishwa"}</StatusBadge>
      <button
        type="button"
        className="button button-light button-small settings-row-action"
        disabled={!context.canEdit || pending}
        aria-label={`${buttonLabel}: ${item.title}`}
        onClick={() => void toggle()}
      >
        {pending ? <Loader2 className="spin" size={14} aria-hidden="true" /> : null}
        {buttonLabel}
      </button>
    </li>
  );
}
