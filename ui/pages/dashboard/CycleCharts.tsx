// The dashboard's pictures of one cycle: collections, loans, cash and attendance.
import { ChartColumn } from "lucide-react";
import { cycleSeries } from "../../model/chartSeries";
import { formatCount, formatDate, formatMoney } from "../../model/format";
import type { LedgerView } from "../../model/types";
import { EmptyState } from "../blocks";
import { DashboardSection } from "./DashboardSection";
import { SeriesChart } from "./SeriesChart";
import "./dashboard.css";

const COLOURS = {
  teal: "#0f766e",
  navy: "#082f68",
  success: "#16794a",
  warning: "#a15c00",
  muted: "#98a2b3",
};

const compact = new Intl.NumberFormat("en-US", { notation: "compact", maximumFractionDigits: 1 });
const axisMoney = (value: number) => compact.format(value);

/** "01 Feb" under a point; the tooltip gives the whole date. */
const dayLabel = (point: { date: string }) => formatDate(point.date).slice(0, 6);
const moneyByDay = { pointLabel: dayLabel, axisLabel: axisMoney };

function heading(date: string, detail = ""): string {
  return detail ? `${formatDate(date)} · ${detail}` : formatDate(date);
}

/** The charts of the cycle the view shows: an earlier cycle chosen on the dashboard shows its own. */
export function CycleCharts({ data }: { data: LedgerView }) {
  const series = cycleSeries(data);
  const nothing = Object.values(series).every((points) => points.length === 0);
  return (
    <DashboardSection
      id="cycle-charts-title"
      title="Mwenendo wa mzunguko"
      subtitle={`${data.cycle ? data.cycle.name : "Hakuna mzunguko"} · kiasi kwa shilingi (TZS)`}
    >
      {nothing ? (
        <EmptyState
          icon={ChartColumn}
          title="Bado hakuna takwimu za mzunguko huu"
          description="Michoro itaonekana baada ya kurekodi mikutano, hisa, akiba au mikopo ya mzunguko huu."
        />
      ) : (
        <div className="chart-grid">
          <SeriesChart
            title="Hisa na akiba kwa kila mkutano"
            emptyText="Hakuna hisa wala akiba iliyorekodiwa kwenye mzunguko huu."
            points={series.collections}
            {...moneyByDay}
            stacked
            bars={[
              { label: "Hisa", color: COLOURS.teal, value: (point) => point.shares },
              { label: "Akiba", color: COLOURS.navy, value: (point) => point.savings },
            ]}
            lines={[{ label: "Jumla hadi sasa", color: COLOURS.warning, value: (point) => point.runningTotal, rightAxis: true }]}
            describe={(point) => [
              heading(point.date, point.meetings),
              `Hisa: ${formatMoney(point.shares)}`,
              `Akiba: ${formatMoney(point.savings)}`,
              `Jumla hadi sasa: ${formatMoney(point.runningTotal)}`,
            ]}
          />
          <SeriesChart
            title="Mikopo: iliyotolewa, iliyorejeshwa na inayodaiwa"
            emptyText="Hakuna mkopo uliotolewa wala kurejeshwa kwenye mzunguko huu."
            points={series.loans}
            {...moneyByDay}
            bars={[
              { label: "Imetolewa", color: COLOURS.navy, value: (point) => point.given },
              { label: "Imerejeshwa", color: COLOURS.success, value: (point) => point.repaid },
            ]}
            lines={[{ label: "Inayodaiwa", color: COLOURS.warning, value: (point) => point.outstanding }]}
            describe={(point) => [
              heading(point.date),
              `Imetolewa: ${formatMoney(point.given)}`,
              `Imerejeshwa: ${formatMoney(point.repaid)}`,
              `Inayodaiwa: ${formatMoney(point.outstanding)}`,
            ]}
          />
          <SeriesChart
            title="Nafasi ya fedha"
            emptyText="Hakuna muamala wa fedha kwenye mzunguko huu."
            points={series.cash}
            {...moneyByDay}
            area
            lines={[{ label: "Fedha mkononi na benki", color: COLOURS.teal, value: (point) => point.balance }]}
            describe={(point) => [heading(point.date), `Nafasi ya fedha: ${formatMoney(point.balance)}`]}
          />
          <SeriesChart
            title="Mahudhurio kwa kila mkutano"
            emptyText="Hakuna mahudhurio yaliyorekodiwa kwenye mzunguko huu."
            points={series.attendance}
            pointLabel={dayLabel}
            axisLabel={formatCount}
            stacked
            bars={[
              { label: "Walihudhuria", color: COLOURS.success, value: (point) => point.present },
              { label: "Walichelewa", color: COLOURS.warning, value: (point) => point.late },
              { label: "Hawakufika", color: COLOURS.muted, value: (point) => point.absent },
            ]}
            describe={(point) => [
              heading(point.date, point.reference),
              `Walihudhuria: ${formatCount(point.present)}`,
              `Walichelewa: ${formatCount(point.late)}`,
              `Hawakufika: ${formatCount(point.absent)}`,
            ]}
          />
        </div>
      )}
    </DashboardSection>
  );
}
