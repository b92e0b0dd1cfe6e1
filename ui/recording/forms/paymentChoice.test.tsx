// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RecordingModal } from "../RecordingModal";
import { baseRecords, viewWith } from "../testing/recordingFixtures";

afterEach(cleanup);

const control = (label: string) => screen.getByLabelText(label) as HTMLInputElement | HTMLSelectElement;
const choose = (label: string, value: string) => fireEvent.change(control(label), { target: { value } });
const saveButton = () => screen.getByRole("button", { name: "Weka marejesho" }) as HTMLButtonElement;

// Juma has one running loan (68,000 due); a second loan is given to him where a test needs two.
const secondLoan = {
  id: "loan-2",
  cycle_id: "cycle-1",
  application_id: "app-9",
  reference: "MKP-2",
  member_id: "m2",
  principal: 10000,
  interest_rate: 10,
  interest_amount: 1000,
  total_due: 11000,
  disbursed_on: "2026-07-15",
  due_on: "2027-01-15",
  status: "active",
};

function openRepayment(loans = baseRecords.loans) {
  render(<RecordingModal type="repayment" data={viewWith({ loans })} onClose={vi.fn()} notify={vi.fn()} />);
}

describe("choosing what a payment pays", () => {
  it("chooses a member's only loan at once, offering its balance, so the save button is ready", () => {
    openRepayment();
    expect(saveButton().disabled).toBe(true);
    choose("Mwanachama", "m2");
    expect(control("Mkopo").value).toBe("loan-1");
    expect(control("Kiasi (TZS)").value).toBe("68,000");
    expect(saveButton().disabled).toBe(false);
  });

  it("leaves the choice to the user when the member has two loans", () => {
    openRepayment([...baseRecords.loans, secondLoan]);
    choose("Mwanachama", "m2");
    expect(control("Mkopo").value).toBe("");
    expect(saveButton().disabled).toBe(true);
  });

  it("never replaces an amount the user typed when the loan is chosen after it", () => {
    openRepayment([...baseRecords.loans, secondLoan]);
    choose("Mwanachama", "m2");
    choose("Kiasi (TZS)", "22000");
    choose("Mkopo", "loan-1");
    expect(control("Kiasi (TZS)").value).toBe("22,000");
    choose("Mkopo", "loan-2");
    expect(control("Kiasi (TZS)").value).toBe("22,000");
  });

  it("offers the balance again once the typed amount is cleared", () => {
    openRepayment([...baseRecords.loans, secondLoan]);
    choose("Mwanachama", "m2");
    choose("Kiasi (TZS)", "22000");
    choose("Kiasi (TZS)", "");
    choose("Mkopo", "loan-2");
    expect(control("Kiasi (TZS)").value).toBe("11,000");
  });
});
