// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { RecordDetailDialog } from "./RecordDetailDialog";
import { RecordListOrEmpty } from "./RecordListOrEmpty";
import { RecordListPanel } from "./RecordListPanel";
import type { ActionAnswers, RecordAction, RecordColumn } from "./recordTypes";

interface Row {
  id: string;
  name: string;
  note: string;
}

const rows: Row[] = [
  { id: "a", name: "Asha", note: "" },
  { id: "b", name: "Baraka", note: "Kiongozi" },
];
const columns: RecordColumn<Row>[] = [{ heading: "Jina", cell: (row) => row.name, strong: true }];

function renderPanel() {
  return render(
    <RecordListPanel
      title="Wanachama"
      subtitle="Orodha"
      columns={columns}
      rows={rows}
      rowKey={(row) => row.id}
      describe={(row) => ({ title: row.name, fields: [{ label: "Maelezo", value: row.note }] })}
    />,
  );
}

function rowOf(name: string): HTMLElement {
  return screen.getByText(name).closest("tr") as HTMLElement;
}

afterEach(cleanup);

describe("RecordListPanel", () => {
  it("shows title, subtitle, hint and headings", () => {
    renderPanel();
    expect(screen.getByRole("heading", { name: "Wanachama" })).toBeTruthy();
    expect(screen.getByText("Orodha")).toBeTruthy();
    expect(screen.getByText("Bonyeza mstari kuona taarifa zote")).toBeTruthy();
    expect(screen.getByRole("columnheader", { name: "Jina" })).toBeTruthy();
  });

  it.each([
    ["click", (row: HTMLElement) => fireEvent.click(row)],
    ["Enter", (row: HTMLElement) => fireEvent.keyDown(row, { key: "Enter" })],
    ["Space", (row: HTMLElement) => fireEvent.keyDown(row, { key: " " })],
  ])("opens the row's dialog on %s", (_name, press) => {
    renderPanel();
    const row = rowOf("Baraka");
    expect(row.tabIndex).toBe(0);
    press(row);
    const dialog = screen.getByRole("dialog", { name: "Baraka" });
    expect(dialog.textContent).toContain("Taarifa kamili ya rekodi hii.");
    expect(dialog.textContent).toContain("Kiongozi");
  });

  it("ignores other keys", () => {
    renderPanel();
    fireEvent.keyDown(rowOf("Asha"), { key: "a" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows an em dash for an empty value and hands focus back on close", () => {
    renderPanel();
    const row = rowOf("Asha");
    row.focus();
    fireEvent.keyDown(row, { key: "Enter" });
    expect(screen.getByText("Maelezo").nextSibling?.textContent).toBe("—");
    fireEvent.keyDown(document, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(row);
  });
});

describe("RecordListOrEmpty", () => {
  it.each([
    ["rows", rows, "Wanachama", "Hakuna mwanachama"],
    ["no rows", [], "Hakuna mwanachama", "Wanachama"],
  ])("with %s shows only the right one of panel and empty state", (_name, shownRows, shown, hidden) => {
    render(
      <RecordListOrEmpty
        title="Wanachama"
        subtitle="Orodha"
        columns={columns}
        rows={shownRows}
        rowKey={(row) => row.id}
        describe={(row) => ({ title: row.name, fields: [] })}
        empty={{ title: "Hakuna mwanachama", description: "Orodha ni tupu." }}
      />,
    );
    expect(screen.getByText(shown)).toBeTruthy();
    expect(screen.queryByText(hidden)).toBeNull();
  });
});

describe("RecordDetailDialog closing", () => {
  const closers: [string, () => void][] = [
    ["Escape", () => fireEvent.keyDown(document, { key: "Escape" })],
    ["outside press", () => fireEvent.mouseDown(document.querySelector(".overlay")!)],
    ["close icon", () => fireEvent.click(screen.getAllByRole("button", { name: "Funga" })[0])],
    ["Funga button", () => fireEvent.click(screen.getAllByRole("button", { name: "Funga" })[1])],
  ];
  it.each(closers)("closes on %s", (_name, close) => {
    let closed = 0;
    render(<RecordDetailDialog title="Rekodi" fields={[]} onClose={() => (closed += 1)} />);
    close();
    expect(closed).toBe(1);
  });

  it("does not close on a press inside the dialog", () => {
    let closed = 0;
    render(<RecordDetailDialog title="Rekodi" fields={[]} onClose={() => (closed += 1)} />);
    fireEvent.mouseDown(screen.getByRole("dialog"));
    expect(closed).toBe(0);
  });

  it("puts Funga before the actions in the footer", () => {
    render(
      <RecordDetailDialog title="Rekodi" fields={[]} onClose={() => {}} actions={[{ label: "Idhinisha", run: async () => true }]} />,
    );
    const footer = document.querySelector(".dialog-footer")!;
    expect(Array.from(footer.querySelectorAll("button")).map((b) => b.textContent)).toEqual(["Funga", "Idhinisha"]);
  });
});

describe("RecordDetailDialog actions", () => {
  function deferred() {
    let resolve!: (answer: boolean) => void;
    const promise = new Promise<boolean>((done) => (resolve = done));
    return { promise, resolve };
  }

  it.each([
    [true, 1],
    [false, 0],
  ])("waits for the answer %s (closes %i times)", async (answer, expectedCloses) => {
    const pending = deferred();
    let closed = 0;
    render(
      <RecordDetailDialog
        title="Ombi"
        fields={[]}
        onClose={() => (closed += 1)}
        actions={[
          { label: "Idhinisha", run: () => pending.promise },
          { label: "Kataa", run: async () => false },
        ]}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Idhinisha" }));
    const busy = screen.getByRole("button", { name: "Inahifadhi…" }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    expect(busy.querySelector(".spin")).not.toBeNull();
    expect((screen.getByRole("button", { name: "Kataa" }) as HTMLButtonElement).disabled).toBe(true);
    expect(closed).toBe(0);
    await act(async () => pending.resolve(answer));
    expect(closed).toBe(expectedCloses);
    expect((screen.getByRole("button", { name: "Idhinisha" }) as HTMLButtonElement).disabled).toBe(false);
  });

  it("keeps the dialog open when the action throws", async () => {
    let closed = 0;
    render(
      <RecordDetailDialog
        title="Ombi"
        fields={[]}
        onClose={() => (closed += 1)}
        actions={[{ label: "Idhinisha", run: () => Promise.reject(new Error("hitilafu")) }]}
      />,
    );
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Idhinisha" })));
    expect(closed).toBe(0);
    expect((screen.getByRole("button", { name: "Idhinisha" }) as HTMLButtonElement).disabled).toBe(false);
  });
});

describe("RecordDetailDialog questions", () => {
  const reverse = (run: RecordAction["run"], extra: Partial<RecordAction> = {}): RecordAction => ({
    label: "Batilisha",
    run,
    asks: { confirmLabel: "Batilisha rekodi", explanation: "Rekodi itabaki kwenye orodha.", danger: true },
    ...extra,
  });

  function typeReason(text: string) {
    fireEvent.change(screen.getByLabelText("Sababu"), { target: { value: text } });
  }

  it("asks for the reason first, then runs with it and keeps a refusal in the dialog with the text typed", async () => {
    const answers: ActionAnswers[] = [];
    let closed = 0;
    let answer: boolean | string = "Andika sababu.";
    render(
      <RecordDetailDialog
        title="MRJ-1"
        fields={[]}
        onClose={() => (closed += 1)}
        actions={[reverse(async (given) => (answers.push(given), answer))]}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Batilisha" }));
    expect(answers).toEqual([]);
    expect(document.activeElement).toBe(screen.getByLabelText("Sababu"));
    // Only the close icon is left: the footer now holds "Rudi" and the confirm button.
    expect(screen.getAllByRole("button", { name: "Funga" })).toHaveLength(1);
    typeReason("Kiasi kiliandikwa vibaya");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Batilisha rekodi" })));
    expect(answers).toEqual([{ reason: "Kiasi kiliandikwa vibaya", amount: Number.NaN }]);
    expect(screen.getByRole("alert").textContent).toBe("Andika sababu.");
    expect((screen.getByLabelText("Sababu") as HTMLTextAreaElement).value).toBe("Kiasi kiliandikwa vibaya");
    expect(closed).toBe(0);
    answer = true;
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Batilisha rekodi" })));
    expect(closed).toBe(1);
  });

  it("goes back to the record's buttons without running", () => {
    let runs = 0;
    render(<RecordDetailDialog title="MRJ-1" fields={[]} onClose={() => {}} actions={[reverse(async () => (runs += 1, true))]} />);
    fireEvent.click(screen.getByRole("button", { name: "Batilisha" }));
    fireEvent.click(screen.getByRole("button", { name: "Rudi" }));
    expect(screen.queryByLabelText("Sababu")).toBeNull();
    expect(screen.getByRole("button", { name: "Batilisha" })).toBeTruthy();
    expect(runs).toBe(0);
  });

  it("shows why a blocked action cannot run instead of asking", () => {
    let runs = 0;
    render(
      <RecordDetailDialog
        title="MKP-1"
        fields={[]}
        onClose={() => {}}
        actions={[reverse(async () => (runs += 1, true), { blockedBy: "Batilisha marejesho ya mkopo huu kwanza." })]}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Batilisha" }));
    expect(screen.getByRole("alert").textContent).toBe("Batilisha marejesho ya mkopo huu kwanza.");
    expect(screen.queryByLabelText("Sababu")).toBeNull();
    expect(runs).toBe(0);
  });

  it("asks an amount starting at the most allowed", async () => {
    const answers: ActionAnswers[] = [];
    const waive: RecordAction = {
      label: "Samehe faini",
      run: async (given) => (answers.push(given), true),
      asks: { confirmLabel: "Samehe", explanation: "Sehemu ya salio.", amount: { label: "Kiasi cha kusamehe", max: 4000 } },
    };
    render(<RecordDetailDialog title="FNI-1" fields={[]} onClose={() => {}} actions={[waive]} />);
    fireEvent.click(screen.getByRole("button", { name: "Samehe faini" }));
    typeReason("Msiba");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Samehe" })));
    expect(answers).toEqual([{ reason: "Msiba", amount: 4000 }]);
  });
});
