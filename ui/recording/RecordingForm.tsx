// The body of the recording dialog: the form of the recording type.
import type { Dispatch, SetStateAction } from "react";
import type { MemberFileReading } from "../import/readMemberFile";
import type { LedgerView } from "../model/types";
import { CashForm } from "./forms/CashForm";
import { FineForm } from "./forms/FineForm";
import { FinePaymentForm } from "./forms/FinePaymentForm";
import { ImportForm } from "./forms/ImportForm";
import { JamiiContributionForm } from "./forms/JamiiContributionForm";
import { JamiiPayoutForm } from "./forms/JamiiPayoutForm";
import { JamiiRepaymentForm } from "./forms/JamiiRepaymentForm";
import { LoanForm } from "./forms/LoanForm";
import { MeetingForm } from "./forms/MeetingForm";
import { MemberForm } from "./forms/MemberForm";
import { ReconciliationForm } from "./forms/ReconciliationForm";
import { RepaymentForm } from "./forms/RepaymentForm";
import { ShareOutForm } from "./forms/ShareOutForm";
import { SharesForm } from "./forms/SharesForm";
import { TransferForm } from "./forms/TransferForm";
import type { MeetingHeader } from "./meetingDraft";
import type { MeetingEntryLine } from "./meetingEntry";
import type { CorrectedMeeting, RecordingType } from "./recordingTypes";

interface RecordingFormProps {
  type: RecordingType;
  data: LedgerView;
  meetingLines: MeetingEntryLine[];
  setMeetingLines: Dispatch<SetStateAction<MeetingEntryLine[]>>;
  meetingHeader: MeetingHeader;
  corrected?: CorrectedMeeting;
  importReading: MemberFileReading | null;
  importError: string;
  onImportReading: (reading: MemberFileReading | null) => void;
  onImportError: (error: string) => void;
  onChoiceChange: (chosen: boolean) => void;
}

export function RecordingForm(props: RecordingFormProps) {
  const { type, data, onChoiceChange } = props;
  switch (type) {
    case "member":
      return <MemberForm data={data} />;
    case "import":
      return (
        <ImportForm
          existing={data.members}
          reading={props.importReading}
          error={props.importError}
          onReading={props.onImportReading}
          onError={props.onImportError}
        />
      );
    case "meeting":
      return (
        <MeetingForm
          data={data}
          lines={props.meetingLines}
          setLines={props.setMeetingLines}
          header={props.meetingHeader}
          corrected={props.corrected}
        />
      );
    case "shares":
      return <SharesForm data={data} />;
    case "loan":
      return <LoanForm data={data} />;
    case "repayment":
      return <RepaymentForm data={data} onChoiceChange={onChoiceChange} />;
    case "fine":
      return <FineForm data={data} />;
    case "fine_payment":
      return <FinePaymentForm data={data} onChoiceChange={onChoiceChange} />;
    case "cash":
      return <CashForm data={data} />;
    case "jamii_contribution":
      return <JamiiContributionForm data={data} />;
    case "jamii_payout":
      return <JamiiPayoutForm data={data} />;
    case "jamii_repayment":
      return <JamiiRepaymentForm data={data} onChoiceChange={onChoiceChange} />;
    case "reconciliation":
      return <ReconciliationForm data={data} onChoiceChange={onChoiceChange} />;
    case "transfer":
      return <TransferForm data={data} />;
    case "shareout":
      return <ShareOutForm data={data} />;
  }
}
