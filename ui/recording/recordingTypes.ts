import type { LedgerView } from "../model/types";
import type { Notify } from "../foundation/pageProps";
import type { CorrectedMeeting } from "../foundation/recordRequest";

export type { CorrectedMeeting };

// Every kind of recording the recording dialog can host.
export type RecordingType =
  | "member"
  | "import"
  | "meeting"
  | "shares"
  | "loan"
  | "repayment"
  | "fine"
  | "fine_payment"
  | "cash"
  | "jamii_contribution"
  | "jamii_payout"
  | "jamii_repayment"
  | "reconciliation"
  | "transfer"
  | "shareout";

export interface RecordingModalProps {
  type: RecordingType;
  data: LedgerView;
  onClose: () => void;
  notify: Notify;
  /** The meeting type corrects this posted meeting: its table starts from what it recorded. */
  corrected?: CorrectedMeeting;
}
