// The stylesheet keys a few Windows-only layout rules on this marker.
export type DesktopPlatform = "windows" | "macos" | "other";

export function detectPlatform(userAgent: string): DesktopPlatform {
  const agent = userAgent.toLowerCase();
  if (agent.includes("windows")) return "windows";
  if (agent.includes("macintosh") || agent.includes("mac os x")) return "macos";
  return "other";
}

/** The search shortcut as the keyboard in front of the user labels it: ⌘ on a Mac, Ctrl elsewhere. */
export function searchShortcutLabel(platform: DesktopPlatform): string {
  return platform === "macos" ? "⌘ K" : "Ctrl K";
}

export function markPlatform(root: HTMLElement, userAgent: string): void {
  root.setAttribute("data-desktop-platform", detectPlatform(userAgent));
}
