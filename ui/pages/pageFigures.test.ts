import { describe, expect, it } from "vitest";
import { buildLedgerView } from "../model/ledgerView";
import type { CashbookEntry, MemberRow } from "../model/types";
import {
  attendanceSummary,
  currentShareOuts,
  groupTransactionCount,
  linesOfShareOuts,
  memberMatches,
  openJamiiLoanCount,
  pendingApplications,
  signedCashAmount,
  sourceTypeText,
} from "./pageFigures";

const TODAY = "2026-03-01";

describe("pendingApplications", () => {
  it("drops applications that a loan points to", () => {
    const view = buildLedgerView(
      {
        records: {
          loan_applications: [
            { id: "a1", reference: "OMB-1", status: "approved" },
            { id: "a2", reference: "OMB-2", status: "pending" },
          ],
          loans: [{ id: "l1", application_id: "a1", principal: 1000, status: "active" }],
        },
      },
      TODAY,
    );
    expect(pendingApplications(view).map((application) => application.reference)).toEqual(["OMB-2"]);
  });
});

describe("openJamiiLoanCount", () => {
  it("counts interest-free loans still owed, not grants", () => {
    const view = buildLedgerView(
      {
        records: {
          jamii_payouts: [
            { id: "p1", payout_type: "grant", amount: 10000 },
            { id: "p2", payout_type: "interest_free_loan", amount: 20000 },
            { id: "p3", payout_type: "interest_free_loan", amount: 5000 },
          ],
          jamii_repayments: [
            { id: "r1", payout_id: "p2", amount: 5000 },
            { id: "r2", payout_id: "p3", amount: 5000 },
          ],
        },
      },
      TODAY,
    );
    expect(openJamiiLoanCount(view)).toBe(1);
    expect(view.totals.jamiiLoansOutstanding).toBe(15000);
  });
});

describe("groupTransactionCount", () => {
  it("adds every money record kind but not meetings, applications or audit events", () => {
    const counts = {
      ...buildLedgerView({}, TODAY).counts,
      shares: 1,
      loans: 2,
      repayments: 3,
      fines: 4,
      income: 5,
      expenses: 6,
      jamiiContributions: 7,
      jamiiPayouts: 8,
      jamiiRepayments: 9,
      meetings: 100,
      loanApplications: 100,
      auditEvents: 100,
    };
    expect(groupTransactionCount(counts)).toBe(45);
  });
});

describe("attendanceSummary", () => {
  it("counts late members as attending", () => {
    const meeting = { ...buildLedgerView({ records: { meetings: [{ id: "m" }] } }, TODAY).meetings[0], present: 10, late: 2, absent: 3 };
    expect(attendanceSummary(meeting)).toBe("12 walihudhuria · 3 hawakufika");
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

describe("cash book texts", () => {
  const entry = (direction: "in" | "out", amount: number) => ({ direction, amount }) as CashbookEntry;
  it.each([
    [entry("in", 1500), "+TZS 1,500"],
    [entry("out", 2500), "\u2212TZS 2,500"],
  ])("signs %j as %s", (cashEntry, text) => {
    expect(signedCashAmount(cashEntry)).toBe(text);
  });

  it("writes a source table name with blanks", () => {
    expect(sourceTypeText("income_transactions")).toBe("income transactions");
  });
});

describe("current share-outs", () => {
  it("keeps only the current cycle's share-outs and their lines", () => {
    const view = buildLedgerView(
      {
        records: {
          cycles: [
            { id: "old", starts_on: "2025-01-01" },
            { id: "now", starts_on: "2026-01-01" },
          ],
          share_out_cycles: [
            { id: "so-old", cycle_id: "old", reference: "MGA-1" },
            { id: "so-now", cycle_id: "now", reference: "MGA-2" },
          ],
          share_out_lines: [
            { id: "x1", share_out_cycle_id: "so-old", member_id: "m" },
            { id: "x2", share_out_cycle_id: "so-now", member_id: "m" },
          ],
        },
      },
      TODAY,
    );
    const shareOuts = currentShareOuts(view);
    expect(shareOuts.map((shareOut) => shareOut.reference)).toEqual(["MGA-2"]);
    expect(linesOfShareOuts(view, shareOuts).map((line) => line.id)).toEqual(["x2"]);
  });
});
