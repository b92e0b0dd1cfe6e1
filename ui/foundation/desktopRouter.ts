// Screens use this in place of a page router: the desktop program has one page, and the
// access screen reloads the open group when asked.
export const DESKTOP_REFRESH_EVENT = "ferno:desktop-refresh";
export const DESKTOP_SIGNED_OUT_EVENT = "ferno:desktop-signed-out";

function navigationUnavailable(): never {
  throw new Error("Kuhamia ukurasa mwingine hakupatikani kwenye FERNO desktop.");
}

export const desktopRouter = {
  refresh(): void {
    window.dispatchEvent(new Event(DESKTOP_REFRESH_EVENT));
  },
  prefetch(): Promise<void> {
    return Promise.resolve();
  },
  push: navigationUnavailable as (href: string) => never,
  replace: navigationUnavailable as (href: string) => never,
  back: navigationUnavailable as () => never,
  forward: navigationUnavailable as () => never,
};
