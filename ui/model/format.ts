// Display formats and Swahili label tables shared by every screen.
import type { StatusTone } from "./types";

const wholeNumber = new Intl.NumberFormat("en-US", { maximumFractionDigits: 0 });
const upToThreeDecimals = new Intl.NumberFormat("en-US", { maximumFractionDigits: 3 });
const twoDecimals = new Intl.NumberFormat("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

// Our own month table: the web view and the browser ship different locale data, and the
// books must read the same in both.
const SWAHILI_MONTHS = ["Jan", "Feb", "Mac", "Apr", "Mei", "Jun", "Jul", "Ago", "Sep", "Okt", "Nov", "Des"];
const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const EM_DASH = "—";

/** Grouped without a minus sign on zero: "-0" is never a useful figure. */
function grouped(format: Intl.NumberFormat, amount: number): string {
  return format.format(amount === 0 ? 0 : amount);
}

/** "TZS 1,500": whole shillings, halves rounded toward positive infinity (−1234.5 → "TZS -1,234"). */
export function formatMoney(amount: number): string {
  return `TZS ${grouped(wholeNumber, Math.round(amount))}`;
}

/**
 * "TZS 213.64": a value per share, which the lines' whole shillings share by largest remainder, so
 * a rounded figure would not be the one they were worked at.
 */
export function formatPerShare(amount: number): string {
  return `TZS ${grouped(twoDecimals, amount)}`;
}

/** Exact amount with up to three decimals for a positive amount, "—" otherwise. */
export function formatMoneyOrDash(amount: number): string {
  return amount > 0 ? `TZS ${grouped(upToThreeDecimals, amount)}` : EM_DASH;
}

/** Share counts and other counts: grouped, no decimals. */
export function formatCount(value: number): string {
  return grouped(wholeNumber, value);
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function swahiliDate(year: number, month: number, day: number): string {
  return `${String(day).padStart(2, "0")} ${SWAHILI_MONTHS[month - 1]} ${String(year).padStart(4, "0")}`;
}

/** "02 Ago 2026" from the first ten characters of a date or timestamp; "—" when empty or not a real date. */
export function formatDate(value: string | null | undefined): string {
  const match = ISO_DATE.exec(typeof value === "string" ? value.slice(0, 10) : "");
  if (!match) return EM_DASH;
  const [year, month, day] = match.slice(1).map(Number);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return EM_DASH;
  return swahiliDate(year, month, day);
}

/** The local calendar date of an instant (audit timestamps), in the same form as `formatDate`. */
export function formatInstantDate(value: string | null | undefined): string {
  const instant = new Date(typeof value === "string" && value.trim() ? value : Number.NaN);
  if (Number.isNaN(instant.getTime())) return EM_DASH;
  return swahiliDate(instant.getFullYear(), instant.getMonth() + 1, instant.getDate());
}

/** Today's date in UTC as YYYY-MM-DD. */
export function todayIso(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}

/** "PREFIX-" + the last eight digits of the clock in milliseconds + two random digits (10–99). */
export function makeReference(prefix: string, nowMs: number = Date.now(), random: () => number = Math.random): string {
  const clockDigits = String(Math.trunc(nowMs) % 100_000_000).padStart(8, "0");
  const randomDigits = 10 + Math.floor(random() * 90);
  return `${prefix}-${clockDigits}${randomDigits}`;
}

/** Up to two upper-case initials of a name; "FE" (for FERNO) when the name gives none. */
export function personInitials(name: string | null | undefined): string {
  const words = (name ?? "").trim().split(/\s+/).filter(Boolean);
  const initials = words.map((word) => Array.from(word)[0]).join("");
  return Array.from(initials).slice(0, 2).join("").toUpperCase() || "FE";
}

/** Interest rates and other percentages: the stored number as is, followed by "%". */
export function formatPercent(rate: number): string {
  return `${rate}%`;
}

const STATUS_LABELS: Readonly<Record<string, readonly [string, StatusTone]>> = {
  active: ["Hai", "success"],
  approved: ["Imeidhinishwa", "success"],
  cancelled: ["Imefutwa", "neutral"],
  draft: ["Rasimu", "warning"],
  due_soon: ["Inakaribia", "warning"],
  overdue: ["Imechelewa", "warning"],
  paid: ["Imelipwa", "success"],
  partial: ["Imelipwa sehemu", "warning"],
  pending: ["Inasubiri", "warning"],
  posted: ["Imewekwa", "success"],
  rejected: ["Imekataliwa", "neutral"],
  restructured: ["Imepangwa upya", "neutral"],
  reversed: ["Imebatilishwa", "neutral"],
  unpaid: ["Haijalipwa", "warning"],
  waived: ["Imesamehewa", "neutral"],
  written_off: ["Imefutwa kwenye vitabu", "neutral"],
  repaid: ["Imerejeshwa", "neutral"],
};

const CYCLE_STATUS_LABELS: Readonly<Record<string, string>> = {
  draft: "Rasimu",
  active: "Inaendelea",
  closing: "Inafungwa",
  closed: "Imefungwa",
};

const ORGANIZATION_STATUS_LABELS: Readonly<Record<string, string>> = {
  active: "Hai",
  suspended: "Imesimamishwa",
  closed: "Imefungwa",
};

// Roles as the sidebar and the profile panel name the signed-in user.
const ROLE_LABELS: Readonly<Record<string, string>> = {
  admin: "Msimamizi wa kikundi",
  chairperson: "Mwenyekiti",
  secretary: "Katibu",
  treasurer: "Mweka hazina",
  loan_committee: "Kamati ya mikopo",
  member: "Mwanachama",
  auditor: "Mkaguzi",
  welfare_committee: "Kamati ya maafa",
  social_committee: "Kamati ya starehe",
  platform_admin: "Msimamizi",
  platform_support: "Msaada wa mfumo",
};

// Roles as the settings page lists the group's leaders and permissions.
const SETTINGS_ROLE_LABELS: Readonly<Record<string, string>> = {
  chairperson: "Mwenyekiti",
  secretary: "Katibu",
  treasurer: "Mweka hazina",
  loan_committee: "Kamati ya mikopo",
  member: "Mwanachama",
  auditor: "Mkaguzi",
  platform_admin: "Msimamizi",
  platform_support: "Msaada wa mfumo",
};

const AUDIT_ACTION_LABELS: Readonly<Record<string, string>> = {
  "organization.created": "Kikundi kimeundwa",
  "organization.updated": "Taarifa za kikundi zimebadilishwa",
  "cycle.updated": "Mipangilio ya mzunguko imebadilishwa",
  "member.created": "Mwanachama ameongezwa",
  "import.created": "Wanachama wameingizwa kutoka Excel",
  "meeting.created": "Mkutano umehifadhiwa",
  "meeting.batch_posted": "Mkutano na makusanyo yake yamewekwa",
  "shares.created": "Hisa au akiba imerekodiwa",
  "loan.created": "Ombi la mkopo limewasilishwa",
  "loan.disbursed": "Mkopo umeidhinishwa na kutolewa",
  "repayment.created": "Marejesho yamerekodiwa",
  "fine.created": "Faini imetozwa",
  "fine_payment.created": "Malipo ya faini yamerekodiwa",
  "cash.created": "Muamala wa fedha umerekodiwa",
  "shareout.created": "Hakikisho la mgao limeanzishwa",
  "share_out.verified": "Hakikisho la mgao limeendeshwa",
  "fine_type.created": "Aina ya faini imeongezwa",
  "jamii_contribution.created": "Mchango wa Jamii umerekodiwa",
  "jamii_payout.created": "Msaada wa Jamii umetolewa",
  "jamii_repayment.created": "Marejesho ya Jamii yamerekodiwa",
  "reconciliation.created": "Fedha zimehesabiwa",
  "record.reversed": "Rekodi imebatilishwa",
  "member.updated": "Taarifa za mwanachama zimebadilishwa",
  "loan.rejected": "Ombi la mkopo limekataliwa",
  "fine.waived": "Faini imesamehewa",
  "share_out.approved": "Mgao umeidhinishwa",
  "share_out.paid": "Mgao umelipwa kwa wanachama",
  "cycle.closed": "Mzunguko umefungwa",
  "cycle.opened": "Mzunguko mpya umeanza",
  "cash_account.created": "Akaunti ya fedha imeongezwa",
  "cash_account.updated": "Hali ya akaunti ya fedha imebadilishwa",
  "cash_transfer.created": "Fedha zimehamishwa kati ya akaunti",
  "backup.restored": "Nakala ya kikundi imerejeshwa",
};

const AUDIT_ENTITY_LABELS: Readonly<Record<string, string>> = {
  organization: "Kikundi",
  cycle: "Mzunguko",
  members: "Wanachama",
  meetings: "Mikutano",
  share_transactions: "Hisa na akiba",
  loan_applications: "Maombi ya mikopo",
  loans: "Mikopo",
  repayments: "Marejesho",
  fines: "Faini",
  income_transactions: "Mapato",
  expenses: "Matumizi",
  share_out_cycles: "Mgao wa mzunguko",
  share_out_cycle: "Mgao wa mzunguko",
  fine_type: "Aina za faini",
  jamii_contributions: "Michango ya Jamii",
  jamii_payouts: "Misaada ya Jamii",
  jamii_repayments: "Marejesho ya Jamii",
  reconciliations: "Hakikisho la fedha",
  organization_users: "Akaunti za watumiaji",
  cash_accounts: "Akaunti za fedha",
  cash_transfers: "Uhamisho wa fedha",
};

/** Own keys only, so that names such as "constructor" fall back like any unknown key. */
function lookup<T>(table: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}

export function statusLabel(status: string): string {
  return lookup(STATUS_LABELS, status)?.[0] ?? status;
}

export function statusTone(status: string): StatusTone {
  return lookup(STATUS_LABELS, status)?.[1] ?? "neutral";
}

export function cycleStatusLabel(status: string): string {
  return lookup(CYCLE_STATUS_LABELS, status) ?? status;
}

export function organizationStatusLabel(status: string): string {
  return lookup(ORGANIZATION_STATUS_LABELS, status) ?? status;
}

/** Role of the signed-in user in the sidebar and profile panel. */
export function roleLabel(role: string): string {
  return lookup(ROLE_LABELS, role) ?? role;
}

/** Role in the settings page's roles section. */
export function settingsRoleLabel(role: string): string {
  return lookup(SETTINGS_ROLE_LABELS, role) ?? role;
}

export function auditActionLabel(action: string): string {
  return lookup(AUDIT_ACTION_LABELS, action) ?? "Shughuli ya kikundi imehifadhiwa";
}

export function auditEntityLabel(entityType: string): string {
  return lookup(AUDIT_ENTITY_LABELS, entityType) ?? "Rekodi ya kikundi";
}
