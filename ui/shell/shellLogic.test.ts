import { describe, expect, it } from "vitest";
import { filterNavigation } from "./navigation";
import { notificationEntries } from "./notifications";
import { PAGES, pageActions } from "./pages";
import { testView } from "../model/testing/testView";
import { userSummary } from "./userSummary";

describe("palette filtering", () => {
  const labels = (query: string) => filterNavigation(query).map((item) => item.label);

  it.each([
    ["fa", ["Faini"]],
    ["MIKOPO", ["Mikopo"]],
    ["jamii", ["Mfuko wa Jamii"]],
    ["hakuna kitu", []],
  ])("%j lists %j", (query, expected) => {
    expect(labels(query)).toEqual(expected);
  });

  it("lists all eleven pages in navigation order for an empty query, never the settings", () => {
    expect(labels("")).toEqual([
      "Muhtasari",
      "Wanachama",
      "Mikutano",
      "Hisa na akiba",
      "Mfuko wa Jamii",
      "Mikopo",
      "Marejesho",
      "Faini",
      "Kitabu cha fedha",
      "Mgao",
      "Ripoti",
    ]);
  });
});

describe("page actions", () => {
  it("hides the secondary buttons from plain members only", () => {
    const labels = (role: string) => {
      const { secondary, primary } = pageActions("jamii", role);
      return [...secondary.map((action) => action.label), primary?.label];
    };
    expect(labels("treasurer")).toEqual(["Rekodi mchango", "Rekodi marejesho", "Toa msaada"]);
    expect(labels("member")).toEqual(["Toa msaada"]);
  });

  it("offers the transfer beside the cash count on the cash book page, not to plain members", () => {
    expect(pageActions("fedha", "treasurer").secondary.map((action) => [action.label, action.type])).toEqual([
      ["Hakiki fedha", "reconciliation"],
      ["Hamisha fedha", "transfer"],
    ]);
    expect(pageActions("fedha", "member").secondary).toEqual([]);
  });

  it("gives the overview, reports and settings no buttons", () => {
    for (const key of ["muhtasari", "ripoti", "mipangilio"] as const) {
      expect(pageActions(key, "chairperson")).toEqual({ secondary: [], primary: undefined });
    }
    expect(PAGES.mgao.title).toBe("Mgao wa mzunguko");
  });
});

describe("user summary", () => {
  it.each([
    ["chairperson", "Mwenyekiti"],
    ["loan_committee", "Kamati ya mikopo"],
    ["mhazini_msaidizi", "mhazini_msaidizi"],
  ])("names the role %s as %s", (role, label) => {
    expect(userSummary(testView({ role })).roleLabel).toBe(label);
  });

  it("gives initials, details and the group's status", () => {
    expect(userSummary(testView())).toMatchObject({
      initials: "AJ",
      displayName: "Amina Juma",
      email: "amina@umoja.tz",
      organizationStatus: "Hai",
    });
  });
});

describe("notification entries", () => {
  const titles = (options: Parameters<typeof testView>[0]) =>
    notificationEntries(testView(options)).map(({ title, page }) => [title, page]);

  it("invites to add members and set a cycle in an empty group", () => {
    expect(titles({ members: 0, withCycle: false })).toEqual([
      ["Anza kwa kuongeza wanachama", "wanachama"],
      ["Weka mzunguko wa kikundi", "mipangilio"],
    ]);
  });

  it("counts the members and names the current cycle", () => {
    expect(titles({ members: 3 })).toEqual([
      ["Wanachama 3 wamesajiliwa", "wanachama"],
      ["Mzunguko wa sasa", "mikutano"],
    ]);
  });
});
