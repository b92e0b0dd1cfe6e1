// Dates as people here write them, day first ("05/09/2026"), read into and shown from the ISO
// dates the books store ("2026-09-05").

export const DATE_TEXT_REFUSAL = "Andika tarehe kama siku/mwezi/mwaka, mfano 05/09/2026.";
export const DATE_PLACEHOLDER = "dd/mm/yyyy";

const DAY_FIRST = /^(\d{1,2})[/.\-\s](\d{1,2})[/.\-\s](\d{4})$/;
const ISO = /^(\d{4})-(\d{1,2})-(\d{1,2})$/;

function isoOf(year: number, month: number, day: number): string | null {
  const date = new Date(Date.UTC(year, month - 1, day));
  const real = date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
  return real ? `${String(year).padStart(4, "0")}-${String(month).padStart(2, "0")}-${String(day).padStart(2, "0")}` : null;
}

/**
 * What a typed date reads as: the ISO date, "" for nothing typed, or null for a text that is not a
 * real date. Day first with "/", "-", "." or a blank between the parts; an ISO date is read too.
 */
export function readDayFirstDate(text: string): string | null {
  const typed = text.trim();
  if (typed === "") return "";
  const iso = ISO.exec(typed);
  if (iso) return isoOf(Number(iso[1]), Number(iso[2]), Number(iso[3]));
  const dayFirst = DAY_FIRST.exec(typed);
  return dayFirst ? isoOf(Number(dayFirst[3]), Number(dayFirst[2]), Number(dayFirst[1])) : null;
}

/** "05/09/2026" for "2026-09-05"; an empty or unreadable date shows as nothing. */
export function dayFirstText(iso: string): string {
  const match = ISO.exec(iso);
  return match ? `${match[3].padStart(2, "0")}/${match[2].padStart(2, "0")}/${match[1]}` : "";
}
