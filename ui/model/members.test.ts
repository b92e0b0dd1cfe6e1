import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { averageSavingsPerActiveMember, memberMatches } from "./members";
import { CYCLE_ID, snapshotWith, TODAY } from "./testing/snapshots";
import type { MemberRow } from "./types";

const member = (id: string, status: string) => ({ id, full_name: id, status });
const saved = (id: string, memberId: string, amount: number, extra: Record<string, unknown> = {}) => ({
  id,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  kind: "savings",
  amount,
  cash_account_id: "cash-1",
  status: "posted",
  ...extra,
});
// Seven active members with 32,000 each.
const seven = Array.from({ length: 7 }, (_, index) => `a${index + 1}`);
const sevenActive = { members: seven.map((id) => member(id, "active")), share_transactions: seven.map((id) => saved(`s-${id}`, id, 32000)) };

const cases: { name: string; records: Record<string, unknown[]>; average: number }[] = [
  { name: "active members only", records: sevenActive, average: 32000 },
  {
    name: "a departed member's savings stay out of the sum as she is out of the count",
    records: { members: [...sevenActive.members, member("gone", "left")], share_transactions: [...sevenActive.share_transactions, saved("s-gone", "gone", 18000)] },
    average: 32000,
  },
  {
    name: "a suspended member's savings likewise",
    records: { members: [member("a", "active"), member("b", "suspended")], share_transactions: [saved("s1", "a", 10000), saved("s2", "b", 50000)] },
    average: 10000,
  },
  {
    name: "an active member with nothing saved counts; a reversed entry does not",
    records: { members: [member("a", "active"), member("b", "active")], share_transactions: [saved("s1", "a", 10000), saved("s2", "b", 7000, { status: "reversed" })] },
    average: 5000,
  },
  { name: "nobody active: 0", records: { members: [member("gone", "left")], share_transactions: [saved("s1", "gone", 18000)] }, average: 0 },
];

describe("shares and savings per active member", () => {
  it.each(cases)("$name", ({ records, average }) => {
    expect(averageSavingsPerActiveMember(buildLedgerView(snapshotWith(records), TODAY).members)).toBe(average);
  });
});

describe("memberMatches", () => {
  const member: MemberRow = {
    id: "1",
    number: "M-014",
    name: "Neema Mollel",
    phone: "+255 754 111 222",
    address: "",
    notes: "",
    joined: "—",
    shares: "—",
    loan: "—",
    status: "Hai",
    sex: "",
    joinedOn: "",
    shareTotal: 0,
    loanBalance: 0,
  };
  it.each([
    ["", true],
    ["neema", true],
    ["MOLLEL", true],
    ["m-014", true],
    ["754 111", true],
    ["mollel m-014", true],
    ["Juma", false],
  ])("%j matches: %s", (query, matches) => {
    expect(memberMatches(member, query)).toBe(matches);
  });
});
