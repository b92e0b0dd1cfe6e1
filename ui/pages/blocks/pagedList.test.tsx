// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { RecordRequestContext, useRowRequest } from "../../foundation/recordRequest";
import { RecordListPanel } from "./RecordListPanel";
import { RecordTable } from "./RecordTable";
import type { RecordColumn } from "./recordTypes";
import { RecordStatusBadge } from "../../foundation/StatusBadge";

interface Row {
  id: string;
  reference: string;
  name: string;
  status: string;
}

function makeRows(count: number, from = 1): Row[] {
  return Array.from({ length: count }, (_, index) => {
    const n = from + index;
    return { id: `r${n}`, reference: `HSA-${n}`, name: n % 2 === 0 ? "Asha Juma" : "Baraka Mollel", status: n === 543 || n === 4_321 ? "reversed" : "posted" };
  });
}

const columns: RecordColumn<Row>[] = [
  { heading: "Kumbukumbu", cell: (row) => row.reference, strong: true },
  { heading: "Mwanachama", cell: (row) => row.name },
  { heading: "Hali", cell: (row) => <RecordStatusBadge status={row.status} /> },
];

function Panel({ rows, filterKey }: { rows: Row[]; filterKey?: string }) {
  return (
    <RecordListPanel
      title="Miamala"
      subtitle="Yote"
      columns={columns}
      rows={rows}
      filterKey={filterKey}
      rowKey={(row) => row.id}
      describe={(row) => ({ title: row.reference, fields: [{ label: "Mwanachama", value: row.name }] })}
    />
  );
}

// Plain selectors: role queries walk the whole document and are slow on a busy machine.
function bodyRows(): HTMLTableRowElement[] {
  return Array.from(document.querySelectorAll<HTMLTableRowElement>("tbody tr"));
}

function references(): string[] {
  return bodyRows().map((row) => row.cells[0].textContent ?? "");
}

function pager(): HTMLElement | null {
  return document.querySelector<HTMLElement>('nav[aria-label="Kurasa za Miamala"]');
}

function pageText(): string {
  return pager()?.textContent ?? "";
}

/** A pager button by the name it is read by: its label, or its text. */
function step(name: string): HTMLButtonElement {
  const found = Array.from(pager()?.querySelectorAll("button") ?? []).find(
    (button) => (button.getAttribute("aria-label") ?? button.textContent) === name,
  );
  if (!found) throw new Error(`no pager button ${name}`);
  return found;
}

function search(text: string) {
  fireEvent.change(screen.getByLabelText("Tafuta kwenye Miamala"), { target: { value: text } });
}

let ask: (rowKey: string | null) => void = () => undefined;

/** The panel under one held row request, as the shell holds it. */
function Asked({ children }: { children: ReactNode }) {
  const { requestedRow, take, ask: askRow } = useRowRequest();
  ask = askRow;
  return <RecordRequestContext.Provider value={{ requestedRow, take, open: () => undefined }}>{children}</RecordRequestContext.Provider>;
}

afterEach(() => {
  cleanup();
});

describe("a long record list", () => {
  it("puts one page of 5,000 rows in the page and turns pages with its buttons", () => {
    render(<Panel rows={makeRows(5_000)} />);
    expect(bodyRows()).toHaveLength(50);
    expect(references()[0]).toBe("HSA-1");
    expect(pageText()).toContain("Mistari 1–50 kati ya 5,000");
    expect(pageText()).toContain("Ukurasa 1 kati ya 100");

    fireEvent.click(step("Mbele"));
    expect(references()[0]).toBe("HSA-51");
    expect(pageText()).toContain("Ukurasa 2 kati ya 100");

    fireEvent.click(step("Ukurasa wa mwisho"));
    expect(references()).toEqual(makeRows(50, 4_951).map((row) => row.reference));
    const next = step("Mbele");
    expect(next.getAttribute("aria-disabled")).toBe("true");
    next.focus();
    fireEvent.click(next);
    expect(pageText()).toContain("Ukurasa 100 kati ya 100");
    expect(document.activeElement).toBe(next);

    fireEvent.click(step("Nyuma"));
    expect(pageText()).toContain("Ukurasa 99 kati ya 100");
    fireEvent.click(step("Ukurasa wa kwanza"));
    expect(references()[0]).toBe("HSA-1");
  });

  it("finds a row of a later page by its reference and opens it", () => {
    render(<Panel rows={makeRows(5_000)} />);
    search("hsa-4321");
    expect(references()).toEqual(["HSA-4321"]);
    expect(screen.getByRole("status").textContent).toBe("Zimepatikana rekodi 1");
    expect(pager()).toBeNull();
    fireEvent.keyDown(bodyRows()[0], { key: "Enter" });
    expect(screen.getByRole("dialog", { name: "HSA-4321" })).toBeTruthy();
  });

  it("searches the status and name each row shows, over every row", () => {
    render(<Panel rows={makeRows(600)} />);
    search("imebatilishwa");
    expect(references()).toEqual(["HSA-543"]);
    search("baraka");
    expect(pageText()).toContain("Mistari 1–50 kati ya 300");
    search("hakuna-kitu");
    expect(bodyRows()).toHaveLength(0);
    expect(screen.getByText("Hakuna rekodi inayolingana na “hakuna-kitu”.")).toBeTruthy();
  });

  it("starts again from page 1 when the search changes, and keeps its page when the rows are refreshed", () => {
    const { rerender } = render(<Panel rows={makeRows(600)} />);
    fireEvent.click(step("Mbele"));
    fireEvent.click(step("Mbele"));
    expect(pageText()).toContain("Ukurasa 3 kati ya 12");

    // A saved entry brings a new list with one row more: the user stays where she was.
    rerender(<Panel rows={makeRows(601)} />);
    expect(pageText()).toContain("Ukurasa 3 kati ya 13");

    search("asha");
    expect(pageText()).toContain("Ukurasa 1 kati ya 6");
    expect(references()[0]).toBe("HSA-2");
    fireEvent.click(step("Ukurasa wa mwisho"));
    search("");
    expect(pageText()).toContain("Ukurasa 1 kati ya 13");
  });

  it("starts again from page 1 when the page's own filter changes", () => {
    const rows = makeRows(600);
    const { rerender } = render(<Panel rows={rows} filterKey="zote" />);
    fireEvent.click(step("Ukurasa wa mwisho"));
    rerender(<Panel rows={rows.filter((row) => row.name === "Asha Juma")} filterKey="asha" />);
    expect(pageText()).toContain("Ukurasa 1 kati ya 6");
    expect(references()[0]).toBe("HSA-2");
  });

  it("shows a page that still exists when the list shrinks under it", () => {
    const { rerender } = render(<Panel rows={makeRows(600)} />);
    fireEvent.click(step("Ukurasa wa mwisho"));
    rerender(<Panel rows={makeRows(120)} />);
    expect(pageText()).toContain("Ukurasa 3 kati ya 3");
    expect(references()).toHaveLength(20);
  });

  it("turns to the page of a row the command palette asks for, clearing a search that hides it", () => {
    render(
      <Asked>
        <Panel rows={makeRows(600)} />
      </Asked>,
    );
    search("asha");
    act(() => ask("r301"));
    expect(screen.getByRole("dialog", { name: "HSA-301" })).toBeTruthy();
    expect(pageText()).toContain("Ukurasa 7 kati ya 12");
    expect(references()).toContain("HSA-301");
  });

  it("keeps a short list as it was: no search box and no pager", () => {
    render(<Panel rows={makeRows(50)} />);
    expect(bodyRows()).toHaveLength(50);
    expect(screen.queryByRole("searchbox")).toBeNull();
    expect(pager()).toBeNull();
  });
});

describe("RecordTable filtered by its page", () => {
  it("goes back to page 1 when the page's own filter changes", () => {
    const rows = makeRows(300);
    const table = (filterKey: string, shown: Row[]) => (
      <RecordTable columns={columns} rows={shown} rowKey={(row) => row.id} onOpen={() => undefined} label="Miamala" filterKey={filterKey} />
    );
    const { rerender } = render(table("", rows));
    fireEvent.click(step("Ukurasa wa mwisho"));
    expect(pageText()).toContain("Ukurasa 6 kati ya 6");
    const ashas = rows.filter((row) => row.name === "Asha Juma");
    rerender(table("asha", ashas));
    expect(pageText()).toContain("Ukurasa 1 kati ya 3");
    expect(references()[0]).toBe("HSA-2");
  });
});
