import { Building2, Mail, Phone, Settings, ShieldCheck } from "lucide-react";
import { SignOutButton } from "../foundation/SignOutButton";
import { SidePanel } from "./SidePanel";
import type { UserSummary } from "./userSummary";

interface ProfilePanelProps {
  user: UserSummary;
  organizationName: string;
  onClose: () => void;
  onOpenSettings: () => void;
}

export function ProfilePanel({ user, organizationName, onClose, onOpenSettings }: ProfilePanelProps) {
  const details = [
    { label: "Barua pepe", value: user.email, icon: Mail },
    { label: "Namba ya simu", value: user.phone, icon: Phone },
    { label: "Kikundi", value: organizationName, icon: Building2 },
    { label: "Nafasi", value: user.roleLabel, icon: ShieldCheck },
  ];
  return (
    <SidePanel label="Wasifu" eyebrow="AKAUNTI YANGU" title="Wasifu" closeLabel="Funga wasifu" onClose={onClose}>
      <div className="profile-summary">
        <span className="glyph-tile user-avatar user-avatar-large">{user.initials}</span>
        <div>
          <strong>{user.displayName}</strong>
          <small>{user.roleLabel}</small>
          <span className="badge badge-neutral">{user.organizationStatus}</span>
        </div>
      </div>
      <dl className="profile-details">
        {details.map(({ label, value, icon: Icon }) => (
          <div key={label}>
            <dt>
              <Icon size={15} aria-hidden="true" /> {label}
            </dt>
            <dd>{value || "—"}</dd>
          </div>
        ))}
      </dl>
      <div className="profile-actions">
        <button type="button" className="button button-dark" onClick={onOpenSettings}>
          <Settings size={16} aria-hidden="true" />
          Mipangilio ya akaunti
        </button>
        <SignOutButton label="Toka kwenye akaunti" />
      </div>
    </SidePanel>
  );
}
