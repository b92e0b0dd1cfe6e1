import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import { CYCLE_ID, members, snapshotWith, TODAY } from "./testing/snapshots";

const build = (records: Record<string, unknown[]> = {}) => buildLedgerView(snapshotWith(records), TODAY);

describe("an empty snapshot", () => {
  it.each([{ records: {} }, {}])("gives the defaults named after the workspace (%j)", (extra) => {
    const view = buildLedgerView({ workspaceName: "Kikundi cha Tumaini", user: null, ...extra }, TODAY);
    expect(view.organization).toMatchObject({ name: "Kikundi cha Tumaini", status: "active", groupType: "vicoba", currencyCode: "TZS", openingCash: 0 });
    expect(view.cycle).toBeNull();
    expect(view.members).toEqual([]);
    expect(view.cashbookEntries).toEqual([]);
    expect(view.auditEvents).toEqual([]);
    expect(Object.values(view.totals).every((value) => value === 0)).toBe(true);
    expect(Object.values(view.counts).every((value) => value === 0)).toBe(true);
    expect(view.shareOutVerification).toEqual({ draftRecords: 0, eligibleMembers: 0, outstandingLoans: 0, finesDue: 0 });
  });
});

describe("reading rules applied to the snapshot", () => {
  it("reads ill-typed fields as 0, empty text or the default", () => {
    const view = build({
      members: [{ id: "m1", full_name: 42, status: ["left"], phone: null }],
      share_transactions: [
        { id: "s1", member_id: "m1", amount: " 5000 ", share_count: "2", status: "posted" },
        { id: "s2", member_id: "m1", amount: { value: 7 }, share_count: true, status: "posted" },
      ],
      cash_accounts: [{ id: "cash-1", name: "Taslimu", is_active: "no" }],
    });
    expect(view.members[0]).toMatchObject({ name: "", phone: "—", status: "Hai", shares: "TZS 5,000" });
    expect(view.shares.map((row) => [row.amount, row.shareCount, row.memberName])).toEqual([
      [5000, 2, ""],
      [0, 1, ""],
    ]);
    expect(view.cashAccounts).toHaveLength(1);
  });

  it("reads payloads that are not objects as rows without fields, and a table that is not a list as empty", () => {
    const view = build({ members: [[1, 2], 7, null], loans: "none" as unknown as unknown[] });
    expect(view.members).toHaveLength(3);
    expect(view.members[0]).toMatchObject({ id: "", name: "", status: "Hai", joined: "—" });
    expect(view.loans).toEqual([]);
  });
});

describe("current cycle", () => {
  it.each([
    {
      name: "equal start dates: the one created first",
      cycles: [{ id: "a", starts_on: "2026-01-01" }, { id: "b", starts_on: "2026-01-01" }],
      current: "a",
    },
    {
      name: "a closed cycle gives way to the latest one not closed",
      cycles: [{ id: "a", starts_on: "2026-01-01", status: "active" }, { id: "b", starts_on: "2026-06-01", status: "closed" }],
      current: "a",
    },
    {
      name: "every cycle closed: the latest start",
      cycles: [{ id: "a", starts_on: "2026-01-01", status: "closed" }, { id: "b", starts_on: "2026-06-01", status: "closed" }],
      current: "b",
    },
    {
      name: "a cycle without start date only when none has one",
      cycles: [{ id: "a" }, { id: "b", starts_on: "2025-01-01" }],
      current: "b",
    },
    { name: "none has a start date", cycles: [{ id: "a" }, { id: "b" }], current: "a" },
  ])("$name", ({ cycles, current }) => {
    expect(build({ cycles }).cycle?.id).toBe(current);
  });

  it("fills the cycle's defaults", () => {
    expect(build({ cycles: [{ id: "c", default_interest_rate: 10, default_loan_months: "6" }] }).cycle).toMatchObject({
      interestRate: 10,
      loanMonths: 6,
      accountingBasis: "cash",
      jamiiEndTreatment: "carry_forward",
      policySnapshot: {},
      status: "active",
    });
  });
});

describe("members", () => {
  it.each([
    ["active", "Hai"],
    ["inactive", "Hai"],
    [undefined, "Hai"],
    ["suspended", "Amesimamishwa"],
    ["left", "Amejitoa"],
  ])("status %s shows %s", (status, label) => {
    expect(build({ members: [{ id: "m1", full_name: "Asha", status }] }).members[0].status).toBe(label);
  });

  it("counts only Hai members as active and shows totals", () => {
    const view = build({
      members: [
        { id: "m1", full_name: "Asha", status: "inactive", joined_on: "2026-08-02", phone: "0712" },
        { id: "m2", full_name: "Juma", status: "suspended" },
        { id: "m3", full_name: "Neema", status: "left" },
      ],
      share_transactions: [
        { id: "s1", member_id: "m1", kind: "shares", amount: 20000, cycle_id: "old", status: "posted" },
        { id: "s2", member_id: "m1", kind: "savings", amount: 5000.5, status: "posted" },
        { id: "s3", member_id: "m1", kind: "shares", amount: 90000, status: "reversed" },
      ],
    });
    expect(view.totals).toMatchObject({ activeMembers: 1, totalMembers: 3, shares: 25000.5 });
    expect(view.members[0]).toMatchObject({ joined: "02 Ago 2026", phone: "0712", shares: "TZS 25,000.5", loan: "—" });
    expect(view.memberOptions).toEqual([
      { id: "m1", number: "", name: "Asha", status: "inactive" },
      { id: "m2", number: "", name: "Juma", status: "suspended" },
      { id: "m3", number: "", name: "Neema", status: "left" },
    ]);
  });
});

describe("loans", () => {
  const loan = { id: "l1", member_id: "m1", cycle_id: CYCLE_ID, reference: "MKP-1", principal: 100000, interest_rate: 10, status: "active", due_on: "2026-12-31" };

  it("falls back to flat interest and leaves a reversed repayment out of the balance and the total", () => {
    const view = build({
      members: members("Asha"),
      loans: [loan],
      repayments: [
        { id: "r1", loan_id: "l1", member_id: "m1", amount: 60000, interest_amount: 10000, principal_amount: 50000, status: "posted" },
        { id: "r2", loan_id: "l1", member_id: "m1", amount: 50000, interest_amount: 0, principal_amount: 50000, status: "reversed" },
      ],
    });
    expect(view.loans[0]).toMatchObject({ interestAmount: 10000, totalDue: 110000, amountRepaid: 60000, balance: 50000, status: "active", memberName: "Asha" });
    expect(view.loanOptions).toEqual([
      {
        id: "l1",
        reference: "MKP-1",
        memberId: "m1",
        memberName: "Asha",
        balance: 50000,
        principalOutstanding: 50000,
        interestOutstanding: 0,
        totalDue: 110000,
        amountRepaid: 60000,
        dueOn: "2026-12-31",
        status: "active",
      },
    ]);
    expect(view.totals).toMatchObject({ repayments: 60000, outstandingLoans: 50000 });
    expect(view.members[0].loan).toBe("TZS 50,000");
    expect(view.repayments.map((row) => row.loanReference)).toEqual(["MKP-1", "MKP-1"]);
  });

  it("falls back to flat interest rounded exactly to the shilling, halves upward", () => {
    const view = build({ loans: [{ ...loan, principal: 1500, interest_rate: 5.1 }] });
    expect(view.loans[0]).toMatchObject({ interestAmount: 77, totalDue: 1577, balance: 1577 });
  });

  it("keeps stored interest and total due when they are set", () => {
    const view = build({ loans: [{ ...loan, interest_amount: 12000, total_due: 115000 }] });
    expect(view.loans[0]).toMatchObject({ interestAmount: 12000, totalDue: 115000, balance: 115000 });
  });

  it("shows a loan repaid beyond its total as paid and leaves it out of the options and the count", () => {
    const view = build({ loans: [loan], repayments: [{ id: "r1", loan_id: "l1", amount: 120000, status: "posted" }] });
    expect(view.loans[0]).toMatchObject({ balance: 0, status: "paid" });
    expect(view.loanOptions).toEqual([]);
    expect(view.counts.loans).toBe(0);
  });

  it.each([
    { stored: "active", due: "2026-12-31", rowStatus: "active", outstanding: true },
    { stored: "due_soon", due: TODAY, rowStatus: "due_soon", outstanding: true },
    { stored: "active", due: "2026-08-01", rowStatus: "overdue", outstanding: true },
    { stored: "restructured", due: "", rowStatus: "overdue", outstanding: true },
    { stored: "closed", due: "2026-12-31", rowStatus: "closed", outstanding: false },
    { stored: "written_off", due: "2026-01-01", rowStatus: "overdue", outstanding: false },
  ])("stored $stored due $due reads $rowStatus", ({ stored, due, rowStatus, outstanding }) => {
    const view = build({ loans: [{ ...loan, status: stored, due_on: due }] });
    expect(view.loans[0]).toMatchObject({ status: rowStatus, storedStatus: stored });
    expect(view.loanOptions.map((option) => option.status)).toEqual(outstanding ? [rowStatus] : []);
  });

  it("names unknown members and loans by their fallbacks", () => {
    const view = build({
      loan_applications: [{ id: "a1", member_id: "ghost", requested_principal: "200000", requested_months: 6 }],
      repayments: [{ id: "r1", loan_id: "missing", member_id: "ghost", amount: 100, status: "posted" }],
    });
    expect(view.loanApplications[0]).toMatchObject({ memberName: "Mwanachama", amount: 200000, months: 6 });
    expect(view.repayments[0]).toMatchObject({ memberName: "Mwanachama", loanReference: "—" });
  });
});

describe("fines", () => {
  const fine = { id: "f1", member_id: "m1", cycle_id: CYCLE_ID, reference: "FNI-1", amount: 5000, payment_status: "unpaid" };
  const payment = (amount: number, category = "Malipo ya faini: FNI-1", status = "posted") => ({
    id: `p${amount}`,
    category,
    amount,
    status,
    transaction_date: "2026-07-01",
  });

  it("caps payments at the amount after the waiver and drops the surplus", () => {
    const view = build({ fines: [{ ...fine, waived_amount: 1000 }], income_transactions: [payment(3000), payment(2000)] });
    expect(view.fines[0]).toMatchObject({ amount: 4000, paidAmount: 4000, balance: 0, status: "paid" });
    expect(view.totals.finesDue).toBe(0);
  });

  it.each([
    { name: "a category without the blank pays nothing", incomes: [payment(3000, "Malipo ya faini:FNI-1")], paid: 0, status: "unpaid" },
    { name: "surrounding blanks around the reference are ignored", incomes: [payment(3000, "Malipo ya faini:   FNI-1  ")], paid: 3000, status: "partial" },
    { name: "a reversed payment pays nothing", incomes: [payment(3000, undefined, "reversed")], paid: 0, status: "unpaid" },
  ])("$name", ({ incomes, paid, status }) => {
    const view = build({ fines: [fine], income_transactions: incomes });
    expect(view.fines[0]).toMatchObject({ paidAmount: paid, balance: 5000 - paid, status });
  });

  it("still counts a fine payment without the blank as income and in the cash book", () => {
    const view = build({ fines: [fine], income_transactions: [payment(3000, "Malipo ya faini:FNI-1")] });
    expect(view.totals.income).toBe(3000);
    expect(view.cashbookEntries.map((entry) => entry.description)).toEqual(["Malipo ya faini:FNI-1"]);
  });

  it("shows a waived fine as waived with its balance, yet owed by nobody", () => {
    const view = build({ fines: [{ ...fine, payment_status: "waived", waived_amount: 0 }] });
    expect(view.fines[0]).toMatchObject({ status: "waived", balance: 5000 });
    expect(view.totals.finesDue).toBe(0);
    expect(view.shareOutVerification.finesDue).toBe(0);
  });

  it("lets a payment that names its fine's id pay that fine only", () => {
    const view = build({
      fines: [fine, { ...fine, id: "f2" }],
      income_transactions: [{ ...payment(2000), fine_id: "f2" }, payment(500)],
    });
    expect(view.fines.map((row) => [row.id, row.paidAmount, row.balance])).toEqual([
      ["f1", 500, 4500],
      ["f2", 2500, 2500],
    ]);
    expect(view.totals.finesDue).toBe(7000);
  });

  it("gives each fine of a shared reference the whole paid sum, capped at its own amount", () => {
    const view = build({
      fines: [fine, { ...fine, id: "f2", amount: 1000, payment_status: "" }],
      income_transactions: [payment(2500)],
    });
    expect(view.fines.map((row) => [row.paidAmount, row.balance, row.status])).toEqual([
      [2500, 2500, "partial"],
      [1000, 0, "paid"],
    ]);
  });
});

describe("cash book", () => {
  const sources = {
    organizations: [{ id: "org-1", opening_cash: 100000 }],
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", is_active: true },
      { id: "bank-1", name: "Benki", is_active: false },
    ],
    share_transactions: [
      { id: "s1", kind: "shares", amount: 50000, transaction_date: "2026-02-01", created_at: "2026-02-01T10:00:00Z", cash_account_id: "cash-1", status: "posted" },
      { id: "s2", kind: "savings", amount: 7000, transaction_date: "2026-02-01", created_at: "2026-02-01T09:00:00Z", cash_account_id: "bank-1", status: "posted" },
      { id: "s3", kind: "shares", amount: 999, transaction_date: "2026-01-01", status: "reversed" },
    ],
    loans: [{ id: "l1", principal: 30000, disbursed_on: "2026-03-01", created_at: "2026-03-01T08:00:00Z", cash_account_id: "cash-1", status: "active" }],
    repayments: [{ id: "r1", amount: 11000, payment_date: "2026-03-01", created_at: "2026-03-01T08:00:00Z", status: "posted" }],
    income_transactions: [{ id: "i1", category: "Riba ya benki", description: "", amount: 2000, transaction_date: "", status: "posted" }],
    expenses: [{ id: "e1", category: "Vifaa", description: "Daftari", amount: 3000, transaction_date: "2026-04-01", cash_account_id: "cash-1", status: "posted" }],
  };

  it("orders by date then creation time, keeps table order on full ties, and lists newest first", () => {
    const entries = build(sources).cashbookEntries;
    expect(entries.map((entry) => [entry.id, entry.direction, entry.amount, entry.runningBalance])).toEqual([
      ["expense-e1", "out", 3000, 137000],
      ["repayment-r1", "in", 11000, 140000],
      ["loan-l1", "out", 30000, 129000],
      ["share-s1", "in", 50000, 159000],
      ["share-s2", "in", 7000, 109000],
      ["income-i1", "in", 2000, 102000],
    ]);
    expect(entries.map((entry) => entry.description)).toEqual([
      "Daftari",
      "Marejesho ya mkopo",
      "Mkopo umetolewa kwa mwanachama",
      "Hisa za mwanachama",
      "Akiba ya mwanachama",
      "Riba ya benki",
    ]);
    expect(entries.map((entry) => entry.sourceType)).toEqual(["expenses", "repayments", "loans", "share_transactions", "share_transactions", "income_transactions"]);
  });

  it("ends on the cash position and names accounts, inactive ones counting in no balance", () => {
    const view = build(sources);
    expect(view.totals.cashPosition).toBe(137000);
    expect(view.cashbookEntries[0].runningBalance).toBe(view.totals.cashPosition);
    expect(view.cashbookEntries.map((entry) => entry.cashAccountName)).toEqual(["Taslimu", "Bila akaunti", "Taslimu", "Taslimu", "Bila akaunti", "Bila akaunti"]);
    // The box's 100,000 opening + 50,000 − 30,000 − 3,000; the rest of the 137,000 is on Benki, switched
    // off, or on no account.
    expect(view.cashAccounts).toEqual([{ id: "cash-1", name: "Taslimu", type: "", balance: 117000 }]);
  });

  it("enters the social fund's money as Jamii movements, naming the member", () => {
    const view = build({
      members: members("Asha", "Juma"),
      jamii_contributions: [{ id: "j1", member_id: "m1", amount: 1000, contribution_date: "2026-02-01", cash_account_id: "cash-1", status: "posted" }],
      jamii_payouts: [
        { id: "p1", beneficiary_member_id: "m2", payout_type: "interest_free_loan", amount: 500, payout_date: "2026-02-02", cash_account_id: "cash-1", status: "posted" },
        { id: "p2", beneficiary_name: "Bi. Zawadi", payout_type: "grant", amount: 200, payout_date: "2026-02-03", status: "posted" },
      ],
      jamii_repayments: [{ id: "r1", payout_id: "p1", member_id: "m2", amount: 100, payment_date: "2026-02-04", cash_account_id: "cash-1", status: "posted" }],
    });
    expect(view.cashbookEntries.map((entry) => [entry.id, entry.direction, entry.fund, entry.description, entry.memberName, entry.runningBalance])).toEqual([
      ["jamii-repayment-r1", "in", "jamii", "Marejesho ya mkopo wa Jamii", "Juma", 400],
      ["jamii-payout-p2", "out", "jamii", "Msaada wa Jamii", "Bi. Zawadi", 300],
      ["jamii-payout-p1", "out", "jamii", "Mkopo wa Jamii bila riba", "Juma", 500],
      ["jamii-contribution-j1", "in", "jamii", "Mchango wa Jamii", "Asha", 1000],
    ]);
    expect(view.totals).toMatchObject({ cashPosition: 400, loanFund: 0, jamiiBalance: 400 });
    expect(view.cashAccounts[0].balance).toBe(600);
  });

  // Hand-computed: what the box holds, split into the loan fund and the Jamii fund.
  it.each<{ name: string; records: Record<string, unknown[]>; loanFund: number; jamii: number; box: number; account: number }>([
    {
      name: "a meeting's collection: Jamii enters the box but not the loan fund",
      records: {
        share_transactions: [
          { id: "s1", kind: "shares", amount: 40000, cash_account_id: "cash-1", status: "posted" },
          { id: "s2", kind: "savings", amount: 3000, cash_account_id: "cash-1", status: "posted" },
        ],
        jamii_contributions: [{ id: "j1", amount: 36000, cash_account_id: "cash-1", status: "posted" }],
      },
      loanFund: 43000,
      jamii: 36000,
      box: 79000,
      account: 79000,
    },
    {
      name: "a grant, an interest-free loan and its repayment move only the Jamii fund; the opening cash is the loan fund's",
      records: {
        organizations: [{ id: "org-1", opening_cash: 100000 }],
        jamii_contributions: [{ id: "j1", amount: 30000, cash_account_id: "cash-1", status: "posted" }],
        jamii_payouts: [
          { id: "p1", payout_type: "grant", amount: 10000, cash_account_id: "cash-1", status: "posted" },
          { id: "p2", payout_type: "interest_free_loan", amount: 20000, cash_account_id: "cash-1", status: "posted" },
        ],
        jamii_repayments: [{ id: "r1", payout_id: "p2", amount: 5000, cash_account_id: "cash-1", status: "posted" }],
      },
      loanFund: 100000,
      jamii: 5000,
      box: 105000,
      // The cash box holds the opening 100,000 with its 30,000 − 10,000 − 20,000 + 5,000.
      account: 105000,
    },
    {
      name: "a loan and an expense leave the loan fund; reversed Jamii rows count nowhere",
      records: {
        share_transactions: [{ id: "s1", kind: "shares", amount: 50000, cash_account_id: "cash-1", status: "posted" }],
        loans: [{ id: "l1", principal: 30000, cash_account_id: "cash-1", status: "active" }],
        expenses: [{ id: "e1", amount: 2500, status: "posted" }],
        jamii_contributions: [
          { id: "j1", amount: 8000, cash_account_id: "cash-1", status: "posted" },
          { id: "j2", amount: 9000, cash_account_id: "cash-1", status: "reversed" },
        ],
      },
      loanFund: 17500,
      jamii: 8000,
      box: 25500,
      account: 28000,
    },
  ])("$name", ({ records, loanFund, jamii, box, account }) => {
    const view = build(records);
    expect([view.totals.loanFund, view.totals.jamiiBalance, view.totals.cashPosition, view.cashAccounts[0].balance]).toEqual([loanFund, jamii, box, account]);
    expect(view.cashbookEntries[0].runningBalance).toBe(box);
    const jamiiMovements = view.cashbookEntries.filter((entry) => entry.fund === "jamii");
    expect(jamiiMovements.reduce((sum, entry) => sum + (entry.direction === "in" ? entry.amount : -entry.amount), 0)).toBe(jamii);
  });

  it("lists income and expenses newest date first, reversed ones included", () => {
    const view = build({
      income_transactions: [
        { id: "i1", amount: 1, transaction_date: "2026-01-05", status: "posted" },
        { id: "i2", amount: 2, transaction_date: "2026-03-01", status: "reversed" },
      ],
      expenses: [{ id: "e1", amount: 3, transaction_date: "2026-03-01", status: "posted" }],
    });
    expect(view.cashTransactions.map((row) => [row.id, row.kind])).toEqual([
      ["i2", "income"],
      ["e1", "expense"],
      ["i1", "income"],
    ]);
    expect(view.totals).toMatchObject({ income: 1, expenses: 3 });
  });
});

describe("social fund", () => {
  const view = build({
    members: members("Asha"),
    meetings: [{ id: "mt1", reference: "MKT-1" }],
    jamii_payout_reasons: [{ id: "why-1", name: "Msiba" }],
    jamii_contributions: [
      { id: "c1", member_id: "m1", meeting_id: "mt1", amount: 10000, status: "posted" },
      { id: "c2", member_id: "m9", amount: 4000, status: "reversed" },
    ],
    jamii_payouts: [
      { id: "p1", reference: "MSJ-1", beneficiary_member_id: "m1", reason_id: "why-1", payout_type: "grant", amount: 3000, status: "posted" },
      { id: "p2", reference: "MSJ-2", beneficiary_name: "Mama Neema", payout_type: "interest_free_loan", amount: 4000, status: "posted" },
      { id: "p3", reference: "", payout_type: "interest_free_loan", amount: 2000, status: "reversed" },
    ],
    jamii_repayments: [
      { id: "jr1", payout_id: "p2", amount: 4000, status: "posted" },
      { id: "jr2", payout_id: "p3", member_id: "m1", amount: 500, status: "posted" },
      { id: "jr3", payout_id: "gone", amount: 700, status: "reversed" },
    ],
  });

  it("derives names, balances and statuses of payouts", () => {
    expect(view.jamiiPayouts.map((row) => [row.beneficiaryName, row.reasonName, row.type, row.amountRepaid, row.balance, row.status])).toEqual([
      ["Asha", "Msiba", "grant", 0, 0, "posted"],
      ["Mama Neema", "Msaada wa jamii", "interest_free_loan", 4000, 0, "repaid"],
      ["Mnufaika", "Msaada wa jamii", "interest_free_loan", 500, 0, "reversed"],
    ]);
  });

  it("links repayments and contributions to their payouts, members and meetings", () => {
    expect(view.jamiiRepayments.map((row) => [row.payoutReference, row.memberName])).toEqual([
      ["MSJ-2", "Mama Neema"],
      ["—", "Asha"],
      ["—", "Mnufaika"],
    ]);
    expect(view.jamiiContributions.map((row) => [row.memberName, row.meetingReference])).toEqual([
      ["Asha", "MKT-1"],
      ["Mwanachama", "—"],
    ]);
  });

  it("totals the fund, reversed loans left out of what is still lent", () => {
    expect(view.totals).toMatchObject({
      jamiiCollected: 10000,
      jamiiPaidOut: 7000,
      jamiiRepayments: 4500,
      jamiiBalance: 7500,
      jamiiLoansOutstanding: 0,
    });
  });
});

describe("meetings, reconciliations, settings lists and audit", () => {
  it("counts attendance, excused members apart and any other value as present", () => {
    const view = build({
      meetings: [{ id: "mt1", reference: "MKT-1", expected_total: "25000" }, { id: "mt2" }],
      meeting_attendance: ["present", "late", "absent", "excused", "", "late", "excused"].map((attendance_status) => ({ meeting_id: "mt1", attendance_status })),
    });
    expect(view.meetings.map(({ present, late, absent, excused }) => [present, late, absent, excused])).toEqual([
      [2, 2, 1, 2],
      [0, 0, 0, 0],
    ]);
    expect(view.meetings[0].expectedTotal).toBe(25000);
  });

  it("derives the variance of a count when none is stored", () => {
    const view = build({
      reconciliations: [
        { id: "h1", cash_account_id: "cash-1", system_balance: 50000, counted_balance: 48000 },
        { id: "h2", cash_account_id: "gone", system_balance: 100, counted_balance: 100, variance: 7 },
      ],
    });
    expect(view.reconciliations.map((row) => [row.cashAccountName, row.variance])).toEqual([
      ["Taslimu", -2000],
      ["Akaunti ya fedha", 7],
    ]);
  });

  it("defaults kinds, directions and flags of the settings lists", () => {
    const view = build({
      transaction_categories: [{ id: "t1", kind: "expense", is_active: false }, { id: "t2", kind: "other" }],
      cashbook_templates: [{ id: "c1", direction: "out" }, { id: "c2", direction: "sideways" }],
      fine_types: [{ id: "f1", default_amount: "2000", automation_code: null }],
      loan_policy_bands: [{ id: "b1", min_amount: 1000, max_amount: "50000", is_active: false }],
    });
    expect(view.transactionCategories.map((row) => [row.kind, row.isActive])).toEqual([
      ["expense", false],
      ["income", true],
    ]);
    expect(view.cashbookTemplates.map((row) => row.direction)).toEqual(["out", "in"]);
    expect(view.fineTypes[0]).toMatchObject({ defaultAmount: 2000, automationCode: "", isActive: true });
    expect(view.loanPolicyBands[0]).toMatchObject({ minAmount: 1000, maxAmount: 50000, isActive: false });
  });

  it("keeps the eight newest audit events, ties in snapshot order", () => {
    const audit_logs = Array.from({ length: 10 }, (_, index) => ({ id: `a${index}`, action: "member.created", created_at: `2026-01-0${Math.floor(index / 2)}` }));
    const view = build({ audit_logs });
    expect(view.auditEvents.map((event) => event.id)).toEqual(["a8", "a9", "a6", "a7", "a4", "a5", "a2", "a3"]);
    expect(view.counts.auditEvents).toBe(10);
  });

  it("dates a share-out by its latest check, else by its creation", () => {
    const view = build({
      share_out_cycles: [
        { id: "so1", snapshot_at: "2026-07-01T00:00:00.000Z", created_at: "2026-06-01" },
        { id: "so2", created_at: "2026-06-01" },
      ],
    });
    expect(view.shareOuts.map((row) => row.createdAt)).toEqual(["2026-07-01T00:00:00.000Z", "2026-06-01"]);
  });
});

describe("share-out readiness", () => {
  const records = {
    share_transactions: [
      { id: "s1", cycle_id: CYCLE_ID, member_id: "m1", amount: 1, status: "draft" },
      { id: "s2", cycle_id: CYCLE_ID, member_id: "m1", amount: 1, status: "posted" },
      { id: "s3", cycle_id: CYCLE_ID, member_id: "m2", amount: 1, status: "reversed" },
      { id: "s4", cycle_id: "old", member_id: "m3", amount: 1, status: "pending_approval" },
      { id: "s5", member_id: "m4", amount: 1, status: "posted" },
    ],
    repayments: [{ id: "r1", cycle_id: CYCLE_ID, status: "pending_approval" }],
    income_transactions: [{ id: "i1", cycle_id: CYCLE_ID, status: "draft" }],
    expenses: [{ id: "e1", cycle_id: "old", status: "draft" }],
  };

  it("counts the current cycle's unsettled rows and shareholders", () => {
    expect(build(records).shareOutVerification).toEqual({ draftRecords: 3, eligibleMembers: 1, outstandingLoans: 0, finesDue: 0 });
  });

  it("looks at the rows without a cycle when there is no cycle", () => {
    const view = buildLedgerView({ workspaceName: "X", user: null, records }, TODAY);
    expect(view.shareOutVerification).toMatchObject({ draftRecords: 0, eligibleMembers: 1 });
  });
});
