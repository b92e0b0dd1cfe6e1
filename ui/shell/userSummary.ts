// How the shell names the signed-in user and the group in the sidebar and profile panel.
import { organizationStatusLabel, personInitials, roleLabel } from "../model/format";
import type { LedgerView } from "../model/types";

export interface UserSummary {
  initials: string;
  displayName: string;
  email: string;
  phone: string;
  role: string;
  roleLabel: string;
  organizationStatus: string;
}

export function userSummary(view: LedgerView): UserSummary {
  const user = view.user;
  const displayName = user?.displayName ?? "";
  const role = user?.role ?? "";
  return {
    initials: personInitials(displayName),
    displayName,
    email: user?.email ?? "",
    phone: user?.phone ?? "",
    role,
    roleLabel: roleLabel(role),
    organizationStatus: organizationStatusLabel(view.organization.status),
  };
}
