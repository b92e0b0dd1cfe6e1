// The group's health figures for the cycle, each with a line saying what it measures.
import { CalendarCheck, HandCoins, PiggyBank, ShieldAlert, TrendingUp, UserMinus, type LucideIcon } from "lucide-react";
import { formatCount, formatMoney, todayIso } from "../../model/format";
import { groupHealth } from "../../model/groupHealth";
import type { LedgerView } from "../../model/types";
import { MetricCard } from "../blocks";
import { DashboardSection } from "./DashboardSection";
import "./dashboard.css";

const percent = new Intl.NumberFormat("en-US", { style: "percent", maximumFractionDigits: 1 });

/** "62.5%", or "—" while the figure has no base. */
function ratioText(ratio: number | null): string {
  return ratio === null ? "—" : percent.format(ratio);
}

export function HealthPanel({ data, cycleId }: { data: LedgerView; cycleId: string }) {
  const health = groupHealth(data, cycleId, todayIso());
  const figures: [string, LucideIcon, string, string][] = [
    ["Mahudhurio", CalendarCheck, ratioText(health.attendanceRate), "Waliofika (hata kwa kuchelewa) kati ya wote waliotarajiwa mikutanoni."],
    ["Faida juu ya akiba", TrendingUp, ratioText(health.returnOnSavings), "Ziada ya mzunguko hadi sasa ÷ hisa na akiba zilizokusanywa."],
    [
      "Mikopo iliyochelewa siku 30+",
      ShieldAlert,
      ratioText(health.portfolioAtRisk),
      "Salio la mikopo iliyochelewa zaidi ya siku 30 ÷ salio lote la mikopo. Ripoti ya utendaji huhesabu kila mkopo uliopita tarehe yake.",
    ],
    ["Matumizi ya mfuko wa mikopo", HandCoins, ratioText(health.loanFundUse), "Salio la mikopo inayodaiwa ÷ hisa na akiba zilizokusanywa."],
    ["Akiba kwa mwanachama", PiggyBank, formatMoney(health.averageSavings), "Hisa na akiba za mzunguko ÷ wanachama hai."],
    ["Walioondoka", UserMinus, formatCount(health.membersLeft), "Wanachama wenye hali “Amejitoa” kwenye daftari la wanachama."],
  ];
  return (
    <DashboardSection id="health-title" title="Afya ya kikundi" subtitle="Vipimo vya mzunguko huu hadi sasa">
      <div className="health-grid">
        {figures.map(([label, icon, value, detail]) => (
          <MetricCard key={label} label={label} icon={icon} value={value} detail={detail} />
        ))}
      </div>
    </DashboardSection>
  );
}
