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

// Calls sent before the code that wants their replies had loaded, by command name.
const sentAhead = new Map<string, Promise<unknown>>();

/**
 * Sends a command without arguments at once, so the host works on it while the rest of the
 * interface loads. The next `invokeCommand` of that command without arguments takes this reply
 * instead of asking again, unless another command went to the host in between (its reply could
 * be out of date by then).
 */
export function sendAhead(command: string): void {
  if (!hasHost() || sentAhead.has(command)) return;
  const reply = window.__FERNO_INVOKE__!(command, {});
  // A failure reaches whoever takes the reply; until then it is not an unhandled rejection.
  reply.catch(() => undefined);
  sentAhead.set(command, reply);
}

export function invokeCommand<T = unknown>(command: string, args?: object): Promise<T> {
  if (!hasHost()) return Promise.reject(new Error(NOT_CONNECTED_MESSAGE));
  const ahead = args === undefined ? sentAhead.get(command) : undefined;
  sentAhead.clear();
  return (ahead ?? window.__FERNO_INVOKE__!(command, args ?? {})) as Promise<T>;
}

/** Host failures arrive as plain strings; anything else that rejects is usually an Error. */
export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
