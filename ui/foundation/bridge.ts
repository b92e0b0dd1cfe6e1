// The one way into the host: every command goes through the function the web view injects.
import type { DesktopUser } from "../model/types";

export type HostInvoke = (command: string, args?: object) => Promise<unknown>;

declare global {
  interface Window {
    __FERNO_INVOKE__?: HostInvoke;
    __FERNO_DESKTOP_USER__?: DesktopUser | null;
  }
}

export const NOT_CONNECTED_MESSAGE = "FERNO desktop haijaunganishwa na programu ya kompyuta.";

export function hasHost(): boolean {
  return typeof window !== "undefined" && typeof window.__FERNO_INVOKE__ === "function";
}

export function invokeCommand<T = unknown>(command: string, args?: object): Promise<T> {
  if (!hasHost()) return Promise.reject(new Error(NOT_CONNECTED_MESSAGE));
  return window.__FERNO_INVOKE__!(command, args ?? {}) as Promise<T>;
}

/** Host failures arrive as plain strings; anything else that rejects is usually an Error. */
export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
