// How the performance report reads on screen and in its files: a Swahili name and explanation of each
// column, the text of each value, the files' rows and the report dates offered.
import { formatCount, formatDate, formatMoney } from "../../model/format";
import { PERFORMANCE_COLUMNS, type PerformanceColumn, type PerformanceRow, type PerformanceValue } from "../../model/performanceReport";
import type { CsvCell } from "./csv";

type FigureKind = "text" | "date" | "count" | "money" | "ratio";

interface FigureText {
  label: string;
  explanation: string;
  kind: FigureKind;
}

export const NOT_FILLED_TEXT = "haijajazwa";

export const PERFORMANCE_FIGURES: Readonly<Record<PerformanceColumn, FigureText>> = {
  group_name: { label: "Jina la kikundi", explanation: "Kama lilivyo kwenye mipangilio.", kind: "text" },
  group_number: { label: "Namba ya usajili", explanation: "Namba ya usajili ya kikundi.", kind: "text" },
  trained_by: { label: "Kimefundishwa na", explanation: "Shirika lililofundisha kikundi.", kind: "text" },
  trainer: { label: "Mkufunzi", explanation: "Jina la mkufunzi wa kikundi.", kind: "text" },
  first_training_date: { label: "Mafunzo ya kwanza", explanation: "Tarehe kikundi kilipofundishwa mara ya kwanza.", kind: "date" },
  cycle_start_date: { label: "Mzunguko ulianza", explanation: "Tarehe ya kuanza kwa mzunguko wa tarehe ya ripoti.", kind: "date" },
  report_date: { label: "Tarehe ya ripoti", explanation: "Kumbukumbu za baada ya tarehe hii haziingii.", kind: "date" },
  members_at_cycle_start: { label: "Wanachama mwanzoni", explanation: "Waliokuwa wanachama siku mzunguko ulipoanza.", kind: "count" },
  members_now: { label: "Wanachama sasa", explanation: "Wanachama hai na waliosimamishwa siku ya ripoti.", kind: "count" },
  women_now: { label: "Wanawake", explanation: "Wanachama wa sasa wenye jinsia “Mwanamke”.", kind: "count" },
  men_now: { label: "Wanaume", explanation: "Wanachama wa sasa wenye jinsia “Mwanamume”.", kind: "count" },
  members_attending_last_meeting: { label: "Waliohudhuria mkutano wa mwisho", explanation: "Waliofika, hata kwa kuchelewa, mkutano wa mwisho wa mzunguko.", kind: "count" },
  dropouts_this_cycle: { label: "Walioondoka mzunguko huu", explanation: "Waliowekwa “Amejitoa” tangu mzunguko ulipoanza.", kind: "count" },
  savings_value_this_cycle: { label: "Hisa na akiba za mzunguko", explanation: "Hisa na akiba za mzunguko ambazo hazijabatilishwa.", kind: "money" },
  loans_outstanding_number: { label: "Mikopo inayodaiwa", explanation: "Idadi ya mikopo yenye salio.", kind: "count" },
  loans_outstanding_value: { label: "Salio la mikopo", explanation: "Mtaji na riba vinavyodaiwa, kama ukurasa wa mikopo unavyoonyesha.", kind: "money" },
  late_loans_unpaid_balance: { label: "Salio la mikopo iliyochelewa", explanation: "Salio la mikopo iliyopita tarehe yake ya mwisho.", kind: "money" },
  written_off_this_cycle: { label: "Mikopo iliyofutwa", explanation: "Kilichobaki kudaiwa kwenye mikopo ya mzunguko iliyofutwa.", kind: "money" },
  loan_fund_cash: { label: "Fedha za mfuko wa mikopo", explanation: "Fedha taslimu za mfuko wa mikopo sandukuni na akaunti.", kind: "money" },
  social_fund_cash: { label: "Fedha za Jamii", explanation: "Fedha za mfuko wa Jamii sandukuni na akaunti.", kind: "money" },
  property_at_cycle_start: { label: "Mali mwanzoni", explanation: "Thamani ya mali ya kikundi mzunguko ulipoanza.", kind: "money" },
  property_now: { label: "Mali sasa", explanation: "Thamani ya mali ya kikundi sasa.", kind: "money" },
  debts: { label: "Madeni ya nje", explanation: "Fedha ambazo kikundi kinadaiwa na watu wa nje.", kind: "money" },
  interest_rate: { label: "Kiwango cha riba", explanation: "Riba ya mikopo ya mzunguko ÷ 100.", kind: "ratio" },
  attendance_rate: { label: "Kiwango cha mahudhurio", explanation: "Waliofika (hata kwa kuchelewa) ÷ alama zote za mahudhurio za mzunguko.", kind: "ratio" },
  dropout_rate: { label: "Kiwango cha walioondoka", explanation: "Walioondoka mzunguko huu ÷ wanachama mwanzoni.", kind: "ratio" },
  portfolio_at_risk: { label: "Mikopo iliyo hatarini", explanation: "Salio la mikopo iliyopita tarehe yake ÷ salio lote la mikopo.", kind: "ratio" },
  loan_fund_utilisation: { label: "Matumizi ya mfuko wa mikopo", explanation: "Salio la mikopo ÷ (salio la mikopo + fedha za mfuko wa mikopo).", kind: "ratio" },
  return_on_savings: { label: "Faida juu ya akiba", explanation: "Faida ya mzunguko hadi sasa ÷ hisa na akiba za mzunguko.", kind: "ratio" },
  annualised_return_on_assets: { label: "Faida juu ya mali kwa mwaka", explanation: "Faida ÷ (fedha za mfuko + salio la mikopo + mali sasa) × 365 ÷ siku za mzunguko.", kind: "ratio" },
  average_savings_per_member: { label: "Akiba kwa mwanachama", explanation: "Hisa na akiba za mzunguko ÷ wanachama sasa.", kind: "money" },
};

const percent = new Intl.NumberFormat("en-US", { style: "percent", maximumFractionDigits: 2 });

/** A value as the screen shows it; a ratio as its decimal and its percentage ("0.5147 · 51.47%"). */
export function performanceValueText(column: PerformanceColumn, value: PerformanceValue): string {
  if (value === null) return NOT_FILLED_TEXT;
  if (typeof value === "string") return PERFORMANCE_FIGURES[column].kind === "date" ? formatDate(value) : value;
  switch (PERFORMANCE_FIGURES[column].kind) {
    case "money":
      return formatMoney(value);
    case "ratio":
      return `${value.toFixed(4)} · ${percent.format(value)}`;
    default:
      return formatCount(value);
  }
}

/** One line of cells per group, in column order; null is a figure not filled in. */
export function performanceCells(rows: readonly PerformanceRow[]): PerformanceValue[][] {
  return rows.map((row) => PERFORMANCE_COLUMNS.map((column) => row[column]));
}

/** The CSV file: the column names, then one row per group; an empty figure is an empty cell. */
export function performanceCsvRows(rows: readonly PerformanceRow[]): CsvCell[][] {
  return [[...PERFORMANCE_COLUMNS], ...performanceCells(rows).map((cells) => cells.map((cell) => cell ?? ""))];
}

export function performanceFileName(reportDate: string, extension: "csv" | "xlsx"): string {
  return `ripoti-ya-utendaji-${reportDate}.${extension}`;
}

/** The last `count` quarter ends (31 March, 30 June, 30 September, 31 December) before `today`, newest first. */
export function quarterEndsBefore(today: string, count: number): string[] {
  const ends: string[] = [];
  const [year, month] = today.split("-").map(Number);
  // The quarter today is in ends on the last day of month `quarterEnd`; the one before ends 3 months earlier.
  let quarterEnd = Math.ceil(month / 3) * 3 - 3;
  let endYear = year;
  while (ends.length < count) {
    if (quarterEnd <= 0) {
      quarterEnd += 12;
      endYear -= 1;
    }
    ends.push(new Date(Date.UTC(endYear, quarterEnd, 0)).toISOString().slice(0, 10));
    quarterEnd -= 3;
  }
  return ends;
}
