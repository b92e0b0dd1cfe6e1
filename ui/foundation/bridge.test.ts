// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invokeCommand, NOT_CONNECTED_MESSAGE, sendAhead } from "./bridge";

let host: ReturnType<typeof vi.fn>;
let replies: number;

beforeEach(() => {
  replies = 0;
  host = vi.fn(async (command: string) => ({ command, reply: ++replies }));
  window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
});
afterEach(() => {
  // Leaves nothing sent ahead for the next case.
  if (window.__FERNO_INVOKE__) void invokeCommand("desktop_logout", {});
  delete window.__FERNO_INVOKE__;
});

describe("a command sent ahead", () => {
  it("is asked once: the first later call takes its reply, the next one asks again", async () => {
    sendAhead("desktop_bootstrap");
    sendAhead("desktop_bootstrap");
    expect(host).toHaveBeenCalledTimes(1);
    expect(host).toHaveBeenCalledWith("desktop_bootstrap", {});

    await expect(invokeCommand("desktop_bootstrap")).resolves.toEqual({ command: "desktop_bootstrap", reply: 1 });
    expect(host).toHaveBeenCalledTimes(1);
    await expect(invokeCommand("desktop_bootstrap")).resolves.toEqual({ command: "desktop_bootstrap", reply: 2 });
    expect(host).toHaveBeenCalledTimes(2);
  });

  it.each<[string, () => Promise<unknown>, object | undefined]>([
    ["another command went to the host in between", () => invokeCommand("desktop_logout"), undefined],
    ["the later call has arguments", async () => undefined, { fresh: true }],
  ])("is asked again when %s", async (_case, between, args) => {
    sendAhead("desktop_bootstrap");
    await between();
    await expect(invokeCommand("desktop_bootstrap", args)).resolves.not.toEqual({ command: "desktop_bootstrap", reply: 1 });
    expect(host).toHaveBeenLastCalledWith("desktop_bootstrap", args ?? {});
  });

  it("hands a failure to the call that takes it, as the host's plain text", async () => {
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    host.mockImplementationOnce(() => Promise.reject("Rejesta haijafunguka: disk I/O error"));
    sendAhead("desktop_bootstrap");
    await new Promise((resolve) => setTimeout(resolve, 0));
    await expect(invokeCommand("desktop_bootstrap")).rejects.toBe("Rejesta haijafunguka: disk I/O error");
    process.off("unhandledRejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
  });

  it("does nothing outside the desktop program, where calls still fail with the connection text", async () => {
    delete window.__FERNO_INVOKE__;
    sendAhead("desktop_bootstrap");
    await expect(invokeCommand("desktop_bootstrap")).rejects.toThrow(NOT_CONNECTED_MESSAGE);
    window.__FERNO_INVOKE__ = host as unknown as typeof window.__FERNO_INVOKE__;
    await invokeCommand("desktop_bootstrap");
    expect(host).toHaveBeenCalledTimes(1);
  });
});
