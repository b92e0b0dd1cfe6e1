// Moving money between two of the group's accounts ("Hamisha fedha"): cash banked, cash drawn from
// the bank, a float sent to the mobile wallet. Nothing is earned or spent, so income, expenses and
// the box total stay as they were; only the two accounts' balances change. One row and its audit
// row, stored together.
import { entryDateRefusal } from "./cycleDates";
import { formatMoney } from "./format";
import { accountShortText } from "./funds";
import type { ReferenceMaker } from "./references";
import type { CashAccountRow, LedgerView } from "./types";
import { insertRows, newRowId, type WritePlan } from "./writePlan";

export const TRANSFER_PREFIX = "HAM";
export const TRANSFER_FROM_REFUSED = "Chagua akaunti ambayo fedha zinatoka.";
export const TRANSFER_TO_REFUSED = "Chagua akaunti ambayo fedha zinaingia.";
export const TRANSFER_SAME_ACCOUNT = "Chagua akaunti mbili tofauti: fedha haziwezi kuhamia akaunti ileile.";
export const TRANSFER_AMOUNT_REFUSED = "Weka kiasi kamili cha kuhamisha, angalau TZS 1.";
export const TRANSFER_NEEDS_TWO_ACCOUNTS = "Ongeza akaunti ya pili kwenye Mipangilio ili kuhamisha fedha.";

export interface TransferInput {
  fromAccountId: string;
  toAccountId: string;
  amount: number;
  /** ISO date of the move. */
  date: string;
  notes: string | null;
}

export interface TransferContext {
  organizationId: string;
  /** The current cycle, which every new entry goes to. */
  cycleId: string;
  userId: string;
  /** Today's date: a transfer is not dated later. */
  today: string;
  reference: ReferenceMaker;
}

export type TransferField = "from_account_id" | "to_account_id" | "amount" | "transfer_date";

type TransferView = Pick<LedgerView, "cashAccounts" | "cycle">;
type TransferRefusal = { refusal: string; field?: TransferField };

/** The two accounts of a transfer that may be stored, or why it may not, beside the field it is about. */
function checkTransfer(view: TransferView, input: TransferInput, today: string): TransferRefusal | { from: CashAccountRow; to: CashAccountRow } {
  if (view.cashAccounts.length < 2) return { refusal: TRANSFER_NEEDS_TWO_ACCOUNTS };
  const from = view.cashAccounts.find((account) => account.id === input.fromAccountId);
  const to = view.cashAccounts.find((account) => account.id === input.toAccountId);
  if (!from) return { refusal: TRANSFER_FROM_REFUSED, field: "from_account_id" };
  if (!to) return { refusal: TRANSFER_TO_REFUSED, field: "to_account_id" };
  if (from.id === to.id) return { refusal: TRANSFER_SAME_ACCOUNT, field: "to_account_id" };
  if (!Number.isSafeInteger(input.amount) || input.amount < 1) return { refusal: TRANSFER_AMOUNT_REFUSED, field: "amount" };
  // Refused, not merely warned of: an account cannot hand over money it does not hold.
  if (input.amount > from.balance) return { refusal: accountShortText(from, input.amount), field: "amount" };
  const dateRefused = entryDateRefusal(input.date, { cycle: view.cycle, today });
  return dateRefused ? { refusal: dateRefused, field: "transfer_date" } : { from, to };
}

/** What the two accounts hold once the amount has moved; the box total is the same before and after. */
export function balancesAfterTransfer(from: Pick<CashAccountRow, "balance">, to: Pick<CashAccountRow, "balance">, amount: number) {
  return { from: from.balance - amount, to: to.balance + amount };
}

/** The transfer row under an id made here and the audit row "cash_transfer.created" that names it. */
export function buildTransferPlan(
  view: TransferView,
  input: TransferInput,
  context: TransferContext,
): TransferRefusal | { plan: WritePlan; successText: string } {
  const checked = checkTransfer(view, input, context.today);
  if ("refusal" in checked) return checked;
  const { from, to } = checked;
  const id = newRowId();
  const successText = `${formatMoney(input.amount)} zimehamishwa kutoka ${from.name} kwenda ${to.name}.`;
  const plan = [
    insertRows("cash_transfers", {
      id,
      organization_id: context.organizationId,
      cycle_id: context.cycleId,
      from_account_id: input.fromAccountId,
      to_account_id: input.toAccountId,
      amount: input.amount,
      transfer_date: input.date,
      reference: context.reference(TRANSFER_PREFIX),
      notes: input.notes,
      status: "posted",
      created_by: context.userId,
    }),
    insertRows("audit_logs", {
      organization_id: context.organizationId,
      actor_id: context.userId,
      action: "cash_transfer.created",
      entity_type: "cash_transfers",
      entity_id: id,
      reason: successText,
      new_data: { from_account_id: input.fromAccountId, to_account_id: input.toAccountId, amount: input.amount },
    }),
  ];
  return { plan, successText };
}
