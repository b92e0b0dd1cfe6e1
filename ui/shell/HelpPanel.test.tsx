// @vitest-environment jsdom
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { HelpPanel } from "./HelpPanel";

afterEach(cleanup);

describe("HelpPanel", () => {
  it("explains flat interest with a worked loan, the cycle's profit and the share-out by shares", () => {
    render(<HelpPanel onClose={vi.fn()} onNavigate={vi.fn()} />);
    const topics = screen.getByRole("region", { name: "Jinsi hesabu zinavyofanyika" });
    const text = (title: string) => within(topics).getByText(title).nextElementSibling!.textContent;
    expect(text("Riba ya mkopo")).toContain("Mkopo wa TZS 100,000 kwa riba ya 10% hurejeshwa TZS 110,000 kwa jumla.");
    expect(text("Faida ya mzunguko")).toContain("ukiondoa matumizi");
    expect(text("Mgao wa mwisho wa mzunguko")).toContain("faida ÷ hisa zote × hisa zake");
  });
});
