// Title, subtitle and header actions of every page the shell shows.
import { ArrowLeftRight, Banknote, FileSpreadsheet, HandCoins, Scale, Undo2, type LucideIcon } from "lucide-react";
import type { RecordingType } from "../recording/recordingTypes";
import type { PageKey } from "../foundation/pageProps";

export interface PageAction {
  label: string;
  type: RecordingType;
  /** Secondary buttons carry their own icon; the primary one always shows a plus. */
  icon?: LucideIcon;
}

export interface PageInfo {
  title: string;
  subtitle: string;
  /** Light buttons, hidden from plain members. */
  secondary: PageAction[];
  /** The dark button with a plus icon, shown to every role. */
  primary?: PageAction;
}

export const PAGES: Readonly<Record<PageKey, PageInfo>> = {
  muhtasari: {
    title: "Muhtasari",
    subtitle: "Afya ya kikundi, fedha na kazi zinazohitaji hatua.",
    secondary: [],
  },
  wanachama: {
    title: "Wanachama",
    subtitle: "Sajili, tafuta na fuatilia nafasi ya kila mwanachama.",
    secondary: [{ label: "Pakia Excel", type: "import", icon: FileSpreadsheet }],
    primary: { label: "Ongeza mwanachama", type: "member" },
  },
  mikutano: {
    title: "Mikutano",
    subtitle: "Mahudhurio na makusanyo ya kila mkutano, yakiwekwa kwa pamoja.",
    secondary: [],
    primary: { label: "Fungua mkutano", type: "meeting" },
  },
  hisa: {
    title: "Hisa na akiba",
    subtitle: "Michango iliyowekwa kwenye leja na jumla za wanachama.",
    secondary: [],
    primary: { label: "Rekodi hisa", type: "shares" },
  },
  jamii: {
    title: "Mfuko wa Jamii",
    subtitle: "Michango, misaada na mikopo ya Jamii iliyotenganishwa na faida.",
    secondary: [
      { label: "Rekodi mchango", type: "jamii_contribution", icon: HandCoins },
      { label: "Rekodi marejesho", type: "jamii_repayment", icon: Undo2 },
    ],
    primary: { label: "Toa msaada", type: "jamii_payout" },
  },
  mikopo: {
    title: "Mikopo",
    subtitle: "Maombi, idhini, utoaji, ratiba na salio linalodaiwa.",
    secondary: [],
    primary: { label: "Ombi la mkopo", type: "loan" },
  },
  marejesho: {
    title: "Marejesho",
    subtitle: "Malipo ya mikopo na jinsi yalivyogawiwa.",
    secondary: [],
    primary: { label: "Rekodi marejesho", type: "repayment" },
  },
  faini: {
    title: "Faini",
    subtitle: "Tozo, misamaha, malipo na zilizochelewa.",
    secondary: [{ label: "Rekodi malipo", type: "fine_payment", icon: Banknote }],
    primary: { label: "Toza faini", type: "fine" },
  },
  fedha: {
    title: "Kitabu cha fedha",
    subtitle: "Mzunguko wa fedha, akaunti na upatanisho.",
    secondary: [
      { label: "Hakiki fedha", type: "reconciliation", icon: Scale },
      { label: "Hamisha fedha", type: "transfer", icon: ArrowLeftRight },
    ],
    primary: { label: "Rekodi muamala", type: "cash" },
  },
  mgao: {
    title: "Mgao wa mzunguko",
    subtitle: "Hakiki, hesabu, idhinisha na chapisha mgao.",
    secondary: [],
    primary: { label: "Endesha hakikisho", type: "shareout" },
  },
  ripoti: {
    title: "Ripoti",
    subtitle: "Taarifa za fedha, wanachama, mikopo na ukaguzi.",
    secondary: [],
  },
  mipangilio: {
    title: "Mipangilio",
    subtitle: "Sera za kikundi, viongozi, ruhusa na miunganisho.",
    secondary: [],
  },
  vikundi: {
    title: "Vikundi vyote",
    subtitle: "Kila kikundi kilichopo kwenye kompyuta hii, kwa takwimu kuu za ripoti ya utendaji.",
    secondary: [],
  },
};

/**
 * The header buttons of a page for the signed-in role: plain members get only the primary one. An
 * earlier cycle shown read-only takes no new entries, so it gets none.
 */
export function pageActions(
  key: PageKey,
  role: string | undefined,
  readOnly = false,
): { secondary: PageAction[]; primary?: PageAction } {
  if (readOnly) return { secondary: [], primary: undefined };
  const page = PAGES[key];
  return { secondary: role === "member" ? [] : page.secondary, primary: page.primary };
}

/** Every recording the role may start from a page header, with the title of the page it belongs to. */
export function recordingActions(role: string | undefined): (PageAction & { pageTitle: string })[] {
  return (Object.keys(PAGES) as PageKey[]).flatMap((key) => {
    const { secondary, primary } = pageActions(key, role);
    return [...(primary ? [primary] : []), ...secondary].map((action) => ({ ...action, pageTitle: PAGES[key].title }));
  });
}
