// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { RecordingModal } from "./RecordingModal";
import { viewWith } from "./testing/recordingFixtures";
import { stubBatchHost } from "./testing/batchHost";

const batches = stubBatchHost();

describe("a refused amount in a recording dialog", () => {
  it("stores nothing, keeps the typing and says why, then saves once the amount is whole", async () => {
    const notify = vi.fn();
    render(<RecordingModal type="fine" data={viewWith()} onClose={vi.fn()} notify={notify} />);
    fireEvent.change(screen.getByLabelText("Mwanachama"), { target: { value: "m1" } });
    const amount = screen.getByLabelText("Kiasi (TZS)", { selector: "input[type=text]" }) as HTMLInputElement;
    const save = document.querySelector<HTMLButtonElement>("button[type=submit]")!;

    fireEvent.change(amount, { target: { value: "-2000" } });
    await act(async () => {
      fireEvent.click(save);
    });
    expect(batches).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
    expect(amount.value).toBe("-2000");
    expect(screen.getByRole("alert").textContent).toBe("Weka kiasi kwa tarakimu tu, bila alama ya kutoa.");

    fireEvent.change(amount, { target: { value: "2,500" } });
    await act(async () => {
      fireEvent.click(save);
    });
    expect(batches).toHaveLength(1);
    expect(batches[0].requests[0]).toMatchObject({ table: "fines", payload: { amount: 2500 } });
  });
});
