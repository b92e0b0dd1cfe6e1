import { useState } from "react";
import { Loader2, LogOut } from "lucide-react";
import { hasHost } from "./bridge";
import { getDataClient } from "./dataClient";
import { DESKTOP_SIGNED_OUT_EVENT } from "./desktopRouter";

export interface SignOutButtonProps {
  label?: string;
  className?: string;
  redirectTo?: string;
}

export function SignOutButton({ label = "Toka kwenye akaunti", className = "", redirectTo = "/ingia" }: SignOutButtonProps) {
  const [busy, setBusy] = useState(false);

  async function signOut() {
    setBusy(true);
    await getDataClient().auth.signOut();
    // Inside the desktop program the access screen takes over, whether or not the host call worked.
    if (hasHost()) {
      window.dispatchEvent(new Event(DESKTOP_SIGNED_OUT_EVENT));
      return;
    }
    window.location.assign(redirectTo);
  }

  return (
    <button type="button" className={`button button-light ${className}`.trim()} disabled={busy} onClick={signOut}>
      {busy ? <Loader2 size={16} className="spin" aria-hidden="true" /> : <LogOut size={16} aria-hidden="true" />}
      {label}
    </button>
  );
}
