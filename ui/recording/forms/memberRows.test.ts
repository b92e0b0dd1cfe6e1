import { describe, expect, it } from "vitest";
import type { ImportRow } from "../../import/memberSheet";
import { context } from "../testing/recordingFixtures";
import { buildImportPlan, existingMemberNumbers, IMPORT_ALL_EXIST_TEXT, IMPORT_NOTHING_READ_TEXT } from "./importRows";
import { buildMemberPlan } from "./memberRows";

describe("member row", () => {
  it("stores trimmed texts, nulls for empty ones and today's date when none arrives", () => {
    const plan = buildMemberPlan(
      { full_name: "  Asha Mussa ", member_no: " UP-07 ", phone: "", address: " Mbagala ", joined_on: "", notes: " " },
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
    const plan = buildMemberPlan({ full_name: "Juma", member_no: "   ", joined_on: "2025-01-09" }, context);
    expect(plan).toMatchObject({ rows: { member_no: "MCH-1234567842", joined_on: "2025-01-09" } });
  });
});

function imported(memberNo: string, name: string, extra: Partial<ImportRow> = {}): ImportRow {
  return { memberNo, name, phone: "", joinedOn: "2024-01-01", address: "", notes: "", status: "active", ...extra };
}

describe("import rows", () => {
  it("keeps numbers new to the group and to the file, whatever their letter case", () => {
    const members = [imported("ab-1", "Asha", { phone: "0712", status: "suspended" }), imported("AB-1", "Asha tena"), imported("x-9", "Juma")];
    const plan = buildImportPlan(members, ["X-9"], "orodha.xlsx", context);
    expect(plan).toEqual({
      successText: "Wanachama 1 wameingizwa kutoka orodha.xlsx; 2 walirukwa kwa sababu tayari wapo.",
      rows: [
        {
          organization_id: "org-1",
          member_no: "ab-1",
          full_name: "Asha",
          phone: "0712",
          address: null,
          joined_on: "2024-01-01",
          status: "suspended",
          notes: null,
          created_by: "user-1",
        },
      ],
    });
  });

  it("leaves out the skipped part when every member is new", () => {
    const plan = buildImportPlan([imported("1", "A"), imported("2", "B")], [], "wanachama.csv", context);
    expect(plan).toMatchObject({ successText: "Wanachama 2 wameingizwa kutoka wanachama.csv." });
  });

  it.each([
    ["nothing was read", [], [], IMPORT_NOTHING_READ_TEXT],
    ["every number exists", [imported("UP-01", "Asha")], ["up-01"], IMPORT_ALL_EXIST_TEXT],
  ])("refuses when %s", (_label, members, existing, error) => {
    expect(buildImportPlan(members, existing, "f.csv", context)).toEqual({ error });
  });

  it("reads the stored member numbers from the host's answer", () => {
    expect(existingMemberNumbers([{ member_no: "A" }, { full_name: "no number" }, null, { member_no: 7 }])).toEqual(["A"]);
    expect(existingMemberNumbers(null)).toEqual([]);
  });
});
