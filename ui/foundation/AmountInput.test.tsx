// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState, type FormEvent } from "react";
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

  it.each([
    ["a minus sign", "-27000", "Weka kiasi kwa tarakimu tu, bila alama ya kutoa."],
    ["cents", "12.5", "Weka shilingi kamili, bila senti."],
    ["letters only", "abc", "Weka kiasi kwa tarakimu tu."],
  ])("keeps %s on screen, refused, and submits no amount", (_case, typed, refusal) => {
    const onValueChange = vi.fn();
    const { container } = render(<AmountInput name="amount" defaultValue={700} onValueChange={onValueChange} />);
    fireEvent.change(visibleInput(container), { target: { value: typed } });
    expect(visibleInput(container).value).toBe(typed);
    expect(visibleInput(container).validationMessage).toBe(refusal);
    expect(visibleInput(container).getAttribute("aria-invalid")).toBe("true");
    expect(screen.getByRole("alert").textContent).toBe(refusal);
    expect(visibleInput(container).getAttribute("aria-describedby")).toBe(screen.getByRole("alert").id);
    expect(container.querySelector<HTMLInputElement>('input[type="hidden"]')!.value).toBe("");
    expect(onValueChange).toHaveBeenLastCalledWith(0);

    fireEvent.change(visibleInput(container), { target: { value: "27000" } });
    expect(visibleInput(container).value).toBe("27,000");
    expect(visibleInput(container).validationMessage).toBe("");
    expect(screen.queryByRole("alert")).toBeNull();
    expect(onValueChange).toHaveBeenLastCalledWith(27000);
  });

  it.each([
    ["-27000", null],
    ["27,000", "27000"],
  ])("lets a form with %j submit only a whole amount", (typed, submitted) => {
    const onSubmit = vi.fn((event: FormEvent<HTMLFormElement>) => {
      event.preventDefault();
      return new FormData(event.currentTarget).get("amount");
    });
    const { container } = render(
      <form onSubmit={onSubmit}>
        <AmountInput name="amount" min={1} required />
        <button type="submit">Hifadhi</button>
      </form>,
    );
    fireEvent.change(visibleInput(container), { target: { value: typed } });
    fireEvent.click(screen.getByRole("button", { name: "Hifadhi" }));
    expect(onSubmit.mock.results.map((result) => result.value)).toEqual(submitted === null ? [] : [submitted]);
  });

  it("keeps a refused entry while the parent holds no amount, and shows the parent's next value", () => {
    function Prefilled() {
      const [amount, setAmount] = useState<number | null>(2000);
      return (
        <>
          <AmountInput value={amount} onValueChange={(typed) => setAmount(typed > 0 ? typed : null)} />
          <button type="button" onClick={() => setAmount(5000)}>
            Jaza
          </button>
        </>
      );
    }
    const { container } = render(<Prefilled />);
    fireEvent.change(visibleInput(container), { target: { value: "-2000" } });
    expect(visibleInput(container).value).toBe("-2000");
    expect(visibleInput(container).validationMessage).toBe("Weka kiasi kwa tarakimu tu, bila alama ya kutoa.");
    fireEvent.click(screen.getByRole("button", { name: "Jaza" }));
    expect(visibleInput(container).value).toBe("5,000");
    expect(visibleInput(container).validationMessage).toBe("");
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
