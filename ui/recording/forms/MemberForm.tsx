// Adding one member by hand.
import { EventDateField, Field, NotesField, TextField } from "../fields/RecordingFields";

export function MemberForm() {
  return (
    <div className="form-grid">
      <Field label="Jina kamili" wide>
        {/* A name of blanks only would be stored empty: ask for at least one visible character. */}
        <input type="text" name="full_name" required pattern=".*\S.*" autoComplete="off" />
      </Field>
      <TextField label="Namba ya mwanachama" name="member_no" placeholder="Itatengenezwa yenyewe" />
      <TextField label="Namba ya simu" name="phone" placeholder="+255 7XX XXX XXX" />
      <EventDateField label="Tarehe ya kujiunga" name="joined_on" />
      <TextField label="Anwani" name="address" />
      <NotesField label="Maelezo" name="notes" />
    </div>
  );
}
