// The sidebar's page navigation, also the only list the command palette searches.
import {
  BookOpenText,
  CalendarDays,
  ChartPie,
  FileChartColumn,
  Gavel,
  HandCoins,
  HandHeart,
  Landmark,
  LayoutDashboard,
  PiggyBank,
  Users,
  type LucideIcon,
} from "lucide-react";
import type { PageKey } from "../foundation/pageProps";

/** Settings and "Vikundi vyote" are reached from the sidebar's foot and the group menu. */
export type NavigationKey = Exclude<PageKey, "mipangilio" | "vikundi">;

export interface NavigationItem {
  key: NavigationKey;
  label: string;
  icon: LucideIcon;
}

export interface NavigationGroup {
  label: string;
  items: NavigationItem[];
}

export const NAVIGATION: readonly NavigationGroup[] = [
  {
    label: "Kuu",
    items: [
      { key: "muhtasari", label: "Muhtasari", icon: LayoutDashboard },
      { key: "wanachama", label: "Wanachama", icon: Users },
      { key: "mikutano", label: "Mikutano", icon: CalendarDays },
    ],
  },
  {
    label: "Fedha za wanachama",
    items: [
      { key: "hisa", label: "Hisa na akiba", icon: PiggyBank },
      { key: "jamii", label: "Mfuko wa Jamii", icon: HandHeart },
      { key: "mikopo", label: "Mikopo", icon: Landmark },
      { key: "marejesho", label: "Marejesho", icon: HandCoins },
      { key: "faini", label: "Faini", icon: Gavel },
    ],
  },
  {
    label: "Fedha za kikundi",
    items: [
      { key: "fedha", label: "Kitabu cha fedha", icon: BookOpenText },
      { key: "mgao", label: "Mgao", icon: ChartPie },
      { key: "ripoti", label: "Ripoti", icon: FileChartColumn },
    ],
  },
];

const ALL_ITEMS = NAVIGATION.flatMap((group) => group.items);

/** Navigation items whose label contains the query, ignoring case; all of them for an empty query. */
export function filterNavigation(query: string): NavigationItem[] {
  const needle = query.toLowerCase();
  return ALL_ITEMS.filter((item) => item.label.toLowerCase().includes(needle));
}
