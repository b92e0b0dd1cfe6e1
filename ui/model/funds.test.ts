import { describe, expect, it } from "vitest";
import { withdrawalRefusal, type Withdrawal } from "./funds";

// The box holds 150,000: the loan fund 120,000 and the Jamii fund 30,000; the cash box 140,000 and the bank 10,000.
const view = {
  totals: { loanFund: 120000, jamiiBalance: 30000 },
  cashAccounts: [
    { id: "cash-1", name: "Taslimu", type: "cash", balance: 140000 },
    { id: "bank-1", name: "Benki", type: "bank", balance: 10000 },
  ],
};

describe("money leaving a fund", () => {
  it.each<[string, Withdrawal, string | null]>([
    ["a loan within the loan fund", { fund: "loan", accountId: "cash-1", amount: 120000 }, null],
    [
      "a loan the loan fund does not hold, though the box does with the Jamii money",
      { fund: "loan", accountId: "cash-1", amount: 130000 },
      "Mfuko wa mikopo una TZS 120,000 tu; TZS 130,000 haziwezi kutoka humo. Fedha za Jamii (TZS 30,000) si za mikopo, matumizi wala mgao.",
    ],
    ["an expense from an account that does not hold it", { fund: "loan", accountId: "bank-1", amount: 12000 }, "Benki ina TZS 10,000 tu; TZS 12,000 haziwezi kutoka humo."],
    ["a Jamii payout within the Jamii fund", { fund: "jamii", accountId: "cash-1", amount: 30000 }, null],
    ["a Jamii payout above it", { fund: "jamii", accountId: "cash-1", amount: 30001 }, "Mfuko wa Jamii una TZS 30,000 tu; TZS 30,001 haziwezi kutoka humo."],
    ["money from no account, checked against its fund alone", { fund: "loan", accountId: null, amount: 100000 }, null],
  ])("%s", (_name, withdrawal, refusal) => {
    expect(withdrawalRefusal(view, withdrawal)).toBe(refusal);
  });

  it("names a fund already below zero as holding nothing", () => {
    expect(withdrawalRefusal({ ...view, totals: { loanFund: -5000, jamiiBalance: 0 } }, { fund: "loan", accountId: null, amount: 1 })).toBe(
      "Mfuko wa mikopo una TZS 0 tu; TZS 1 haziwezi kutoka humo.",
    );
  });
});
