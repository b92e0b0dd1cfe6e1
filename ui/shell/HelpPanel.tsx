import { CalendarDays, FileDown, Mail, UserPlus } from "lucide-react";
import { SUPPORT_EMAIL } from "../foundation/productInfo";
import type { PageKey } from "./pageProps";
import { PanelEntry, SidePanel } from "./SidePanel";

const HELP_ENTRIES: { title: string; detail: string; page: PageKey; icon: typeof UserPlus }[] = [
  { title: "Ongeza wanachama", detail: "Tumia kitufe “Ongeza mwanachama” au “Pakia Excel”.", page: "wanachama", icon: UserPlus },
  { title: "Anzisha mkutano", detail: "Weka tarehe, muda na mahali pa mkutano.", page: "mikutano", icon: CalendarDays },
  { title: "Pakua ripoti", detail: "Pakua kila ripoti kama CSV inayofunguka kwenye Excel.", page: "ripoti", icon: FileDown },
];

interface HelpPanelProps {
  onClose: () => void;
  onNavigate: (key: PageKey) => void;
}

export function HelpPanel({ onClose, onNavigate }: HelpPanelProps) {
  return (
    <SidePanel label="Msaada" eyebrow="KITUO CHA MSAADA" title="Msaada" closeLabel="Funga" onClose={onClose}>
      <div className="help-intro">
        <strong>Unaweza kuanza hapa</strong>
        <p>Chagua hatua unayotaka, kisha FERNO itakupeleka sehemu sahihi.</p>
      </div>
      <div className="panel-entries">
        {HELP_ENTRIES.map(({ title, detail, page, icon: Icon }) => (
          <PanelEntry key={page} icon={<Icon size={18} />} title={title} detail={detail} onChoose={() => onNavigate(page)} />
        ))}
      </div>
      <a className="help-contact" href={`mailto:${SUPPORT_EMAIL}`}>
        <Mail size={18} aria-hidden="true" />
        <span>
          <strong>Wasiliana na timu ya FERNO</strong>
          <small>{SUPPORT_EMAIL}</small>
        </span>
      </a>
    </SidePanel>
  );
}
