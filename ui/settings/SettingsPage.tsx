// The settings page: a list of sections beside the panel of the chosen one.
import { Building2, History, Landmark, ShieldCheck, SlidersHorizontal, UsersRound, type LucideIcon } from "lucide-react";
import { useMemo, useState, type ComponentType } from "react";
import { getDataClient } from "../foundation/dataClient";
import { desktopRouter } from "../foundation/desktopRouter";
import type { SettingsPageProps } from "../foundation/pageProps";
import { AccountsSection } from "./AccountsSection";
import { AuditSection } from "./AuditSection";
import { BackupSection } from "./BackupSection";
import { CategoriesSection } from "./CategoriesSection";
import { CycleSection } from "./CycleSection";
import { DataCheckSection } from "./DataCheckSection";
import { FinanceSection } from "./FinanceSection";
import { FinesSection } from "./FinesSection";
import { GroupSection } from "./GroupSection";
import { IntegrationsSection } from "./IntegrationsSection";
import { JamiiSection } from "./JamiiSection";
import { RolesSection } from "./RolesSection";
import type { SectionProps } from "./sectionProps";
import { FIRST_SECTION, SETTINGS_SECTIONS, type SectionKey, type SettingsSection } from "./sections";
import type { ActionContext } from "./settingsActions";
import { canEditSettings } from "./settingsUser";
import "./settings.css";

const SECTION_BODIES: Record<SectionKey, ComponentType<SectionProps>> = {
  group: GroupSection,
  cycle: CycleSection,
  finance: FinanceSection,
  jamii: JamiiSection,
  categories: CategoriesSection,
  accounts: AccountsSection,
  roles: RolesSection,
  fines: FinesSection,
  integrations: IntegrationsSection,
  audit: AuditSection,
  backups: BackupSection,
  datacheck: DataCheckSection,
};

const SECTION_ICONS: Partial<Record<SectionKey, LucideIcon>> = {
  group: Building2,
  roles: UsersRound,
  accounts: Landmark,
  audit: History,
  datacheck: ShieldCheck,
};

export function SettingsPage({ data, notify }: SettingsPageProps) {
  const [selected, setSelected] = useState<SectionKey>(FIRST_SECTION);
  const [saving, setSaving] = useState(false);
  const canEdit = canEditSettings(data.user);
  const context = useMemo<ActionContext>(
    () => ({ canEdit, client: getDataClient(), notify, refresh: () => desktopRouter.refresh(), setSaving }),
    [canEdit, notify],
  );
  const section = SETTINGS_SECTIONS.find((entry) => entry.key === selected) ?? SETTINGS_SECTIONS[0];
  const Body = SECTION_BODIES[section.key];

  return (
    <div className="settings-layout">
      <nav className="settings-nav panel" aria-label="Sehemu za mipangilio">
        {SETTINGS_SECTIONS.map((entry) => (
          <button
            key={entry.key}
            type="button"
            className="settings-nav-item"
            aria-current={entry.key === section.key ? "true" : undefined}
            onClick={() => setSelected(entry.key)}
          >
            <strong>{entry.label}</strong>
            <span>{entry.description}</span>
          </button>
        ))}
      </nav>
      <section className="settings-panel panel" aria-labelledby="settings-panel-title">
        <SectionHeading section={section} />
        <div className="settings-panel-body">
          <Body key={section.key} data={data} context={context} saving={saving} />
        </div>
      </section>
    </div>
  );
}

function SectionHeading({ section }: { section: SettingsSection }) {
  const Icon = SECTION_ICONS[section.key] ?? SlidersHorizontal;
  return (
    <header className="settings-panel-head">
      <span className="glyph-tile settings-panel-icon" aria-hidden="true">
        <Icon size={20} />
      </span>
      <div>
        <h2 id="settings-panel-title">{section.label}</h2>
        <p className="muted">{section.description}</p>
      </div>
    </header>
  );
}
