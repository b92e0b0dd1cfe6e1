// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import type { MemberFileReading } from "../../import/readMemberFile";
import { ImportForm } from "./ImportForm";
import type { ExistingMember } from "./importRows";

afterEach(cleanup);

const group: ExistingMember[] = [{ number: "UP-01", name: "Asha Mussa", phone: "0712 000 111" }];

function Chooser({ existing }: { existing: readonly ExistingMember[] }) {
  const [reading, setReading] = useState<MemberFileReading | null>(null);
  const [error, setError] = useState("");
  return <ImportForm existing={existing} reading={reading} error={error} onReading={setReading} onError={setError} />;
}

async function choose(file: File) {
  const input = document.querySelector<HTMLInputElement>("input[type=file]")!;
  Object.defineProperty(input, "files", { value: [file], configurable: true });
  await act(async () => {
    fireEvent.change(input);
  });
}

function previewLines(): string[] {
  return Array.from(document.querySelectorAll(".import-preview-head span")).map((line) => line.textContent ?? "");
}

describe("member import preview", () => {
  it("shows who will be added with their dates, who is skipped, and the rows left out for their dates", async () => {
    render(<Chooser existing={group} />);
    const csv = [
      "Namba,Jina,Simu,Tarehe ya kujiunga",
      "up-01,Mtu Yule Yule,0799,01/01/2024",
      "UP-07,Juma Ali,0713,15/01/2025",
      ",asha mussa,+255 712 000 111,02/01/2024",
      "UP-08,Neema Joseph,0714,2025-31-01",
      "UP-09,Said Omari,,",
    ].join("\n");
    await choose(new File([csv], "orodha.csv", { type: "text/csv" }));

    expect(previewLines()).toEqual([
      "Wanachama 2 tayari kuingizwa · CSV · vichwa kwenye mstari 1",
      "Wanachama 2 watarukwa kwa sababu tayari wapo kwenye kikundi au wamerudiwa kwenye faili.",
    ]);
    const rows = screen.getAllByRole("row").map((row) => Array.from(row.children, (cell) => cell.textContent));
    expect(rows[0]).toEqual(["Namba", "Jina", "Simu", "Tarehe ya kujiunga"]);
    expect(rows[1]).toEqual(["UP-07", "Juma Ali", "0713", "15 Jan 2025"]);
    expect(rows[2]?.slice(0, 3)).toEqual(["UP-09", "Said Omari", "—"]);
    const problems = screen.getByRole("alert");
    expect(problems.textContent).toContain("andika siku/mwezi/mwaka, mfano 15/01/2025");
    expect(Array.from(problems.querySelectorAll("li"), (item) => item.textContent)).toEqual(["Mstari 5: Neema Joseph — “2025-31-01”"]);
  });

  it("says how many rows were left out past the limit and lists no problem when there is none", () => {
    const reading: MemberFileReading = {
      ok: true,
      fileName: "kubwa.xlsx",
      sheetText: "Wanachama · vichwa kwenye mstari 1",
      rows: Array.from({ length: 8 }, (_, index) => ({
        memberNo: `K-${index + 1}`,
        name: `Mwanachama ${index + 1}`,
        phone: "",
        joinedOn: "2024-01-01",
        address: "",
        notes: "",
        status: "active" as const,
      })),
      unreadableDates: [],
      rowsPastLimit: 1240,
    };
    render(<ImportForm existing={[]} reading={reading} error="" onReading={() => {}} onError={() => {}} />);
    expect(previewLines()).toEqual([
      "Wanachama 8 tayari kuingizwa · Wanachama · vichwa kwenye mstari 1",
      "Mistari 1,240 iliyo baada ya kikomo cha mistari 500 haitaingizwa.",
    ]);
    expect(screen.getByText("Na wanachama wengine 2…")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
