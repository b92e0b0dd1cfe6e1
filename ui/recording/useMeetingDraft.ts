// The meeting dialog's lines and fields with their draft on this computer: a draft found when the
// dialog opens is offered first; once answered, every change is kept until the meeting is posted
// or the changes are discarded.
import { useCallback, useMemo, useState, type Dispatch, type SetStateAction } from "react";
import { defaultAccountId } from "../model/cashAccounts";
import { todayIso } from "../model/format";
import type { LedgerView } from "../model/types";
import {
  browserStorage,
  discardDraft,
  draftKey,
  keepDraft,
  readDraft,
  restoredLines,
  type MeetingDraft,
  type MeetingHeader,
} from "./meetingDraft";
import { correctionLines, initialMeetingLines, type MeetingEntryLine } from "./meetingEntry";
import type { CorrectedMeeting } from "./recordingTypes";
import type { FormValues } from "./recordingPlan";

/** The fields a fresh meeting starts with; a correction starts from the meeting it corrects. */
function startingHeader(view: LedgerView, corrected: CorrectedMeeting | undefined): MeetingHeader {
  const account = defaultAccountId(view.cashAccounts);
  if (!corrected) return { meeting_date: todayIso(), starts_at: "", location: "", cash_account_id: account };
  return {
    meeting_date: corrected.date,
    starts_at: corrected.startsAt,
    location: corrected.location,
    cash_account_id: account,
    correction_reason: "",
  };
}

function headerOf(values: FormValues, corrected: boolean): MeetingHeader {
  const header: MeetingHeader = {
    meeting_date: values.meeting_date ?? "",
    starts_at: values.starts_at ?? "",
    location: values.location ?? "",
    cash_account_id: values.cash_account_id ?? "",
  };
  return corrected ? { ...header, correction_reason: values.correction_reason ?? "" } : header;
}

export interface MeetingDraftState {
  lines: MeetingEntryLine[];
  setLines: Dispatch<SetStateAction<MeetingEntryLine[]>>;
  header: MeetingHeader;
  /** A draft kept earlier, until the user continues it or starts afresh. */
  offered: MeetingDraft | null;
  resume(): void;
  startAfresh(): void;
  keep(values: FormValues, lines: readonly MeetingEntryLine[]): void;
  discard(): void;
}

export function useMeetingDraft(view: LedgerView, active: boolean, corrected?: CorrectedMeeting): MeetingDraftState {
  const storage = useMemo(() => (active ? browserStorage() : null), [active]);
  const key = draftKey(view.organization.id, view.cycle?.id ?? "", corrected?.id);
  // The table is made once, when the dialog opens.
  const [starting] = useState(() => (!active ? [] : corrected ? correctionLines(view, corrected) : initialMeetingLines(view)));
  const [lines, setLines] = useState<MeetingEntryLine[]>(starting);
  const [header, setHeader] = useState<MeetingHeader>(() => startingHeader(view, corrected));
  const [offered, setOffered] = useState<MeetingDraft | null>(() => readDraft(storage, key));

  const resume = useCallback(() => {
    if (!offered) return;
    setLines(restoredLines(offered, starting));
    setHeader({ ...startingHeader(view, corrected), ...offered.header });
    setOffered(null);
  }, [offered, starting, view, corrected]);
  const startAfresh = useCallback(() => {
    discardDraft(storage, key);
    setOffered(null);
  }, [storage, key]);
  const keep = useCallback(
    (values: FormValues, current: readonly MeetingEntryLine[]) =>
      keepDraft(storage, key, { savedAt: new Date().toISOString(), header: headerOf(values, Boolean(corrected)), lines: [...current] }),
    [storage, key, corrected],
  );
  const discard = useCallback(() => discardDraft(storage, key), [storage, key]);
  return { lines, setLines, header, offered, resume, startAfresh, keep, discard };
}
