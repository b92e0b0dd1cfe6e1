// The settings sections, in the order the section list shows them.

export type SectionKey =
  | "group"
  | "cycle"
  | "finance"
  | "jamii"
  | "categories"
  | "accounts"
  | "roles"
  | "fines"
  | "integrations"
  | "audit"
  | "backups"
  | "datacheck";

export interface SettingsSection {
  key: SectionKey;
  label: string;
  description: string;
}

export const SETTINGS_SECTIONS: readonly SettingsSection[] = [
  { key: "group", label: "Taarifa za kikundi", description: "Utambulisho na mawasiliano yaliyohifadhiwa." },
  { key: "cycle", label: "Mzunguko", description: "Tarehe na hali ya mzunguko wa sasa." },
  { key: "finance", label: "Sera za fedha", description: "Bei ya hisa, riba na sera za msingi." },
  { key: "jamii", label: "Mfuko wa Jamii", description: "Kiasi, mipaka na sababu za msaada." },
  { key: "categories", label: "Makundi ya miamala", description: "Makundi yanayotumika kwenye mapato na matumizi." },
  { key: "accounts", label: "Akaunti za fedha", description: "Taslimu, benki na pesa ya simu za kikundi." },
  { key: "roles", label: "Viongozi na ruhusa", description: "Watumiaji halisi wenye nafasi kwenye kikundi." },
  { key: "fines", label: "Aina za faini", description: "Aina za faini zilizowekwa na kikundi." },
  { key: "integrations", label: "Miunganisho", description: "Huduma za nje ambazo kikundi kingeweza kuunganisha." },
  { key: "audit", label: "Historia ya ukaguzi", description: "Matukio halisi yasiyoweza kufutwa." },
  { key: "backups", label: "Nakala rudufu", description: "Hifadhi na rejesha data yote ya kikundi." },
  { key: "datacheck", label: "Kagua data", description: "Kila rekodi iliyohifadhiwa ikikaguliwa dhidi ya kanuni za hifadhi." },
];

export const FIRST_SECTION: SectionKey = "group";
