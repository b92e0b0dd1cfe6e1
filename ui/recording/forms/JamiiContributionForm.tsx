// A social-fund contribution outside a meeting.
import type { LedgerView } from "../../model/types";
import { AmountField, CashAccountSelect, EventDateField, MemberSelect } from "../fields/RecordingFields";

export function JamiiContributionForm({ data }: { data: LedgerView }) {
  const perMeeting = data.cycle?.jamiiContributionPerMeeting ?? 0;
  return (
    <div className="form-grid">
      <MemberSelect members={data.memberOptions} />
      <AmountField
        label="Kiasi (TZS)"
        name="amount"
        min={1}
        required
        placeholder="0"
        defaultValue={perMeeting > 0 ? perMeeting : undefined}
      />
      <EventDateField label="Tarehe" name="transaction_date" />
      <CashAccountSelect accounts={data.cashAccounts} />
    </div>
  );
}
