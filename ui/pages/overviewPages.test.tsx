// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import type { LedgerSnapshot, LedgerView } from "../model/types";
import type { OverviewPageProps } from "../foundation/pageProps";
import { DashboardPage } from "./DashboardPage";
import { MembersPage } from "./MembersPage";

const TODAY = "2026-03-01";

function overviewProps(data: LedgerView, overrides: Partial<OverviewPageProps> = {}): OverviewPageProps {
  return {
    activeView: "muhtasari",
    data,
    members: data.members,
    query: "",
    setQuery: vi.fn(),
    changeView: vi.fn(),
    notify: vi.fn(),
    openStatement: vi.fn(),
    ...overrides,
  };
}

function members(count: number, suspended: number): LedgerSnapshot {
  return {
    records: {
      members: Array.from({ length: count }, (_, index) => ({
        id: `m${index}`,
        member_no: `M-${String(index + 1).padStart(3, "0")}`,
        full_name: `Mwanachama ${index + 1}`,
        phone: `+255 71${index} 000 000`,
        status: index < suspended ? "suspended" : "active",
      })),
    },
  };
}

afterEach(cleanup);

describe("DashboardPage", () => {
  it("shows a new workspace without cycle, members or records", () => {
    render(<DashboardPage {...overviewProps(buildLedgerView({ workspaceName: "Umoja" }, TODAY))} />);
    expect(screen.getAllByText("Hakuna mzunguko").length).toBeGreaterThan(0);
    const group = screen.getByRole("heading", { name: "Umoja" }).closest("section")!;
    expect(within(group).getAllByText("Haijawekwa")).toHaveLength(4);
    expect(within(group).getAllByText("—")).toHaveLength(2);
    expect(screen.getByText("Bado hakuna mwanachama")).toBeTruthy();
    expect(screen.getByText("Bado hakuna muamala").closest(".check-item-pending")).not.toBeNull();
    expect(screen.queryByText("Shughuli za hivi karibuni")).toBeNull();
  });

  it("counts active members and opens a page from a metric card", () => {
    const props = overviewProps(buildLedgerView(members(12, 2), TODAY));
    render(<DashboardPage {...props} />);
    const card = screen.getByRole("button", { name: /Wanachama hai/ });
    expect(card.textContent).toContain("10");
    expect(card.textContent).toContain("12 jumla");
    fireEvent.click(card);
    expect(props.changeView).toHaveBeenCalledWith("wanachama");
    expect(screen.getByText("12 wamesajiliwa")).toBeTruthy();
  });

  it("lists only the four newest audit events and links to the full history", () => {
    const audit = Array.from({ length: 6 }, (_, index) => ({
      id: `a${index}`,
      action: index === 5 ? "member.created" : "fine.created",
      entity_type: "members",
      created_at: `2026-02-0${index + 1}T10:00:00Z`,
    }));
    const props = overviewProps(buildLedgerView({ records: { audit_logs: audit } }, TODAY));
    render(<DashboardPage {...props} />);
    const items = document.querySelectorAll(".activity-item");
    expect(items).toHaveLength(4);
    expect(items[0].textContent).toContain("Mwanachama ameongezwa");
    fireEvent.click(screen.getByRole("button", { name: "Historia yote" }));
    expect(props.changeView).toHaveBeenCalledWith("mipangilio");
  });
});

describe("MembersPage", () => {
  const data = buildLedgerView(members(3, 0), TODAY);

  it.each([
    ["", 3],
    ["711", 1],
    ["m-003", 1],
    ["hakuna kitu", 0],
  ])("search %j shows %i rows and the footer", (query, shown) => {
    render(<MembersPage {...overviewProps(data, { activeView: "wanachama", query })} />);
    expect(document.querySelectorAll("tbody tr")).toHaveLength(shown);
    expect(screen.getByText(`Inaonyesha ${shown} kati ya wanachama 3`)).toBeTruthy();
  });

  it("edits the shared page query and opens a member's dialog", () => {
    const props = overviewProps(data, { activeView: "wanachama" });
    render(<MembersPage {...props} />);
    fireEvent.change(screen.getByPlaceholderText("Tafuta jina, namba au simu…"), { target: { value: "neema" } });
    expect(props.setQuery).toHaveBeenCalledWith("neema");
    fireEvent.keyDown(screen.getByText("Mwanachama 2").closest("tr")!, { key: "Enter" });
    const dialog = screen.getByRole("dialog", { name: "Mwanachama 2" });
    expect(dialog.textContent).toContain("Mwanachama M-002");
    expect(within(dialog).getByText("Anwani").nextSibling?.textContent).toBe("—");
  });

  it("shows the empty state without members", () => {
    render(<MembersPage {...overviewProps(buildLedgerView(members(0, 0), TODAY), { activeView: "wanachama" })} />);
    expect(screen.getByText("Bado hakuna mwanachama")).toBeTruthy();
    expect(document.querySelector("table")).toBeNull();
  });

  it("shows an average of TZS 0 when no member is active", () => {
    render(<MembersPage {...overviewProps(buildLedgerView(members(2, 2), TODAY), { activeView: "wanachama" })} />);
    const card = screen.getByText("Wastani wa akiba").closest(".metric-card")!;
    expect(card.querySelector(".metric-value")?.textContent).toBe("TZS 0");
  });
});
