// A host stand-in for dialog tests that go through the real data client: every call is kept, and
// each batch is answered as stored.
import { cleanup } from "@testing-library/react";
import { afterEach, beforeEach } from "vitest";

export type BatchArgs = { requests: { table: string; payload: Record<string, unknown> }[] };

/** Installs the stand-in and a signed-in treasurer around each test; answers the calls' arguments. */
export function stubBatchHost(): BatchArgs[] {
  const batches: BatchArgs[] = [];
  beforeEach(() => {
    batches.length = 0;
    window.__FERNO_DESKTOP_USER__ = { id: "user-1", displayName: "Mwanaidi", email: "", phone: "", role: "treasurer" };
    window.__FERNO_INVOKE__ = async (_command, args) => {
      batches.push(args as BatchArgs);
      return { data: [{}, {}] };
    };
  });
  afterEach(() => {
    cleanup();
    delete window.__FERNO_INVOKE__;
    window.__FERNO_DESKTOP_USER__ = null;
  });
  return batches;
}
