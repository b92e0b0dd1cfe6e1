// Adding one member by hand, or editing one: the edit starts from her stored details, sets her
// status in place of the joining date, and needs a number.
import type { MemberDetails } from "../../model/corrections";
import { MEMBER_SEXES, MEMBER_STATUSES } from "../../model/members";
import type { LedgerView } from "../../model/types";
import { EventDateField, Field, FormGrid, NotesField, TextField } from "../fields/RecordingFields";
import { PhoneInput } from "../../foundation/PhoneInput";
import { useValidityRule } from "../../foundation/useValidityRule";
import { memberNumberRefusal } from "./memberRows";

interface MemberFormProps {
  /** The group's members, against whose numbers the typed number is checked. */
  data?: Pick<LedgerView, "members">;
  /** The member being edited, and her id (her own number is not "in use"). */
  member?: MemberDetails;
  memberId?: string;
}

export function MemberForm({ data, member, memberId }: MemberFormProps) {
  const numberRule = useValidityRule<HTMLInputElement>((input) => (data ? memberNumberRefusal(data, input.value, memberId) : ""));
  return (
    <FormGrid>
      <Field label="Jina kamili" wide>
        {/* A name of blanks only would be stored empty: ask for at least one visible character. */}
        <input type="text" name="full_name" required pattern=".*\S.*" autoComplete="off" defaultValue={member?.name} />
      </Field>
      <Field label="Namba ya mwanachama">
        <input
          ref={numberRule.ref}
          type="text"
          name="member_no"
          placeholder={member ? undefined : "Itatengenezwa yenyewe"}
          autoComplete="off"
          required={member !== undefined}
          defaultValue={member?.number}
          onInput={numberRule.check}
        />
      </Field>
      <Field label="Namba ya simu">
        <PhoneInput name="phone" placeholder="+255 7XX XXX XXX" autoComplete="off" defaultValue={member?.phone} />
      </Field>
      {member ? (
        <Field label="Hali">
          <select name="status" defaultValue={member.status}>
            {MEMBER_STATUSES.map((status) => (
              <option key={status.value} value={status.value}>
                {status.label}
              </option>
            ))}
          </select>
        </Field>
      ) : (
        <EventDateField label="Tarehe ya kujiunga" name="joined_on" />
      )}
      <Field label="Jinsia">
        <select name="sex" defaultValue={member?.sex ?? ""}>
          <option value="">Haijajazwa</option>
          {MEMBER_SEXES.map((sex) => (
            <option key={sex.value} value={sex.value}>
              {sex.label}
            </option>
          ))}
        </select>
      </Field>
      <TextField label="Anwani" name="address" defaultValue={member?.address} />
      <NotesField label="Maelezo" name="notes" defaultValue={member?.notes} />
    </FormGrid>
  );
}
