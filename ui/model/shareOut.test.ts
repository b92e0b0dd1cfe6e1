import { describe, expect, it } from "vitest";
import { buildLedgerView } from "./ledgerView";
import {
  buildShareOutPlan,
  computeShareOut,
  runShareOut,
  SHARE_OUT_NO_SHARES,
  SHARE_OUT_ROLE_REFUSED,
  SHARE_OUT_SUCCESS,
  type ShareOutFigures,
} from "./shareOut";
import { splitRepayment } from "./loans";
import { flatInterest } from "./money";
import { fakeClient, failing } from "./testing/fakeClient";
import { chairperson, CYCLE_ID, members, ORG_ID, snapshotWith, TODAY } from "./testing/snapshots";
import type { MutationRequest } from "./writePlan";

const NOW = new Date("2026-08-02T09:00:00.000Z");
const fixedReference = (prefix: string) => `${prefix}-0000000011`;

const shares = (memberId: string, shareCount: number, extra: Record<string, unknown> = {}) => ({
  id: `s-${memberId}-${shareCount}`,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  kind: "shares",
  share_count: shareCount,
  amount: shareCount * 10000,
  status: "posted",
  ...extra,
});
const savings = (memberId: string, amount: number) => ({ id: `sv-${memberId}`, cycle_id: CYCLE_ID, member_id: memberId, kind: "savings", amount, status: "posted" });
const cash = (id: string, amount: number, status = "posted") => ({ id, cycle_id: CYCLE_ID, amount, status, transaction_date: "2026-07-01" });
const loanOwed = (memberId: string, principal: number, extra: Record<string, unknown> = {}) => ({
  id: `loan-${memberId}`,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  principal,
  status: "active",
  due_on: "2027-01-01",
  ...extra,
});
const fineOf = (id: string, memberId: string, amount: number, paymentStatus = "unpaid") => ({
  id,
  cycle_id: CYCLE_ID,
  member_id: memberId,
  reference: `FNI-${id}`,
  amount,
  payment_status: paymentStatus,
});

/** The worked example: 10 and 30 shares, income 20000, interest earned 30000, expenses 10000. */
function exampleRecords(extra: Record<string, unknown[]> = {}): Record<string, unknown[]> {
  return {
    members: members("Asha", "Juma", "Neema"),
    share_transactions: [shares("m1", 10), shares("m2", 30)],
    income_transactions: [cash("i1", 20000)],
    expenses: [cash("e1", 10000)],
    repayments: [{ id: "r1", cycle_id: CYCLE_ID, loan_id: "earlier", amount: 30000, interest_amount: 30000, status: "posted" }],
    ...extra,
  };
}

const viewOf = (records: Record<string, unknown[]>, user: typeof chairperson | null = chairperson) =>
  buildLedgerView(snapshotWith(records, user), TODAY);

const figuresOf = (records: Record<string, unknown[]>) => computeShareOut(viewOf(records), CYCLE_ID);

const finals = (records: Record<string, unknown[]>) =>
  figuresOf(records).lines.map((line) => [line.memberId, line.grossPayout, line.deductions, line.finalPayout]);

const sumOf = (figures: ShareOutFigures, figure: (line: ShareOutFigures["lines"][number]) => number) =>
  figures.lines.reduce((sum, line) => sum + figure(line), 0);

describe("share-out figures", () => {
  it("shares the surplus by share count on top of each member's capital", () => {
    const figures = figuresOf(exampleRecords());
    expect(figures).toMatchObject({ totalShares: 40, surplus: 40000, valuePerShare: 1000, roundingDifference: 0 });
    expect(figures.lines.map((line) => [line.memberId, line.memberCapital, line.surplusShare, line.grossPayout])).toEqual([
      ["m1", 100000, 10000, 110000],
      ["m2", 300000, 30000, 330000],
    ]);
  });

  it.each<{ name: string; extra: Record<string, unknown[]>; expected: (string | number)[][] }>([
    {
      // Cash 90000. Asha's 200000 cannot be covered: Juma alone is paid, the cash less his capital
      // net of his debts (−55000) being the loss he shares; Asha's share is worked at the same rate.
      name: "debts above a gross leave her unpaid and the unrecovered loan a loss borne by shares",
      extra: { loans: [loanOwed("m1", 200000), loanOwed("m2", 150000)], fines: [fineOf("f1", "m2", 5000)] },
      expected: [
        ["m1", 81667, 81667, 0],
        ["m2", 245000, 155000, 90000],
      ],
    },
    {
      // The 50000 lent out of the box is not deducted, so it is a loss of 1250 a share.
      name: "waived fines (even with nothing waived in amount), paid fines and loans of another cycle are not deducted",
      extra: {
        loans: [{ ...loanOwed("m1", 50000), cycle_id: "old" }],
        fines: [fineOf("f1", "m1", 5000, "waived"), fineOf("f2", "m2", 5000)],
        income_transactions: [cash("i1", 20000), { ...cash("i2", 5000), category: "Malipo ya faini: FNI-f2" }],
      },
      expected: [
        ["m1", 98750, 0, 98750],
        ["m2", 296250, 0, 296250],
      ],
    },
    {
      // Only the reversed loan never left the box: the other three (165000) are a loss of 4125 a share.
      name: "loans closed under their stored status are not deducted, however late",
      extra: {
        loans: ["reversed", "cancelled", "written_off", "closed"].map((status, index) =>
          loanOwed("m1", 55000, { id: `l${index}`, status, due_on: "2026-01-01" }),
        ),
      },
      expected: [
        ["m1", 68750, 0, 68750],
        ["m2", 206250, 0, 206250],
      ],
    },
    {
      name: "a loan still running is deducted when past due, its interest counting as earned",
      extra: { loans: [loanOwed("m1", 50000, { due_on: "2026-01-01", interest_amount: 5000 })] },
      expected: [
        ["m1", 111250, 55000, 56250],
        ["m2", 333750, 0, 333750],
      ],
    },
    {
      name: "expenses above income and interest are a loss shared by shares",
      extra: { expenses: [cash("e1", 90000)] },
      expected: [
        ["m1", 90000, 0, 90000],
        ["m2", 270000, 0, 270000],
      ],
    },
    {
      name: "reversed rows are ignored and draft ones count",
      extra: {
        share_transactions: [shares("m1", 10), shares("m2", 30), shares("m2", 50, { id: "gone", status: "reversed" }), shares("m1", 20, { id: "d", status: "draft" })],
        income_transactions: [cash("i1", 20000), cash("i2", 99999, "reversed"), cash("i3", 10000, "draft")],
        expenses: [cash("e1", 10000), cash("e2", 77777, "reversed")],
      },
      expected: [
        ["m1", 325000, 0, 325000],
        ["m2", 325000, 0, 325000],
      ],
    },
    {
      name: "fractions stored by older rows come out whole: capital to the nearest shilling, surplus down",
      extra: {
        share_transactions: [shares("m1", 1, { amount: 10000.5 }), shares("m2", 1, { amount: 9999.4 })],
        income_transactions: [cash("i1", 0.2), cash("i2", 0.7), cash("i3", 0.1), cash("i4", 100.9)],
        expenses: [],
        repayments: [],
      },
      expected: [
        ["m1", 10001 + 51, 0, 10052],
        ["m2", 9999 + 50, 0, 10049],
      ],
    },
  ])("$name", ({ extra, expected }) => {
    expect(finals(exampleRecords(extra))).toEqual(expected);
  });

  it.each<{ name: string; counts: [string, number][]; surplus: number; parts: number[] }>([
    { name: "three single shares share 100 as 34, 33, 33", counts: [["MCH-1", 1], ["MCH-2", 1], ["MCH-3", 1]], surplus: 100, parts: [34, 33, 33] },
    { name: "equal remainders go to the lower member number, compared as numbers", counts: [["MCH-10", 1], ["MCH-2", 1], ["MCH-1", 1], ["MCH-3", 1]], surplus: 102, parts: [25, 26, 26, 25] },
    { name: "equal remainders go to more shares before a lower member number", counts: [["MCH-1", 1], ["MCH-2", 3]], surplus: 2, parts: [0, 2] },
    { name: "the largest remainder wins over both", counts: [["MCH-1", 1], ["MCH-2", 2], ["MCH-3", 1]], surplus: 101, parts: [25, 51, 25] },
    { name: "an awkward split adds up exactly", counts: [["MCH-1", 3], ["MCH-2", 7], ["MCH-3", 11]], surplus: 1000, parts: [143, 333, 524] },
  ])("$name", ({ counts, surplus, parts }) => {
    const records = {
      members: counts.map(([number], index) => ({ id: `m${index + 1}`, full_name: number, member_no: number })),
      share_transactions: counts.map(([, count], index) => shares(`m${index + 1}`, count)),
      income_transactions: [cash("i1", surplus)],
    };
    const figures = figuresOf(records);
    expect(figures.lines.map((line) => line.surplusShare)).toEqual(parts);
    expect(sumOf(figures, (line) => line.surplusShare)).toBe(surplus);
    expect(figures.roundingDifference).toBe(0);
    // Shown to two decimals, the rate the lines were worked at (100 over 3 shares is 33.33).
    expect(figures.valuePerShare).toBe(Math.round((surplus / counts.reduce((sum, [, count]) => sum + count, 0)) * 100) / 100);
    for (const line of figures.lines) {
      expect(line.grossPayout).toBe(line.memberCapital + line.surplusShare);
      expect(Number.isInteger(line.finalPayout)).toBe(true);
    }
  });

  it("returns a savings-only member's capital less her deductions, without a surplus share", () => {
    const records = exampleRecords({
      share_transactions: [shares("m1", 10), shares("m2", 30), savings("m3", 50000)],
      fines: [fineOf("f3", "m3", 2000)],
    });
    expect(viewOf(records).shareOutVerification.eligibleMembers).toBe(3);
    expect(figuresOf(records).lines.at(-1)).toEqual({
      memberId: "m3",
      shareCount: 0,
      memberCapital: 50000,
      surplusShare: 0,
      loanDeduction: 0,
      fineDeduction: 2000,
      grossPayout: 50000,
      deductions: 2000,
      finalPayout: 48000,
      stillOwed: 0,
    });
  });

  it("keeps the surplus as not allocated when nobody holds shares", () => {
    const figures = figuresOf(exampleRecords({ share_transactions: [savings("m1", 5000)] }));
    expect(figures).toMatchObject({ totalShares: 0, surplus: 40000, valuePerShare: 0, roundingDifference: 40000 });
    expect(figures.lines.map((line) => line.grossPayout)).toEqual([5000]);
  });

  it("shows in the readiness figures exactly what the lines deduct", () => {
    const records = exampleRecords({
      loans: [
        loanOwed("m1", 20000),
        loanOwed("m2", 30000, { id: "l-reversed", status: "reversed", due_on: "2026-01-01" }),
        // A member without shares or savings gets no line, so her loan is not deducted either.
        loanOwed("m3", 40000),
      ],
      fines: [fineOf("f1", "m1", 1000), fineOf("f2", "m2", 3000, "waived"), fineOf("f3", "m2", 500)],
    });
    const view = viewOf(records);
    const figures = computeShareOut(view, CYCLE_ID);
    expect(view.shareOutVerification).toMatchObject({
      eligibleMembers: figures.lines.length,
      outstandingLoans: sumOf(figures, (line) => line.loanDeduction),
      finesDue: sumOf(figures, (line) => line.fineDeduction),
    });
    expect(view.shareOutVerification).toMatchObject({ outstandingLoans: 20000, finesDue: 1500 });
  });
});

/** Two members, 10 and 30 shares (capital 100000 and 300000), in a cycle with the given rows. */
function twoMembers(extra: Record<string, unknown[]>): Record<string, unknown[]> {
  return { members: members("Asha", "Juma"), share_transactions: [shares("m1", 10), shares("m2", 30)], ...extra };
}
const loanOf = (id: string, memberId: string, principal: number, interest: number) =>
  loanOwed(memberId, principal, { id, interest_amount: interest, total_due: principal + interest });
const repaid = (id: string, loanId: string, principal: number, interest: number) => ({
  id,
  cycle_id: CYCLE_ID,
  loan_id: loanId,
  amount: principal + interest,
  principal_amount: principal,
  interest_amount: interest,
  status: "posted",
});

// Hand-computed, each: the totals row, and each member's line (gross, deductions, still owed, payout).
describe("share-out totals against the cash in the loan fund", () => {
  it.each<{
    name: string;
    records: Record<string, unknown[]>;
    totals: Partial<ShareOutFigures>;
    lines: number[][];
  }>([
    {
      name: "a loss: expenses 60000 take 1500 off each share, and the payouts are the cash left",
      records: twoMembers({ expenses: [cash("e1", 60000)] }),
      totals: { capital: 400000, surplus: -60000, valuePerShare: -1500, deductions: 0, payouts: 340000, loanFundCash: 340000, shortfall: 0, stillOwed: 0 },
      lines: [
        [85000, 0, 0, 85000],
        [255000, 0, 0, 255000],
      ],
    },
    {
      name: "loans still out: repaid interest and the interest the deduction recovers are both earned",
      records: twoMembers({
        loans: [loanOf("l1", "m1", 50000, 5000), loanOf("l2", "m2", 100000, 10000)],
        repayments: [repaid("r1", "l2", 45000, 10000)],
        income_transactions: [cash("i1", 2000)],
        expenses: [cash("e1", 1000)],
      }),
      // Surplus: 2000 − 1000 + 10000 repaid + 5000 still due on l1 = 16000, 400 a share.
      totals: { capital: 400000, surplus: 16000, deductions: 110000, payouts: 306000, loanFundCash: 306000, shortfall: 0, stillOwed: 0 },
      lines: [
        [104000, 55000, 0, 49000],
        [312000, 55000, 0, 257000],
      ],
    },
    {
      name: "debts above the gross: she is paid 0, owes the rest still, and the payouts are exactly the cash",
      records: {
        members: members("Asha", "Juma"),
        share_transactions: [shares("m1", 1), shares("m2", 9)],
        loans: [loanOf("l1", "m1", 40000, 4000)],
        fines: [fineOf("f1", "m1", 4000)],
      },
      // Cash 100000 − 40000 = 60000, all Juma's: 90000 capital, −30000 share. Asha's share at the
      // same −3333.33 a share is −3333; her gross 6667 is all deducted and 41333 stays owed. The
      // surplus −33333 is the interest recovered (4000 of the 6667) less the principal not (37333).
      totals: { capital: 100000, surplus: -33333, deductions: 6667, payouts: 60000, loanFundCash: 60000, retained: 0, shortfall: 0, stillOwed: 41333 },
      lines: [
        [6667, 6667, 41333, 0],
        [60000, 0, 0, 60000],
      ],
    },
  ])("$name", ({ records, totals, lines }) => {
    const figures = figuresOf(records);
    expect(figures).toMatchObject(totals);
    expect(figures.lines.map((line) => [line.grossPayout, line.deductions, line.stillOwed, line.finalPayout])).toEqual(lines);
  });

  it("takes loans before fines and leaves what is not covered owed on each", () => {
    const line = figuresOf({
      members: members("Asha", "Juma"),
      share_transactions: [shares("m1", 1), shares("m2", 9)],
      loans: [loanOf("l1", "m1", 8000, 0)],
      fines: [fineOf("f1", "m1", 6000)],
    }).lines[0];
    // Cash 92000: Juma's 90000 and 2000 to share; Asha's one share at 222.22 gives her 10222.
    expect([line.grossPayout, line.loanDeduction, line.fineDeduction, line.stillOwed]).toEqual([10222, 8000, 2222, 3778]);
  });

  it("keeps the social fund out of the surplus and of the cash the payouts come from", () => {
    const without = figuresOf(exampleRecords());
    const withJamii = figuresOf(
      exampleRecords({
        jamii_contributions: [{ id: "j1", cycle_id: CYCLE_ID, member_id: "m1", amount: 36000, status: "posted" }],
        jamii_payouts: [{ id: "p1", cycle_id: CYCLE_ID, amount: 10000, payout_type: "grant", status: "posted" }],
      }),
    );
    expect(withJamii).toEqual(without);
  });
});

/** A small seeded generator (mulberry32), so a failing group can be found again by its seed. */
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let mixed = Math.imul(state ^ (state >>> 15), 1 | state);
    mixed ^= mixed + Math.imul(mixed ^ (mixed >>> 7), 61 | mixed);
    return ((mixed ^ (mixed >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * A random cycle of a random group, written the way the program writes it: shares at the share
 * price, loans at flat interest to members who hold shares, repayments split interest first, fines
 * paid in part through fine-payment income, waivers, other income and expenses within the cash,
 * social-fund rows, and a few reversed rows of each kind.
 */
function randomGroup(random: () => number): Record<string, unknown[]> {
  const between = (low: number, high: number) => low + Math.floor(random() * (high - low + 1));
  const status = () => (random() < 0.08 ? "reversed" : "posted");
  const names = Array.from({ length: between(2, 8) }, (_, index) => `Mwanachama ${index + 1}`);
  const group = members(...names);
  const rows: Record<string, Record<string, unknown>[]> = {
    share_transactions: [],
    loans: [],
    repayments: [],
    fines: [],
    income_transactions: [],
    expenses: [],
    jamii_contributions: [],
    jamii_payouts: [],
  };
  let capital = 0;
  for (const member of group) {
    const id = String(member.id);
    for (let meeting = 0; meeting < between(1, 4); meeting += 1) {
      const count = between(meeting === 0 ? 1 : 0, 5);
      const row = { ...shares(id, count, { id: `s-${id}-${meeting}`, status: meeting === 0 ? "posted" : status() }) };
      rows.share_transactions.push(row);
      if (row.status === "posted") capital += row.amount;
      if (random() < 0.3) rows.share_transactions.push({ ...savings(id, between(1, 20) * 500), id: `sv-${id}-${meeting}` });
    }
    if (random() < 0.5) {
      const principal = between(1, 30) * 5000;
      const interest = flatInterest(principal, [0, 5, 10, 12.5][between(0, 3)]);
      const loanId = `loan-${id}`;
      rows.loans.push(loanOf(loanId, id, principal, interest));
      let owedInterest = interest;
      let owedPrincipal = principal;
      for (let payment = 0; payment < between(0, 3); payment += 1) {
        const amount = between(0, owedInterest + owedPrincipal);
        if (amount === 0) continue;
        const split = splitRepayment(amount, owedInterest, owedPrincipal);
        const repayment = { ...repaid(`r-${id}-${payment}`, loanId, split.principal, split.interest), status: status() };
        rows.repayments.push(repayment);
        if (repayment.status === "posted") [owedInterest, owedPrincipal] = [owedInterest - split.interest, owedPrincipal - split.principal];
      }
    }
    if (random() < 0.4) {
      const fine = { ...fineOf(`f-${id}`, id, between(1, 20) * 500), ...(random() < 0.2 ? { waived_amount: 500 } : {}) };
      rows.fines.push(fine);
      if (random() < 0.5) {
        rows.income_transactions.push({ ...cash(`fp-${id}`, 500), category: `Malipo ya faini: ${fine.reference}`, fine_id: fine.id });
      }
    }
    rows.jamii_contributions.push({ id: `j-${id}`, cycle_id: CYCLE_ID, member_id: id, amount: between(0, 5) * 1000, status: "posted" });
  }
  rows.income_transactions.push(cash("i-other", between(0, 20) * 1000, status()));
  // Expenses stay within half the share capital, so no share is worth less than nothing.
  rows.expenses.push(cash("e-1", between(0, Math.floor(capital / 2000)) * 1000, status()));
  rows.jamii_payouts.push({ id: "jp-1", cycle_id: CYCLE_ID, amount: between(0, 3) * 1000, payout_type: "grant", status: "posted" });
  return { members: group, ...rows };
}

describe("the share-out over many random groups", () => {
  it("pays out exactly the cash in the loan fund, whoever owes more than her gross", () => {
    const seen = { covered: 0, short: 0, loss: 0 };
    for (let seed = 1; seed <= 300; seed += 1) {
      const view = viewOf(randomGroup(seeded(seed)));
      const figures = computeShareOut(view, CYCLE_ID);
      const context = `seed ${seed}`;
      expect(sumOf(figures, (line) => line.surplusShare) + figures.roundingDifference, context).toBe(figures.surplus);
      for (const line of figures.lines) {
        expect(Number.isSafeInteger(line.finalPayout) && line.finalPayout >= 0, context).toBe(true);
        expect(line.deductions, context).toBeLessThanOrEqual(Math.max(0, line.grossPayout));
        expect(line.finalPayout, context).toBe(Math.max(0, line.grossPayout - line.deductions));
      }
      // Without opening cash nothing stays: the payouts are the loan fund's cash to the shilling. The
      // generator lends past the cash at times, which the forms refuse; such books show a shortfall.
      if (figures.loanFundCash >= 0) expect([figures.payouts, figures.shortfall], context).toEqual([figures.loanFundCash, 0]);
      else expect(figures.shortfall, context).toBeGreaterThan(0);
      if (figures.stillOwed === 0) seen.covered += 1;
      else seen.short += 1;
      if (figures.surplus < 0) seen.loss += 1;
    }
    // The generator must reach all three kinds of group, or the property says little.
    expect(Math.min(seen.covered, seen.short, seen.loss)).toBeGreaterThan(10);
  }, 60_000);
});

/** The one plan sent, checked to be the only write. */
function onlyPlan(client: ReturnType<typeof fakeClient>): MutationRequest[] {
  expect(client.requests).toEqual([]);
  expect(client.transactions).toHaveLength(1);
  return client.transactions[0];
}

describe("running the share-out", () => {
  it("sends the record, the lines and the audit event of a first run as one plan", async () => {
    const client = fakeClient();
    const outcome = await runShareOut(viewOf(exampleRecords()), client, NOW, fixedReference);
    expect(outcome).toEqual({ ok: true, message: SHARE_OUT_SUCCESS });
    const [record, lines, audit] = onlyPlan(client);
    const recordId = (record.payload as { id: string }).id;
    expect(recordId).toMatch(/^[0-9a-f-]{36}$/);
    const line = (memberId: string, count: number, capital: number, surplusShare: number) => ({
      organization_id: ORG_ID,
      share_out_cycle_id: recordId,
      member_id: memberId,
      eligible_shares: count,
      gross_payout: capital + surplusShare,
      deductions: 0,
      final_payout: capital + surplusShare,
      calculation_details: {
        member_capital: capital,
        surplus_share: surplusShare,
        loan_deduction: 0,
        fine_deduction: 0,
        still_owed: 0,
        formula_version: "v4-loan-fund-exact",
      },
    });
    expect([record, lines, audit]).toEqual([
      {
        table: "share_out_cycles",
        action: "insert",
        payload: {
          id: recordId,
          organization_id: ORG_ID,
          cycle_id: CYCLE_ID,
          reference: "MGA-0000000011",
          created_by: "user-1",
          snapshot_at: "2026-08-02T09:00:00.000Z",
          formula_version: "v4-loan-fund-exact",
          distributable_surplus: 40000,
          eligible_shares: 40,
          value_per_share: 1000,
          rounding_difference: 0,
          total_payout: 440000,
          loan_fund_cash: 440000,
          loan_fund_retained: 0,
          shortfall: 0,
          status: "draft",
        },
        filters: [],
        select: false,
        single: false,
      },
      {
        table: "share_out_lines",
        action: "upsert",
        payload: [line("m1", 10, 100000, 10000), line("m2", 30, 300000, 30000)],
        filters: [],
        select: false,
        single: false,
        onConflict: "share_out_cycle_id,member_id",
      },
      {
        table: "audit_logs",
        action: "insert",
        payload: {
          organization_id: ORG_ID,
          actor_id: "user-1",
          action: "share_out.verified",
          entity_type: "share_out_cycle",
          entity_id: recordId,
          new_data: {
            members: 2,
            eligible_shares: 40,
            distributable_surplus: 40000,
            total_deductions: 0,
            total_payout: 440000,
            total_still_owed: 0,
            loan_fund_cash: 440000,
            loan_fund_retained: 0,
            shortfall: 0,
          },
        },
        filters: [],
        select: false,
        single: false,
      },
    ]);
  });

  it("updates the cycle's record on a second run and zeroes the line of a member who no longer qualifies", () => {
    const records = exampleRecords({
      share_transactions: [shares("m1", 10), shares("m2", 30), shares("m3", 5, { status: "reversed" })],
      share_out_cycles: [
        { id: "so-old", cycle_id: "old", reference: "MGA-0" },
        { id: "so-1", cycle_id: CYCLE_ID, reference: "MGA-1", status: "approved" },
      ],
      share_out_lines: [
        { id: "line-1", share_out_cycle_id: "so-1", member_id: "m1" },
        { id: "line-3", share_out_cycle_id: "so-1", member_id: "m3" },
        { id: "line-x", share_out_cycle_id: "so-old", member_id: "m3" },
      ],
    });
    const built = buildShareOutPlan(viewOf(records), NOW, fixedReference);
    if ("refusal" in built) throw new Error(built.refusal);
    const [record, lines, excluded, audit] = built.plan;
    expect(record).toMatchObject({
      table: "share_out_cycles",
      action: "update",
      payload: { status: "draft", snapshot_at: "2026-08-02T09:00:00.000Z" },
      filters: [
        { column: "id", operator: "eq", value: "so-1" },
        { column: "organization_id", operator: "eq", value: ORG_ID },
      ],
    });
    expect(record.payload).not.toHaveProperty("reference");
    expect((lines.payload as { share_out_cycle_id: string }[]).map((line) => line.share_out_cycle_id)).toEqual(["so-1", "so-1"]);
    expect(excluded).toEqual({
      table: "share_out_lines",
      action: "update",
      payload: { eligible_shares: 0, gross_payout: 0, deductions: 0, final_payout: 0, calculation_details: { excluded_from_latest_verification: true } },
      filters: [{ column: "id", operator: "in", value: ["line-3"] }],
      select: false,
      single: false,
    });
    expect(audit).toMatchObject({ table: "audit_logs", payload: { entity_id: "so-1" } });
    expect(built.plan).toHaveLength(4);
  });

  it.each([
    { name: "a member", records: exampleRecords(), user: { ...chairperson, role: "member" }, message: SHARE_OUT_ROLE_REFUSED },
    { name: "no signed-in user", records: exampleRecords(), user: null, message: SHARE_OUT_ROLE_REFUSED },
    { name: "no shares or savings", records: exampleRecords({ share_transactions: [] }), user: { ...chairperson, role: "treasurer" }, message: SHARE_OUT_NO_SHARES },
  ])("writes nothing for $name", async ({ records, user, message }) => {
    const client = fakeClient();
    expect(await runShareOut(viewOf(records, user), client, NOW)).toEqual({ ok: false, message });
    expect(client.transactions).toEqual([]);
  });

  it("refuses without a cycle", async () => {
    const client = fakeClient();
    const view = buildLedgerView({ workspaceName: "X", user: chairperson, records: { share_transactions: [{ member_id: "m1", share_count: 3, amount: 3 }] } }, TODAY);
    expect(await runShareOut(view, client, NOW)).toEqual({ ok: false, message: SHARE_OUT_NO_SHARES });
    expect(client.transactions).toEqual([]);
  });

  it.each([
    ["the record update", exampleRecords({ share_out_cycles: [{ id: "so-1", cycle_id: CYCLE_ID }] }), failing("share_out_cycles", "update", "database is locked")],
    ["the lines upsert", exampleRecords(), failing("share_out_lines", "upsert", "database is locked")],
    ["the audit event", exampleRecords(), failing("audit_logs", "insert", "database is locked")],
  ])("fails as a whole with the host's text when %s fails", async (_, records, respond) => {
    const client = fakeClient(respond);
    expect(await runShareOut(viewOf(records), client, NOW)).toEqual({
      ok: false,
      message: "Hakikisho la mgao halijahifadhiwa: database is locked",
    });
    expect(onlyPlan(client).map((request) => request.table).at(-1)).toBe("audit_logs");
  });

  it("gives a new record a reference that no row of the group has", async () => {
    // Every reference the clock of the run can give in its own millisecond is taken already.
    const clockDigits = String(NOW.getTime() % 100_000_000).padStart(8, "0");
    const taken = Array.from({ length: 90 }, (_, index) => `MGA-${clockDigits}${index + 10}`);
    const view = viewOf(exampleRecords({ share_out_cycles: taken.map((reference, index) => ({ id: `so-${index}`, cycle_id: "old", reference })) }));
    const client = fakeClient();
    await runShareOut(view, client, NOW);
    const { reference } = onlyPlan(client)[0].payload as { reference: string };
    expect(reference).toMatch(/^MGA-\d{10}$/);
    expect(taken).not.toContain(reference);
  });
});
