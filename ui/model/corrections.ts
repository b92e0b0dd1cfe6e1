// Correcting what was recorded, always with a trail. Nothing is deleted: a reversed entry stays in
// its list marked "reversed" and every figure leaves it out; a rejected application and a waived
// fine keep their reason; an edited member keeps her old values in the audit row. Each correction is
// one plan: the change and its audit row are stored together or not at all.
import { withdrawalRefusal } from "./funds";
import { isFineOwed, paysFine, waivedFineFields } from "./fines";
import { formatMoney } from "./format";
import { SESSION_ENDED_TEXT } from "./ledgerClient";
import { hasDisbursingRole } from "./loanDisbursement";
import { awaitsDisbursement } from "./loans";
import { memberNumberTaken, memberSex, memberStatus, type MemberSex, type MemberStatus } from "./members";
import { isReversed } from "./reading";
import type { FineRow, LedgerView, LoanApplicationRow } from "./types";
import { insertRows, updateRowsById, type MutationRequest, type WritePlan } from "./writePlan";

/** A correction either refuses with a text, or is the plan to store and the notice to show after. */
export type CorrectionOutcome = { refusal: string } | { plan: WritePlan; successText: string };

export const CORRECTION_ROLE_REFUSED = "Mwenyekiti au mweka hazina pekee anaweza kubatilisha rekodi au kusamehe faini.";
export const REJECTION_ROLE_REFUSED = "Mwenyekiti, mweka hazina au kamati ya mikopo pekee anaweza kukataa ombi la mkopo.";
export const REASON_REQUIRED_TEXT = "Andika sababu.";
export const REVERSED_TEXT = "Rekodi imebatilishwa.";
export const ALREADY_REVERSED_TEXT = "Rekodi hii tayari imebatilishwa.";
export const LOAN_HAS_REPAYMENTS_TEXT = "Batilisha marejesho ya mkopo huu kwanza.";
export const FINE_HAS_PAYMENTS_TEXT = "Batilisha malipo ya faini hii kwanza.";
export const PAYOUT_HAS_REPAYMENTS_TEXT = "Batilisha marejesho ya msaada huu kwanza.";
export const APPLICATION_DECIDED_TEXT = "Ombi hili limeshaamuliwa; haliwezi kukataliwa.";
export const NOTHING_TO_WAIVE_TEXT = "Faini hii haina salio la kusamehe.";
export const MEMBER_NAME_REQUIRED_TEXT = "Andika jina la mwanachama.";
export const MEMBER_NUMBER_REQUIRED_TEXT = "Andika namba ya mwanachama.";
export const MEMBER_UNCHANGED_TEXT = "Hakuna mabadiliko ya kuhifadhi.";
export const MEMBER_NOT_FOUND_TEXT = "Mwanachama huyu hayupo tena kwenye daftari.";

export function waiverAmountRefusal(balance: number): string {
  return `Kiasi cha kusamehe kiwe kati ya TZS 1 na ${formatMoney(balance)}.`;
}

export function memberNumberTakenText(number: string): string {
  return `Namba ${number} tayari ni ya mwanachama mwingine.`;
}

const CORRECTING_ROLES: ReadonlySet<string> = new Set(["chairperson", "treasurer"]);

/** Whether the signed-in user may reverse entries and waive fines. */
export function canCorrect(view: Pick<LedgerView, "user">): boolean {
  return CORRECTING_ROLES.has(view.user?.role ?? "");
}

type CorrectionView = Pick<LedgerView, "user" | "organization">;

interface AuditEntry {
  action: string;
  entityType: string;
  entityId: string;
  reason: string;
  oldData: Record<string, unknown>;
  newData: Record<string, unknown>;
}

function auditRow(view: CorrectionView, userId: string, entry: AuditEntry): MutationRequest {
  return insertRows("audit_logs", {
    organization_id: view.organization.id,
    actor_id: userId,
    action: entry.action,
    entity_type: entry.entityType,
    entity_id: entry.entityId,
    reason: entry.reason,
    old_data: entry.oldData,
    new_data: entry.newData,
  });
}

/** The signed-in user's id, or the refusal that stops the correction before anything is built. */
function actor(
  view: CorrectionView,
  allowed: (view: CorrectionView) => boolean,
  roleRefusal: string,
  reason?: string,
): { refusal: string } | { userId: string } {
  if (!allowed(view)) return { refusal: roleRefusal };
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT };
  if (reason !== undefined && !reason.trim()) return { refusal: REASON_REQUIRED_TEXT };
  return { userId };
}

/** The money entries that can be reversed, by table. */
export type ReversibleTable =
  | "share_transactions"
  | "loans"
  | "repayments"
  | "fines"
  | "income_transactions"
  | "expenses"
  | "jamii_contributions"
  | "jamii_payouts"
  | "jamii_repayments"
  | "reconciliations";

/** One stored entry: its table, its id and its status as stored (for fines and payouts, as shown). */
export interface ReversalTarget {
  table: ReversibleTable;
  id: string;
  status: string;
}

type ReversalView = Pick<LedgerView, "repayments" | "fines" | "cashTransactions" | "jamiiRepayments" | "cashbookEntries" | "totals" | "cashAccounts">;

/**
 * Taking back money that came in takes it out of its fund and its account again: refused when they
 * no longer hold it (it was lent or spent since), like any other payment out.
 */
function fundsBlock(view: ReversalView, target: ReversalTarget): string | null {
  const entry = view.cashbookEntries.find((candidate) => candidate.sourceType === target.table && candidate.id.endsWith(`-${target.id}`));
  if (!entry || entry.direction !== "in") return null;
  return withdrawalRefusal(view, { fund: entry.fund, accountId: entry.cashAccountId || null, amount: entry.amount });
}

/** Entries that hang on another are reversed first, so no figure is left pointing at a reversed row. */
function dependentsBlock(view: ReversalView, target: ReversalTarget): string | null {
  const live = <Row extends { status: string }>(rows: readonly Row[], dependsOn: (row: Row) => boolean) =>
    rows.some((row) => !isReversed(row) && dependsOn(row));
  if (target.table === "loans" && live(view.repayments, (repayment) => repayment.loanId === target.id)) {
    return LOAN_HAS_REPAYMENTS_TEXT;
  }
  if (target.table === "jamii_payouts" && live(view.jamiiRepayments, (repayment) => repayment.payoutId === target.id)) {
    return PAYOUT_HAS_REPAYMENTS_TEXT;
  }
  const fine = target.table === "fines" ? view.fines.find((row) => row.id === target.id) : undefined;
  if (fine && live(view.cashTransactions, (row) => row.kind === "income" && paysFine({ category: row.category, fine_id: row.fineId }, fine))) {
    return FINE_HAS_PAYMENTS_TEXT;
  }
  return null;
}

/** Why the entry cannot be reversed now, or null when it can. */
export function reversalBlock(view: ReversalView, target: ReversalTarget): string | null {
  return isReversed(target) ? ALREADY_REVERSED_TEXT : (dependentsBlock(view, target) ?? fundsBlock(view, target));
}

/** The entry marked reversed, with when, by whom and why, and the audit row "record.reversed". */
export function buildReversalPlan(
  view: CorrectionView & ReversalView,
  target: ReversalTarget,
  reason: string,
  now: Date,
): CorrectionOutcome {
  const who = actor(view, canCorrect, CORRECTION_ROLE_REFUSED, reason);
  if ("refusal" in who) return who;
  const blocked = reversalBlock(view, target);
  if (blocked) return { refusal: blocked };
  const why = reason.trim();
  const plan = [
    updateRowsById(
      target.table,
      { status: "reversed", reversed_at: now.toISOString(), reversed_by: who.userId, reversal_reason: why },
      [target.id],
    ),
    auditRow(view, who.userId, {
      action: "record.reversed",
      entityType: target.table,
      entityId: target.id,
      reason: why,
      oldData: { status: target.status },
      newData: { status: "reversed", reversal_reason: why },
    }),
  ];
  return { plan, successText: REVERSED_TEXT };
}

/** Whether the application can still be turned down: no loan has been paid out on it and it is undecided. */
export function canRejectApplication(application: LoanApplicationRow, view: Pick<LedgerView, "user" | "loans">): boolean {
  return hasDisbursingRole(view) && awaitsDisbursement(application, view.loans);
}

/** The application rejected, the committee's decision with the reason, and the audit row "loan.rejected". */
export function buildRejectionPlan(
  view: CorrectionView & Pick<LedgerView, "loans">,
  application: LoanApplicationRow,
  reason: string,
): CorrectionOutcome {
  const who = actor(view, hasDisbursingRole, REJECTION_ROLE_REFUSED, reason);
  if ("refusal" in who) return who;
  if (!awaitsDisbursement(application, view.loans)) return { refusal: APPLICATION_DECIDED_TEXT };
  const why = reason.trim();
  const plan = [
    updateRowsById("loan_applications", { status: "rejected" }, [application.id]),
    insertRows("loan_decisions", {
      organization_id: view.organization.id,
      loan_application_id: application.id,
      decision: "reject",
      comments: why,
      decided_by: who.userId,
    }),
    auditRow(view, who.userId, {
      action: "loan.rejected",
      entityType: "loan_applications",
      entityId: application.id,
      reason: why,
      oldData: { status: application.status },
      newData: { status: "rejected" },
    }),
  ];
  return { plan, successText: `Ombi la mkopo la ${application.memberName} limekataliwa.` };
}

/** Whether the fine still has a balance that may be waived. */
export function canWaiveFine(fine: FineRow, view: Pick<LedgerView, "user">): boolean {
  return canCorrect(view) && isFineOwed(fine);
}

/** A whole or partial waiver of what is still owed on the fine, with its reason, and the audit row "fine.waived". */
export function buildWaiverPlan(view: CorrectionView, fine: FineRow, amount: number, reason: string, now: Date): CorrectionOutcome {
  const who = actor(view, canCorrect, CORRECTION_ROLE_REFUSED, reason);
  if ("refusal" in who) return who;
  if (!isFineOwed(fine)) return { refusal: NOTHING_TO_WAIVE_TEXT };
  if (!Number.isInteger(amount) || amount < 1 || amount > fine.balance) return { refusal: waiverAmountRefusal(fine.balance) };
  const why = reason.trim();
  const fields = waivedFineFields(fine, amount);
  const plan = [
    updateRowsById("fines", { ...fields, waiver_reason: why, waived_at: now.toISOString(), waived_by: who.userId }, [fine.id]),
    auditRow(view, who.userId, {
      action: "fine.waived",
      entityType: "fines",
      entityId: fine.id,
      reason: why,
      oldData: { waived_amount: fine.waivedAmount, balance: fine.balance, status: fine.status },
      newData: { ...fields, waived: amount },
    }),
  ];
  const successText =
    amount >= fine.balance ? `Faini ${fine.reference} imesamehewa.` : `${formatMoney(amount)} za faini ${fine.reference} zimesamehewa.`;
  return { plan, successText };
}

/** What the member edit form holds; optional texts are empty when nothing is typed. */
export interface MemberDetails {
  name: string;
  number: string;
  phone: string;
  address: string;
  notes: string;
  status: MemberStatus;
  sex: MemberSex;
}

/** The member's details as the edit form starts from them. */
export function memberDetails(view: Pick<LedgerView, "members" | "memberOptions">, memberId: string): MemberDetails | null {
  const member = view.members.find((row) => row.id === memberId);
  if (!member) return null;
  const stored = view.memberOptions.find((option) => option.id === memberId)?.status ?? "";
  return {
    name: member.name,
    number: member.number,
    // The register shows an empty phone as a dash.
    phone: member.phone === "—" ? "" : member.phone,
    address: member.address,
    notes: member.notes,
    status: memberStatus(stored),
    sex: memberSex(member.sex),
  };
}

const STORED_FIELDS: Readonly<Record<keyof MemberDetails, string>> = {
  name: "full_name",
  number: "member_no",
  phone: "phone",
  address: "address",
  notes: "notes",
  status: "status",
  sex: "sex",
};

/** Optional texts are stored as null when empty. */
function storedValue(field: keyof MemberDetails, value: string): string | null {
  return value === "" && field !== "name" && field !== "number" && field !== "status" ? null : value;
}

/**
 * Only the fields that changed are written; the audit row "member.updated" keeps their old values.
 * A number another member has is refused.
 */
export function buildMemberUpdatePlan(
  view: CorrectionView & Pick<LedgerView, "members" | "memberOptions">,
  memberId: string,
  edited: MemberDetails,
): CorrectionOutcome {
  const userId = view.user?.id;
  if (!userId) return { refusal: SESSION_ENDED_TEXT };
  const before = memberDetails(view, memberId);
  if (!before) return { refusal: MEMBER_NOT_FOUND_TEXT };
  const after: MemberDetails = {
    name: edited.name.trim(),
    number: edited.number.trim(),
    phone: edited.phone.trim(),
    address: edited.address.trim(),
    notes: edited.notes.trim(),
    status: edited.status,
    sex: edited.sex,
  };
  if (!after.name) return { refusal: MEMBER_NAME_REQUIRED_TEXT };
  if (!after.number) return { refusal: MEMBER_NUMBER_REQUIRED_TEXT };
  if (memberNumberTaken(view, after.number, memberId)) return { refusal: memberNumberTakenText(after.number) };

  const changes: Record<string, string | null> = {};
  const previous: Record<string, string | null> = {};
  for (const field of Object.keys(STORED_FIELDS) as (keyof MemberDetails)[]) {
    if (after[field] === before[field]) continue;
    changes[STORED_FIELDS[field]] = storedValue(field, after[field]);
    previous[STORED_FIELDS[field]] = storedValue(field, before[field]);
  }
  if (Object.keys(changes).length === 0) return { refusal: MEMBER_UNCHANGED_TEXT };
  const successText = `Taarifa za ${after.name} zimehifadhiwa.`;
  const plan = [
    updateRowsById("members", changes, [memberId]),
    auditRow(view, userId, {
      action: "member.updated",
      entityType: "members",
      entityId: memberId,
      reason: successText,
      oldData: previous,
      newData: changes,
    }),
  ];
  return { plan, successText };
}
