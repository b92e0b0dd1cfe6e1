// A list of switchable setting rows (loan bands, payout reasons, categories, fine types, cash accounts).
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

/** The rows of a settings table switch with a plain update; rows with rules of their own bring their switch. */
type ToggleSwitch =
  | { table: ToggleTable; organizationId: string; onToggle?: never }
  | { onToggle: (item: ToggleItem) => Promise<unknown>; table?: never; organizationId?: never };

type ToggleListProps = ToggleSwitch & {
  items: readonly ToggleItem[];
  context: ActionContext;
  label: string;
};

export function ToggleList({ items, context, label, ...toggleSwitch }: ToggleListProps) {
  const switchOf = (item: ToggleItem) => () =>
    toggleSwitch.onToggle
      ? toggleSwitch.onToggle(item)
      : runToggle(context, togglePlan(toggleSwitch.organizationId, { table: toggleSwitch.table, id: item.id, isActive: item.isActive }));
  return (
    <ul className="settings-list" aria-label={label}>
      {items.map((item) => (
        <ToggleRow key={item.id} item={item} canEdit={context.canEdit} run={switchOf(item)} />
      ))}
    </ul>
  );
}

interface ToggleRowProps {
  item: ToggleItem;
  canEdit: boolean;
  run: () => Promise<unknown>;
}

function ToggleRow({ item, canEdit, run }: ToggleRowProps) {
  const [pending, setPending] = useState(false);
  const buttonLabel = item.isActive ? "Simamisha" : "Washa";

  async function toggle() {
    setPending(true);
    await run();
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
        disabled={!canEdit || pending}
        aria-label={`${buttonLabel}: ${item.title}`}
        onClick={() => void toggle()}
      >
        {pending ? <Loader2 className="spin" size={14} aria-hidden="true" /> : null}
        {buttonLabel}
      </button>
    </li>
  );
}
