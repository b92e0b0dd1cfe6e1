// A group's books kept in memory and moved only through the program's own plan builders: the
// recording forms' row builders, the loan disbursement, the share-out check, approval and payment,
// and the closing. A refused action writes nothing; the refusal comes back to the test.
import { buildClosingPlan, defaultClosingChoice, type ClosingChoice } from "../../model/cycleClosing";
import { buildDisbursementPlan } from "../../model/loanDisbursement";
import { buildLedgerView } from "../../model/ledgerView";
import { buildShareOutPlan } from "../../model/shareOut";
import { buildApprovalPlan, buildPaymentPlan } from "../../model/shareOutPayment";
import { chairperson, ORG_ID } from "../../model/testing/snapshots";
import { applyPlan, type StoredRows } from "../../model/testing/storedRecords";
import type { LedgerView } from "../../model/types";
import type { WritePlan } from "../../model/writePlan";
import { recordingWritePlan, type FormValues, type RecordingContext, type RecordingPlan } from "../recordingPlan";
import type { RecordingType } from "../recordingTypes";

/** Later than every date the books use, so no day is refused as lying in the future. */
export const BOOKS_NOW = new Date("2030-01-01T09:00:00.000Z");
const BOOKS_TODAY = "2030-01-01";

export const FIRST_CYCLE = "cycle-1";

/** A group without opening cash, one cycle of the first half of 2026, a cash box and a bank account. */
export function newGroupRows(memberNames: readonly string[]): StoredRows {
  return {
    organizations: [{ id: ORG_ID, name: "Upendo VICOBA", opening_cash: 0 }],
    cycles: [
      {
        id: FIRST_CYCLE,
        organization_id: ORG_ID,
        name: "Mzunguko 2026",
        starts_on: "2026-01-01",
        ends_on: "2026-06-30",
        share_price: 10000,
        max_shares_per_meeting: 5,
        default_interest_rate: 10,
        default_loan_months: 3,
        accounting_basis: "cash",
        jamii_end_treatment: "carry_forward",
        status: "active",
      },
    ],
    cash_accounts: [
      { id: "cash-1", name: "Taslimu", account_type: "cash", is_active: true },
      { id: "bank-1", name: "Benki", account_type: "bank", is_active: true },
    ],
    members: memberNames.map((name, index) => ({ id: `m${index + 1}`, full_name: name, member_no: `MCH-${index + 1}`, status: "active", joined_on: "2025-12-01" })),
    fine_types: [{ id: "ft-late", name: "Kuchelewa", default_amount: 2000, is_active: true }],
    transaction_categories: [
      { id: "c-in", kind: "income", name: "Riba ya benki", is_active: true },
      { id: "c-out", kind: "expense", name: "Vifaa", is_active: true },
    ],
    jamii_payout_reasons: [{ id: "r1", name: "Msiba", is_active: true }],
  };
}

export type Built = { refusal: string; field?: string } | { plan: WritePlan };

let made = 0;
const reference = (prefix: string) => `${prefix}-${String((made += 1)).padStart(10, "0")}`;

export class GroupBooks {
  rows: StoredRows;

  constructor(rows: StoredRows) {
    this.rows = rows;
  }

  view(): LedgerView {
    return buildLedgerView({ workspaceId: "ws-1", workspaceName: "Upendo", user: chairperson, records: this.rows }, BOOKS_TODAY);
  }

  /** Stores the plan, or leaves the books as they were and answers with the refusal. */
  store(built: Built): string | null {
    if ("refusal" in built) return built.refusal;
    this.rows = applyPlan(this.rows, built.plan);
    return null;
  }

  private context(view: LedgerView, today: string): RecordingContext {
    return { organizationId: ORG_ID, cycleId: view.cycle?.id ?? "", userId: chairperson.id, now: BOOKS_NOW.toISOString(), today, reference };
  }

  /** A recording form saved with the given fields on the given day. */
  record(type: RecordingType, build: (values: FormValues, view: LedgerView, context: RecordingContext) => RecordingPlan, values: FormValues, day: string): string | null {
    const view = this.view();
    const context = this.context(view, day);
    const built = build(values, view, context);
    if ("refusal" in built) return this.store(built);
    return this.store({ plan: "plan" in built ? built.plan : recordingWritePlan(type, built, context) });
  }

  /** The member's latest application paid out as a loan from the account on the day. */
  disburse(memberId: string, accountId: string, day: string): string | null {
    const view = this.view();
    const application = view.loanApplications.filter((row) => row.memberId === memberId).at(-1);
    if (!application) return "no application";
    return this.store(buildDisbursementPlan(application, view, BOOKS_NOW, reference, { disbursedOn: day, cashAccountId: accountId }));
  }

  check(): string | null {
    return this.store(buildShareOutPlan(this.view(), BOOKS_NOW, reference));
  }

  approve(): string | null {
    return this.store(buildApprovalPlan(this.view(), BOOKS_NOW));
  }

  pay(accountId: string, day: string): string | null {
    return this.store(buildPaymentPlan(this.view(), { cashAccountId: accountId, paidOn: day }, BOOKS_NOW, reference));
  }

  /** Closes the current cycle on its last day (unless told otherwise); the next one runs for `days` days. */
  close(changes: Partial<ClosingChoice> = {}, days = 180): string | null {
    const view = this.view();
    const cycle = view.cycle!;
    const choice = defaultClosingChoice(cycle, view, BOOKS_NOW);
    const closedOn = changes.closedOn ?? choice.closedOn;
    const [year, month, day] = closedOn.split("-").map(Number);
    const newEndsOn = new Date(Date.UTC(year, month - 1, day + days)).toISOString().slice(0, 10);
    const newName = `Mzunguko ${view.cycles.length + 1}`;
    return this.store(buildClosingPlan(view, { ...choice, newName, newEndsOn, ...changes }, BOOKS_NOW, reference));
  }
}
