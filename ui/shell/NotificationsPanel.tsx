import { CalendarDays, Users } from "lucide-react";
import type { LedgerView } from "../model/types";
import { notificationEntries } from "./notifications";
import type { PageKey } from "../foundation/pageProps";
import { PanelEntry, SidePanel } from "./SidePanel";

interface NotificationsPanelProps {
  view: LedgerView;
  onClose: () => void;
  onNavigate: (key: PageKey) => void;
}

export function NotificationsPanel({ view, onClose, onNavigate }: NotificationsPanelProps) {
  return (
    <SidePanel label="Arifa" eyebrow="KITUO CHA ARIFA" title="Arifa" closeLabel="Funga" onClose={onClose}>
      <div className="panel-entries">
        {notificationEntries(view).map((entry) => (
          <PanelEntry
            key={entry.kind}
            icon={entry.kind === "members" ? <Users size={18} /> : <CalendarDays size={18} />}
            title={entry.title}
            detail={entry.detail}
            onChoose={() => onNavigate(entry.page)}
          />
        ))}
      </div>
    </SidePanel>
  );
}
