// What the backup actions show for each host answer: notices, the confirmation of a
// replacement, and the lines of the safety-copy list.
import type { BackupReply, RestoreOffer, RestoreReply, SafetyCopy, SafetyCopyList } from "../foundation/hostCommands";

export const BACKUP_TEXTS = {
  save: "Hifadhi nakala",
  restore: "Rejesha nakala",
  confirmTitle: "Rejesha nakala ya kikundi?",
  confirmSubtitle: "Data ya sasa ya kikundi itabadilishwa na data ya nakala hii.",
  confirmAction: "Ndiyo, rejesha",
  keptFirst: "Data ya sasa itahifadhiwa kwanza kama nakala rudufu.",
} as const;

/** The notice after a backup; a closed dialog says nothing. */
export function backupNotice(reply: BackupReply): string | null {
  return reply.status === "saved" ? `Nakala imehifadhiwa: ${reply.fileName}` : null;
}

export function backupFailure(message: string): string {
  return `Nakala haijahifadhiwa: ${message}`;
}

export function restoreFailure(message: string): string {
  return `Nakala haijarejeshwa: ${message}`;
}

/** What follows a restore call: nothing (a closed dialog), the question, or the notice of a restored group. */
export type RestoreStep =
  | { kind: "quiet" }
  | { kind: "confirm"; offer: RestoreOffer }
  | { kind: "restored"; notice: string };

export function restoreStep(reply: RestoreReply): RestoreStep {
  if (reply.status === "cancelled") return { kind: "quiet" };
  if (reply.status === "confirm") return { kind: "confirm", offer: reply };
  const kept = reply.safetyCopy ? " Data iliyobadilishwa imehifadhiwa kama nakala rudufu." : "";
  return { kind: "restored", notice: `Nakala ya ${reply.groupName} imerejeshwa.${kept}` };
}

/** The fields of the confirmation dialog. */
export function offerFields(offer: RestoreOffer): { label: string; value: string }[] {
  return [
    { label: "Kikundi", value: offer.groupName },
    { label: "Faili la nakala", value: offer.fileName },
    { label: "Data ya sasa", value: BACKUP_TEXTS.keptFirst },
  ];
}

const KIND_LABELS: Record<SafetyCopy["kind"], string> = {
  daily: "Ya kila siku",
  weekly: "Ya kila wiki",
  restore: "Kabla ya kurejesha",
};

export function copyKindLabel(kind: SafetyCopy["kind"]): string {
  return KIND_LABELS[kind] ?? kind;
}

/** A file size for people: whole kilobytes below a megabyte, one decimal above. */
export function formatCopySize(bytes: number): string {
  const kilobytes = bytes / 1024;
  if (kilobytes < 1024) return `${Math.max(1, Math.round(kilobytes))} KB`;
  return `${(kilobytes / 1024).toFixed(1)} MB`;
}

/** The list as the section shows it; a reply without its lists reads as empty ones. */
export function safetyCopyList(reply: unknown): SafetyCopyList {
  const { copies, notes } = (reply ?? {}) as Partial<SafetyCopyList>;
  return { copies: Array.isArray(copies) ? copies : [], notes: Array.isArray(notes) ? notes : [] };
}
