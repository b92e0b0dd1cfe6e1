// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { RecordingModal } from "../RecordingModal";
import { viewWith } from "../testing/recordingFixtures";
import { stubBatchHost } from "../testing/batchHost";

const batches = stubBatchHost();

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const button = (name: string) => screen.getByRole("button", { name });

async function press(name: string) {
  await act(async () => {
    fireEvent.click(button(name));
  });
}

describe("adding members", () => {
  it("refuses a number another member has, beside the field, keeping what was typed", async () => {
    const notify = vi.fn();
    render(<RecordingModal type="member" data={viewWith()} onClose={vi.fn()} notify={notify} />);
    fireEvent.change(field("Jina kamili"), { target: { value: "Zuhura Said" } });
    fireEvent.input(field("Namba ya mwanachama"), { target: { value: "up-02" } });
    await press("Hifadhi mwanachama");
    expect(batches).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
    const refusal = screen.getByRole("alert");
    expect(refusal.textContent).toBe("Namba up-02 tayari ni ya mwanachama mwingine.");
    expect(field("Namba ya mwanachama").getAttribute("aria-describedby")).toContain(refusal.id);
    expect([field("Jina kamili").value, field("Namba ya mwanachama").value]).toEqual(["Zuhura Said", "up-02"]);
    expect(document.activeElement).toBe(field("Namba ya mwanachama"));
  });

  it("saves and starts an empty form for the next member when asked", async () => {
    const notify = vi.fn();
    const onClose = vi.fn();
    render(<RecordingModal type="member" data={viewWith()} onClose={onClose} notify={notify} />);
    fireEvent.change(field("Jina kamili"), { target: { value: "Zuhura Said" } });
    fireEvent.input(field("Namba ya mwanachama"), { target: { value: "UP-09" } });
    await press("Hifadhi na ongeza mwingine");
    expect(batches).toHaveLength(1);
    expect(batches[0].requests[0]).toMatchObject({ table: "members", payload: { full_name: "Zuhura Said", member_no: "UP-09" } });
    expect(notify).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("status").textContent).toContain("Mwanachama ameongezwa kwenye kikundi.");
    expect([field("Jina kamili").value, field("Namba ya mwanachama").value]).toEqual(["", ""]);
    expect(document.activeElement).toBe(field("Jina kamili"));

    // The plain save button still saves and closes.
    fireEvent.change(field("Jina kamili"), { target: { value: "Halima Omari" } });
    expect(screen.queryByRole("status")).toBeNull();
    await press("Hifadhi mwanachama");
    expect(batches).toHaveLength(2);
    expect(notify).toHaveBeenCalledWith("Mwanachama ameongezwa kwenye kikundi.");
  });

  it("offers adding another only in the member form", () => {
    render(<RecordingModal type="shares" data={viewWith()} onClose={vi.fn()} notify={vi.fn()} />);
    expect(screen.queryByRole("button", { name: "Hifadhi na ongeza mwingine" })).toBeNull();
  });
});
