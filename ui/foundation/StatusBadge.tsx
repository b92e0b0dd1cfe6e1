import { statusLabel, statusTone } from "../model/format";
import type { StatusTone } from "../model/types";

export type BadgeTone = StatusTone;

interface StatusBadgeProps {
  tone: BadgeTone;
  children: string;
}

/** A pill with a coloured dot and a short text. */
export function StatusBadge({ tone, children }: StatusBadgeProps) {
  return <span className={`badge badge-${tone}`}>{children}</span>;
}

/** The badge of a stored record status, labelled and toned by the shared status table. */
export function RecordStatusBadge({ status }: { status: string }) {
  return <StatusBadge tone={statusTone(status)}>{statusLabel(status)}</StatusBadge>;
}
