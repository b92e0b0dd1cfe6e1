// A social-fund contribution outside a meeting.
import { entryMemberOptions } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { AmountField, CashAccountSelect, EventDateField, FormGrid, MemberSelect } from "../fields/RecordingFields";

export function JamiiContributionForm({ data }: { data: LedgerView }) {
  const perMeeting = data.cycle?.jamiiContributionPerMeeting ?? 0;
  return (
    <FormGrid>
      <MemberSelect members={entryMemberOptions(data)} />
      <AmountField
        label="Kiasi (TZS)"
        name="amount"
        min={1}
        required
        placeholder="0"
        defaultValue={perMeeting > 0 ? perMeeting : undefined}
      />
      <EventDateField label="Tarehe" name="transaction_date" cycle={data.cycle} />
      <CashAccountSelect accounts={data.cashAccounts} />
    </FormGrid>
  );
}
