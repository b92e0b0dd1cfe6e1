// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { AmountInput } from "./AmountInput";
import { Field } from "./Field";
import { checkFields, showFieldRefusal, validityText } from "./fieldCheck";

afterEach(cleanup);

function control(html: string, value?: string): HTMLInputElement | HTMLSelectElement {
  const holder = document.createElement("div");
  holder.innerHTML = html;
  const element = holder.firstElementChild as HTMLInputElement | HTMLSelectElement;
  if (value !== undefined) element.value = value;
  return element;
}

describe("the Swahili text of a failed check", () => {
  it.each<[string, string, string | undefined, string]>([
    ["an empty required text", `<input required>`, "", "Jaza sehemu hii."],
    ["a required choice not made", `<select required><option value=""></option><option>A</option></select>`, "", "Chagua kimojawapo."],
    ["an empty required date", `<input type="date" required>`, "", "Weka tarehe."],
    ["a wrong e-mail address", `<input type="email">`, "asha", "Andika barua pepe sahihi, mfano jina@mfano.co.tz."],
    ["a number under its minimum", `<input type="number" min="1">`, "0", "Weka angalau 1."],
    ["a number over its maximum", `<input type="number" max="5">`, "6", "Isizidi 5."],
    ["a part of a whole number", `<input type="number" step="1">`, "1.5", "Weka namba kamili."],
    ["too many decimals", `<input type="number" step="0.01">`, "1.234", "Weka namba yenye tarakimu 2 tu baada ya nukta."],
    ["a date before its first day", `<input type="date" min="2026-01-01">`, "2025-12-31", "Tarehe isiwe kabla ya 01 Jan 2026."],
    ["only blanks where something visible is asked", `<input pattern=".*\\S.*">`, "   ", "Jaza sehemu hii."],
    ["a passing field", `<input required>`, "Asha", ""],
  ])("%s", (_case, html, value, text) => {
    expect(validityText(control(html, value))).toBe(text);
  });

  it("uses the program's own message as it is", () => {
    const input = control(`<input>`) as HTMLInputElement;
    input.setCustomValidity("Namba UP-02 tayari ni ya mwanachama mwingine.");
    expect(validityText(input)).toBe("Namba UP-02 tayari ni ya mwanachama mwingine.");
  });
});

function TestForm() {
  return (
    <form noValidate>
      <Field label="Jina">
        <input name="name" required />
      </Field>
      <Field label="Kundi">
        <select name="kind" required defaultValue="">
          <option value="">Chagua</option>
          <option value="a">A</option>
        </select>
      </Field>
      <Field label="Kiasi">
        <AmountInput name="amount" min={1} required />
      </Field>
      <Field label="Maelezo">
        <input name="notes" />
      </Field>
    </form>
  );
}

const form = () => screen.getByLabelText("Jina").closest("form") as HTMLFormElement;
const amountInput = () => screen.getByLabelText("Kiasi") as HTMLInputElement;

describe("a form checked by the program", () => {
  it("shows every failing field's text beside it, marks the required ones, and focuses the first", () => {
    render(<TestForm />);
    expect(document.querySelectorAll(".field-required")).toHaveLength(3);
    let passed = true;
    act(() => {
      passed = checkFields(form());
    });
    expect(passed).toBe(false);
    expect(screen.getAllByRole("alert").map((alert) => alert.textContent)).toEqual(["Jaza sehemu hii.", "Chagua kimojawapo.", "Weka kiasi."]);
    expect(document.activeElement).toBe(screen.getByLabelText("Jina"));
    // The text is the field's description, and typing in the field clears it.
    expect(screen.getByLabelText("Jina").getAttribute("aria-describedby")).toBe(screen.getAllByRole("alert")[0].id);
    fireEvent.input(screen.getByLabelText("Jina"), { target: { value: "Asha" } });
    expect(screen.getAllByRole("alert")).toHaveLength(2);
  });

  it("passes once every field is right", () => {
    render(<TestForm />);
    fireEvent.change(screen.getByLabelText("Jina"), { target: { value: "Asha" } });
    fireEvent.change(screen.getByLabelText("Kundi"), { target: { value: "a" } });
    fireEvent.change(amountInput(), { target: { value: "5,000" } });
    expect(checkFields(form())).toBe(true);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("leaves a refused money entry's own text alone instead of repeating it", () => {
    render(<TestForm />);
    fireEvent.change(amountInput(), { target: { value: "-27000" } });
    act(() => {
      checkFields(form());
    });
    const amountField = amountInput().closest(".field") as HTMLElement;
    expect(Array.from(amountField.querySelectorAll("[role=alert]")).map((alert) => alert.textContent)).toEqual([
      "Weka kiasi kwa tarakimu tu, bila alama ya kutoa.",
    ]);
    expect(amountInput().value).toBe("-27000");
  });

  it("shows a refusal given for a named field, a money field's too, and focuses it", () => {
    render(<TestForm />);
    let shown = false;
    act(() => {
      shown = showFieldRefusal(form(), "amount", "Malipo hayawezi kuzidi salio la TZS 7,000.");
    });
    expect(shown).toBe(true);
    expect(screen.getByRole("alert").textContent).toBe("Malipo hayawezi kuzidi salio la TZS 7,000.");
    expect(document.activeElement).toBe(amountInput());
    expect(showFieldRefusal(form(), "missing", "x")).toBe(false);
  });
});
