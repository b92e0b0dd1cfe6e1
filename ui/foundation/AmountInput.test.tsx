// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render } from "@testing-library/react";
import { useState } from "react";
import { AmountInput } from "./AmountInput";

afterEach(cleanup);

function visibleInput(container: HTMLElement): HTMLInputElement {
  return container.querySelector('input[type="text"]')!;
}

describe("AmountInput", () => {
  it.each([
    ["an empty required field", { required: true }, "", "Weka kiasi."],
    ["an amount below the minimum", { min: 1000 }, "500", "Kiasi kiwe angalau 1,000."],
    ["an amount above the maximum", { max: 50000 }, "60000", "Kiasi kisizidi 50,000."],
    ["an amount inside the limits", { min: 1000, max: 50000, required: true }, "20,000", ""],
  ])("reports %s", (_case, limits, typed, message) => {
    const { container } = render(<AmountInput aria-label="Kiasi" {...limits} />);
    fireEvent.change(visibleInput(container), { target: { value: typed } });
    expect(visibleInput(container).validationMessage).toBe(message);
  });

  it("shows grouped digits and submits the plain number in the hidden field", () => {
    const { container } = render(<AmountInput name="amount" defaultValue="2500" />);
    expect(visibleInput(container).value).toBe("2,500");
    fireEvent.change(visibleInput(container), { target: { value: "1,250,0" } });
    expect(visibleInput(container).value).toBe("12,500");
    const hidden = container.querySelector<HTMLInputElement>('input[type="hidden"]')!;
    expect(hidden.name).toBe("amount");
    expect(hidden.value).toBe("12500");
    expect(visibleInput(container).name).toBe("");
  });

  it("empties on letters only and reports 0", () => {
    const onValueChange = vi.fn();
    const { container } = render(<AmountInput name="amount" defaultValue={700} onValueChange={onValueChange} />);
    fireEvent.change(visibleInput(container), { target: { value: "abc" } });
    expect(visibleInput(container).value).toBe("");
    expect(container.querySelector<HTMLInputElement>('input[type="hidden"]')!.value).toBe("");
    expect(onValueChange).toHaveBeenCalledWith(0);
  });

  it("follows the value it is given when controlled", () => {
    function Controlled() {
      const [amount, setAmount] = useState(0);
      return (
        <>
          <AmountInput value={amount} onValueChange={(next) => setAmount(Math.min(next, 9000))} />
          <output>{amount}</output>
        </>
      );
    }
    const { container } = render(<Controlled />);
    fireEvent.change(visibleInput(container), { target: { value: "12000" } });
    expect(visibleInput(container).value).toBe("9,000");
    expect(container.querySelector("output")!.textContent).toBe("9000");
  });

  it("disables the hidden field with the visible one", () => {
    const { container } = render(<AmountInput name="amount" defaultValue={5} disabled />);
    expect(container.querySelector<HTMLInputElement>('input[type="hidden"]')!.disabled).toBe(true);
    expect(visibleInput(container).disabled).toBe(true);
  });
});
