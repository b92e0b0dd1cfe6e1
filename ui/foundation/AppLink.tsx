// Anchor in place of a page-router link: internal paths never navigate the desktop page.
import type { AnchorHTMLAttributes, MouseEvent } from "react";

export type AppHref = string | { pathname?: string | null };

export interface AppLinkProps extends Omit<AnchorHTMLAttributes<HTMLAnchorElement>, "href"> {
  href: AppHref;
  // Router-only options, accepted so shared markup compiles, and ignored.
  prefetch?: boolean | null;
  replace?: boolean;
  scroll?: boolean;
}

function hrefText(href: AppHref): string {
  return typeof href === "string" ? href : href.pathname || "/";
}

export function AppLink({ href, onClick, prefetch: _prefetch, replace: _replace, scroll: _scroll, ...anchorProps }: AppLinkProps) {
  const target = hrefText(href);
  if (!target.startsWith("/")) return <a {...anchorProps} href={target} onClick={onClick} />;

  function handleClick(event: MouseEvent<HTMLAnchorElement>) {
    onClick?.(event);
    if (!event.defaultPrevented) event.preventDefault();
  }
  return <a {...anchorProps} href="#" data-desktop-href={target} onClick={handleClick} />;
}
