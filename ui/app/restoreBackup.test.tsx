// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { answerCommands, type HostCall } from "../foundation/testing/answeringHost";
import { AccessScreen } from "./AccessScreen";

let calls: HostCall[];

beforeEach(() => {
  calls = [];
});
afterEach(() => {
  cleanup();
  delete window.__FERNO_INVOKE__;
});

describe("restore on a computer without groups", () => {
  it("opens the restored group in the shell", async () => {
    let listed: unknown[] = [];
    answerCommands({
      desktop_bootstrap: () => ({ installId: "i1", workspaces: listed }),
      desktop_restore_backup: () => {
        listed = [{ id: "w1", name: "Umoja Kikundi", createdAt: "2026-05-04T10:00:00+00:00" }];
        return { status: "restored", workspaceId: "w1", userId: "u1", displayName: "Umoja Kikundi", groupName: "Umoja Kikundi", safetyCopy: null };
      },
      desktop_snapshot: () => ({
        workspaceId: "w1",
        workspaceName: "Umoja Kikundi",
        user: { id: "u1", displayName: "Umoja Kikundi", email: "a@b.tz", phone: "1", role: "chairperson" },
        records: { organizations: [{ id: "o1", name: "Umoja Kikundi", status: "active" }] },
      }),
    }, calls);
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Andaa kikundi chako" });
    fireEvent.click(screen.getByRole("button", { name: "Rejesha nakala" }));
    await screen.findByRole("heading", { level: 1, name: "Muhtasari" });
    expect(calls.map((call) => call.command)).toEqual(["desktop_bootstrap", "desktop_restore_backup", "desktop_bootstrap", "desktop_snapshot"]);
  });

  it("shows a refusal on the card", async () => {
    answerCommands({
      desktop_bootstrap: { installId: "i1", workspaces: [] },
      desktop_restore_backup: () => Promise.reject("Nakala hii imeharibika au haijakamilika; haiwezi kurejeshwa."),
    }, calls);
    render(<AccessScreen />);
    await screen.findByRole("heading", { name: "Andaa kikundi chako" });
    fireEvent.click(screen.getByRole("button", { name: "Rejesha nakala" }));
    expect((await screen.findByRole("alert")).textContent).toContain(
      "Nakala haijarejeshwa: Nakala hii imeharibika au haijakamilika; haiwezi kurejeshwa.",
    );
  });
});
