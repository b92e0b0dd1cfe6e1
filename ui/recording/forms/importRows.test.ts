import { describe, expect, it } from "vitest";
import type { ImportRow } from "../../import/memberSheet";
import { context } from "../testing/recordingFixtures";
import {
  buildImportPlan,
  existingMembers,
  IMPORT_ALL_EXIST_TEXT,
  IMPORT_NOTHING_READ_TEXT,
  sortImportedMembers,
  type ExistingMember,
} from "./importRows";

function imported(memberNo: string, name: string, extra: Partial<ImportRow> = {}): ImportRow {
  return { memberNo, name, phone: "", joinedOn: "2024-01-01", address: "", notes: "", status: "active", ...extra };
}

function stored(number: string, name = "", phone = ""): ExistingMember {
  return { number, name, phone };
}

describe("import rows", () => {
  it("keeps numbers new to the group and to the file, whatever their letter case", () => {
    const members = [imported("ab-1", "Asha", { phone: "0712", status: "suspended" }), imported("AB-1", "Asha tena"), imported("x-9", "Juma")];
    const plan = buildImportPlan(members, [stored("X-9")], "orodha.xlsx", context);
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

  it("stores the sex the file gives and nothing for a member whose sex it does not give", () => {
    const plan = buildImportPlan([imported("1", "Asha", { sex: "female" }), imported("2", "Juma")], [], "f.xlsx", context);
    expect(plan).toMatchObject({ rows: [{ full_name: "Asha", sex: "female" }, { full_name: "Juma" }] });
    expect("rows" in plan && plan.rows[1]).not.toHaveProperty("sex");
  });

  it("leaves out the skipped part when every member is new", () => {
    const plan = buildImportPlan([imported("1", "A"), imported("2", "B")], [], "wanachama.csv", context);
    expect(plan).toMatchObject({ successText: "Wanachama 2 wameingizwa kutoka wanachama.csv." });
  });

  it.each([
    ["nothing was read", [], [], IMPORT_NOTHING_READ_TEXT],
    ["every number exists", [imported("UP-01", "Asha")], [stored("up-01")], IMPORT_ALL_EXIST_TEXT],
  ])("refuses when %s", (_label, members, existing, error) => {
    expect(buildImportPlan(members, existing, "f.csv", context)).toEqual({ error });
  });

  it("reads the stored members from the host's answer", () => {
    expect(
      existingMembers([
        { member_no: "A", full_name: "Asha Mussa", phone: "0712" },
        { full_name: "Bila Namba" },
        null,
        "row",
        { member_no: 7, full_name: ["x"], phone: 712 },
      ]),
    ).toEqual([stored("A", "Asha Mussa", "0712"), stored("", "Bila Namba"), stored("")]);
    expect(existingMembers(null)).toEqual([]);
  });
});

describe("importing the same people again", () => {
  const group = [stored("UP-01", "Asha Mussa", "+255 712 000 111"), stored("UP-02", "Juma Ali", ""), stored("", "", "")];

  it.each<[string, ImportRow, boolean]>([
    ["the same number in other letter case and spacing", imported(" up-01 ", "Mtu Mwingine"), true],
    ["a new number but the same name and phone, written otherwise", imported("MCH-1-1", "  asha   MUSSA", { phone: "0712000111" }), true],
    ["a new number, the same name and no phone on either side", imported("MCH-1-2", "Juma Ali"), true],
    ["the same name with another phone", imported("MCH-1-3", "Asha Mussa", { phone: "0712000999" }), false],
    ["the same phone with another name", imported("MCH-1-4", "Neema Mussa", { phone: "0712 000 111" }), false],
    ["a longer name that starts the same", imported("MCH-1-5", "Juma Alim"), false],
  ])("treats %s as present: %s", (_label, member, present) => {
    expect(sortImportedMembers([member], group)).toEqual({ kept: present ? [] : [member], skipped: present ? 1 : 0 });
  });

  it("adds no one on a second import of a file without member numbers", () => {
    // Without a number column each reading makes fresh numbers, so only name and phone can match.
    const firstReading = [imported("MCH-100001-1", "Zawadi Hamisi", { phone: "0713 111 222" }), imported("MCH-100001-2", "Said Omari")];
    const secondReading = [imported("MCH-200002-1", "Zawadi Hamisi", { phone: "0713 111 222" }), imported("MCH-200002-2", "Said Omari")];
    const storedAfterFirst = firstReading.map((member) => stored(member.memberNo, member.name, member.phone));
    expect(sortImportedMembers(firstReading, [])).toEqual({ kept: firstReading, skipped: 0 });
    expect(buildImportPlan(secondReading, storedAfterFirst, "orodha.csv", context)).toEqual({ error: IMPORT_ALL_EXIST_TEXT });
  });

  it("keeps the first of two rows of one person in the same file", () => {
    const rows = [imported("A-1", "Rehema Ally", { phone: "0714" }), imported("A-2", "REHEMA ALLY", { phone: "0714" }), imported("A-3", "Rehema Ally")];
    expect(sortImportedMembers(rows, [])).toEqual({ kept: [rows[0], rows[2]], skipped: 1 });
  });
});
