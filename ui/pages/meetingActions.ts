// The buttons of a meeting's detail dialog: "Rekebisha mkutano" opens the meeting dialog filled
// with what the meeting recorded, "Batilisha mkutano" reverses it without a replacement.
import { runCorrection } from "./blocks/correctionActions";
import type { RecordAction } from "./blocks/recordTypes";
import type { LedgerView, MeetingRow } from "../model/types";
import type { Notify } from "../foundation/pageProps";
import { buildMeetingReversal, canChangeMeeting, meetingChangeBlock } from "../recording/meetingCorrection";

export function meetingActions(
  view: LedgerView,
  meeting: MeetingRow,
  notify: Notify,
  correct: (meeting: MeetingRow) => void,
): RecordAction[] {
  if (!canChangeMeeting(view, meeting)) return [];
  const blockedBy = meetingChangeBlock(view, meeting);
  const reverse: RecordAction = {
    label: "Batilisha mkutano",
    blockedBy,
    asks: {
      confirmLabel: "Batilisha mkutano",
      explanation:
        "Mkutano, mahudhurio, makusanyo na faini zake vitabaki kwenye orodha vikiwa “Imebatilishwa” na havitahesabiwa kwenye salio wala jumla yoyote.",
      danger: true,
    },
    run: ({ reason }) => runCorrection(buildMeetingReversal(view, meeting, reason), notify),
  };
  // A correction is posted in the current cycle, so only that cycle's meetings are corrected here.
  if (meeting.cycleId !== view.cycle?.id) return [reverse];
  const correction: RecordAction = {
    label: "Rekebisha mkutano",
    blockedBy,
    run: async () => {
      correct(meeting);
      return true;
    },
  };
  return [correction, reverse];
}
