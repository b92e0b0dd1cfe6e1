// The chairperson gate and the signed-in user's line in the roles section.
import { settingsRoleLabel } from "../model/format";
import type { DesktopUser } from "../model/types";

/** Only the chairperson may change the group's settings. */
export function canEditSettings(user: DesktopUser | null | undefined): boolean {
  return user?.role === "chairperson";
}

/** The contact line of the roles section: e-mail, else phone, then the role. */
export function userContactLine(user: DesktopUser): string {
  const contact = user.email || user.phone || "Mawasiliano hayajawekwa";
  return `${contact} · ${settingsRoleLabel(user.role)}`;
}
