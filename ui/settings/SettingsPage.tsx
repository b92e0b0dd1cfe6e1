import type { SettingsPageProps } from "../shell/pageProps";

// Placeholder until the settings page lands.
export function SettingsPage(_props: SettingsPageProps) {
  return null;
}
