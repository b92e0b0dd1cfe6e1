import { describe, expect, it } from "vitest";
import { context, viewWith } from "../testing/recordingFixtures";
import { buildMemberPlan, memberNumberRefusal } from "./memberRows";

describe("member row", () => {
  const view = viewWith();

  it("stores trimmed texts, nulls for empty ones and today's date when none arrives", () => {
    const plan = buildMemberPlan(
      { full_name: "  Asha Mussa ", member_no: " UP-07 ", phone: "", address: " Mbagala ", joined_on: "", notes: " " },
      view,
      context,
    );
    expect(plan).toEqual({
      table: "members",
      successText: "Mwanachama ameongezwa kwenye kikundi.",
      rows: {
        organization_id: "org-1",
        member_no: "UP-07",
        full_name: "Asha Mussa",
        phone: null,
        address: "Mbagala",
        joined_on: "2026-08-02",
        status: "active",
        notes: null,
        created_by: "user-1",
      },
    });
  });

  it("makes an MCH number when none is typed", () => {
    const plan = buildMemberPlan({ full_name: "Juma", member_no: "   ", joined_on: "2025-01-09" }, view, context);
    expect(plan).toMatchObject({ rows: { member_no: "MCH-1234567842", joined_on: "2025-01-09" } });
  });
});

describe("member checks", () => {
  const view = viewWith();

  it.each<[string, Record<string, string>, { refusal: string; field: string }]>([
    ["a name of blanks", { full_name: "   ", member_no: "UP-09" }, { refusal: "Andika jina la mwanachama.", field: "full_name" }],
    ["another member's number", { full_name: "Zuhura", member_no: "UP-02" }, { refusal: "Namba UP-02 tayari ni ya mwanachama mwingine.", field: "member_no" }],
    ["that number in other case, with blanks", { full_name: "Zuhura", member_no: " up-02 " }, { refusal: "Namba up-02 tayari ni ya mwanachama mwingine.", field: "member_no" }],
  ])("refuses %s", (_case, values, refusal) => {
    expect(buildMemberPlan(values, view, context)).toEqual(refusal);
  });

  it("lets the edit keep the member's own number", () => {
    expect(memberNumberRefusal(view, "UP-02", "m2")).toBe("");
    expect(memberNumberRefusal(view, "UP-02", "m1")).toBe("Namba UP-02 tayari ni ya mwanachama mwingine.");
  });
});
