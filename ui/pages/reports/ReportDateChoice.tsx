// The end date of the performance report: today, one of the last quarter ends, or any date typed.
import { DateInput } from "../../foundation/DateInput";
import { Field } from "../../foundation/Field";
import { formatDate } from "../../model/format";
import { quarterEndsBefore } from "./performanceFigures";

const QUARTERS_OFFERED = 4;
const OTHER_DATE = "";

export function ReportDateChoice({ today, reportDate, onChange }: { today: string; reportDate: string; onChange: (date: string) => void }) {
  const offered = [today, ...quarterEndsBefore(today, QUARTERS_OFFERED)];
  const chosen = offered.includes(reportDate) ? reportDate : OTHER_DATE;
  return (
    <div className="performance-dates">
      <Field label="Mwisho wa kipindi">
        <select value={chosen} onChange={(event) => event.target.value && onChange(event.target.value)}>
          {offered.map((date, index) => (
            <option key={date} value={date}>
              {index === 0 ? `Leo (${formatDate(date)})` : `Robo inayoishia ${formatDate(date)}`}
            </option>
          ))}
          <option value={OTHER_DATE}>Tarehe nyingine</option>
        </select>
      </Field>
      <Field label="Tarehe ya ripoti">
        <DateInput value={reportDate} onValueChange={(date) => date && onChange(date)} />
      </Field>
    </div>
  );
}
