// The derived model of one workspace. Every page and form reads these records; nothing writes them.
// Amounts are plain shillings (never rounded here), flags are booleans, everything else is text.

/** Any value a JSON payload can hold. */
export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** The signed-in local user as the host sends it with every snapshot. */
export interface DesktopUser {
  id: string;
  displayName: string;
  email: string;
  phone: string;
  role: string;
}

/** The whole workspace as answered by `desktop_snapshot`; only these keys are read. */
export interface LedgerSnapshot {
  workspaceId?: string;
  workspaceName?: string;
  user?: DesktopUser | null;
  /** Table name → payloads, oldest first. A missing table is an empty list. */
  records?: Record<string, readonly unknown[] | undefined>;
}

export type StatusTone = "success" | "warning" | "neutral";

export interface OrganizationInfo {
  id: string;
  name: string;
  slug: string;
  phone: string;
  email: string;
  address: string;
  registrationNumber: string;
  status: string;
  groupType: string;
  currencyCode: string;
  financialYear: number;
  openingCash: number;
  /** The organisation that trained the group, its trainer and the first training day (ISO); "" when not given. */
  trainedBy: string;
  trainerName: string;
  firstTrainingOn: string;
}

export interface CycleInfo {
  id: string;
  name: string;
  startsOn: string;
  endsOn: string;
  sharePrice: number;
  maxSharesPerMeeting: number;
  interestRate: number;
  loanMonths: number;
  gracePeriodDays: number;
  accountingBasis: string;
  jamiiContributionPerMeeting: number;
  maxJamiiPaymentsPerMeeting: number;
  jamiiEndTreatment: string;
  /** The most a member may borrow as a multiple of her shares and savings in the cycle; 0 sets no limit. */
  loanSavingsMultiple: number;
  policySnapshot: JsonValue;
  status: string;
  /** When a closed cycle was closed (ISO instant); empty while it runs. */
  closedAt: string;
  /** The cycle this one follows; empty for the first. */
  previousCycleId: string;
  /** What the group's property was worth at the cycle's start and now, and what it owes outside; null when not given. */
  propertyValueAtStart: number | null;
  propertyValueNow: number | null;
  outsideDebts: number | null;
}

/** Display-ready member line: every field is already text. */
export interface MemberRow {
  id: string;
  number: string;
  name: string;
  phone: string;
  address: string;
  notes: string;
  joined: string;
  shares: string;
  loan: string;
  /** "Hai", "Amesimamishwa" or "Amejitoa". */
  status: string;
  /** As stored: "female", "male" or "" when not given. */
  sex: string;
  /** The figures behind the texts: the joining date as stored (ISO), shares and savings, loan balance. */
  joinedOn: string;
  shareTotal: number;
  loanBalance: number;
}

export interface MemberOption {
  id: string;
  number: string;
  name: string;
  /** As stored ("active", "suspended", "left" or anything else). */
  status: string;
}

export interface LoanOption {
  id: string;
  reference: string;
  memberId: string;
  memberName: string;
  balance: number;
  principalOutstanding: number;
  interestOutstanding: number;
  totalDue: number;
  amountRepaid: number;
  dueOn: string;
  status: string;
}

export interface PolicyBand {
  id: string;
  cycleId: string;
  minAmount: number;
  maxAmount: number;
  termMonths: number;
  interestRate: number;
  isActive: boolean;
}

export interface ShareRow {
  id: string;
  cycleId: string;
  /** The meeting that recorded it; empty for a single entry. */
  meetingId: string;
  reference: string;
  memberId: string;
  memberName: string;
  /** "shares" or "savings" as stored. */
  kind: string;
  amount: number;
  shareCount: number;
  date: string;
  status: string;
}

export interface LoanApplicationRow {
  id: string;
  cycleId: string;
  memberId: string;
  reference: string;
  memberName: string;
  amount: number;
  interestRate: number;
  months: number;
  purpose: string;
  status: string;
  submittedAt: string;
}

export interface LoanRow {
  id: string;
  cycleId: string;
  applicationId: string;
  reference: string;
  memberId: string;
  memberName: string;
  principal: number;
  interestRate: number;
  interestAmount: number;
  totalDue: number;
  amountRepaid: number;
  balance: number;
  /** Interest not yet repaid (interest less the interest parts of the repayments). */
  interestOutstanding: number;
  disbursedOn: string;
  dueOn: string;
  /** Derived for display: "paid", "overdue" past the due date, else the stored status. */
  status: string;
  /** As stored; decides whether the loan is still owed. */
  storedStatus: string;
}

export interface RepaymentRow {
  id: string;
  cycleId: string;
  reference: string;
  memberId: string;
  memberName: string;
  loanId: string;
  loanReference: string;
  amount: number;
  principalAmount: number;
  interestAmount: number;
  date: string;
  status: string;
}

export interface FineRow {
  id: string;
  cycleId: string;
  reference: string;
  memberId: string;
  memberName: string;
  fineType: string;
  reason: string;
  /** As given, before any waiver. */
  chargedAmount: number;
  /** After the waiver. */
  amount: number;
  /** Waived so far (stored `waived_amount`). */
  waivedAmount: number;
  paidAmount: number;
  balance: number;
  /** The meeting that raised the fine; empty for a fine recorded by hand or stored before fines named it. */
  meetingId: string;
  /** The day the fine was stored (ISO). */
  recordedOn: string;
  dueOn: string;
  status: string;
}

export interface FineTypeRow {
  id: string;
  name: string;
  description: string;
  defaultAmount: number;
  automationCode: string;
  isActive: boolean;
}

export interface CategoryRow {
  id: string;
  kind: "income" | "expense";
  name: string;
  description: string;
  isActive: boolean;
}

export interface CashbookTemplateRow {
  id: string;
  direction: "in" | "out";
  label: string;
  isActive: boolean;
}

export interface CashTransactionRow {
  id: string;
  cycleId: string;
  reference: string;
  kind: "income" | "expense";
  category: string;
  /** The fine a fine payment pays, when the payment names it; empty otherwise. */
  fineId: string;
  description: string;
  amount: number;
  date: string;
  status: string;
}

export interface ShareOutRow {
  id: string;
  cycleId: string;
  reference: string;
  distributableSurplus: number;
  eligibleShares: number;
  valuePerShare: number;
  /** Payouts the loan fund's cash did not cover when the check ran (0 when it covered them). */
  shortfall: number;
  status: string;
  createdAt: string;
}

export interface ShareOutLineRow {
  id: string;
  shareOutCycleId: string;
  memberId: string;
  memberName: string;
  eligibleShares: number;
  /** Shares and savings put in, and the share of the surplus (below 0 for a loss), as the run stored them. */
  memberCapital: number;
  surplusShare: number;
  grossPayout: number;
  deductions: number;
  finalPayout: number;
  /** Debts the gross could not cover: still owed on the member's loans and fines. */
  stillOwed: number;
}

export interface ShareOutVerification {
  draftRecords: number;
  eligibleMembers: number;
  outstandingLoans: number;
  finesDue: number;
}

export interface MeetingRow {
  id: string;
  cycleId: string;
  reference: string;
  date: string;
  startsAt: string;
  location: string;
  status: string;
  expectedTotal: number;
  receivedTotal: number;
  present: number;
  late: number;
  absent: number;
  /** Absent with leave ("Ruhusa"): neither present nor absent. */
  excused: number;
}

/** One member's attendance row of a meeting. */
export interface MeetingAttendanceRow {
  meetingId: string;
  memberId: string;
  memberName: string;
  /** As stored: "present", "late", "absent", "excused" (anything else reads as present). */
  status: string;
  notes: string;
}

export interface JamiiReasonRow {
  id: string;
  name: string;
  description: string;
  isActive: boolean;
}

export interface JamiiContributionRow {
  id: string;
  cycleId: string;
  reference: string;
  memberId: string;
  memberName: string;
  meetingId: string;
  meetingReference: string;
  date: string;
  amount: number;
  status: string;
}

export interface JamiiPayoutRow {
  id: string;
  cycleId: string;
  reference: string;
  memberId: string;
  beneficiaryName: string;
  reasonId: string;
  reasonName: string;
  type: "grant" | "interest_free_loan";
  amount: number;
  amountRepaid: number;
  balance: number;
  date: string;
  dueOn: string;
  notes: string;
  status: string;
}

export interface JamiiRepaymentRow {
  id: string;
  cycleId: string;
  payoutId: string;
  payoutReference: string;
  memberId: string;
  memberName: string;
  reference: string;
  date: string;
  amount: number;
  status: string;
}

export type CashFund = "loan" | "jamii";

export interface CashbookEntry {
  id: string;
  cycleId: string;
  cashAccountId: string;
  cashAccountName: string;
  reference: string;
  date: string;
  description: string;
  direction: "in" | "out";
  amount: number;
  runningBalance: number;
  /** The pot the money belongs to: the loan fund, or the social fund kept apart from it. */
  fund: CashFund;
  /** The member the money came from or went to; empty when none. */
  memberName: string;
  /** The source table's name, e.g. "repayments". */
  sourceType: string;
}

export interface ReconciliationRow {
  id: string;
  reference: string;
  cashAccountId: string;
  cashAccountName: string;
  date: string;
  systemBalance: number;
  countedBalance: number;
  variance: number;
  reason: string;
  status: string;
}

export interface LedgerTotals {
  activeMembers: number;
  totalMembers: number;
  shares: number;
  outstandingLoans: number;
  repayments: number;
  /** The interest part of the cycle's repayments. */
  interestReceived: number;
  finesDue: number;
  /** Everything in the box: the loan fund and the social fund together. */
  cashPosition: number;
  /** The opening cash and every movement that is not the social fund's. */
  loanFund: number;
  income: number;
  expenses: number;
  jamiiCollected: number;
  jamiiPaidOut: number;
  jamiiRepayments: number;
  jamiiBalance: number;
  jamiiLoansOutstanding: number;
}

export interface LedgerCounts {
  meetings: number;
  shares: number;
  loanApplications: number;
  loans: number;
  repayments: number;
  fines: number;
  income: number;
  expenses: number;
  shareOuts: number;
  auditEvents: number;
  jamiiContributions: number;
  jamiiPayouts: number;
  jamiiRepayments: number;
  reconciliations: number;
}

export interface CashAccountRow {
  id: string;
  name: string;
  type: string;
  balance: number;
}

/** A cash account as the settings list it, switched off or not. */
export interface CashAccountSetting {
  id: string;
  name: string;
  /** As stored: "cash", "bank", "mobile_money" or anything else. */
  type: string;
  isActive: boolean;
}

export interface AuditEventRow {
  id: string;
  action: string;
  entityType: string;
  /** What the event wrote about itself (which file a restore came from); may be empty. */
  reason: string;
  createdAt: string;
}

/** What a cycle starts with: the whole box, the Jamii money in it, and each cash account's share. */
export interface CycleOpening {
  cash: number;
  jamii: number;
  accounts: Record<string, number>;
}

/**
 * Ids of rows of closed cycles that a cycle's view still reads, by table (sorted, no repeats); the
 * closing stores it on the new cycle as `carried_records`.
 */
export type CarriedRecords = Readonly<Record<string, readonly string[]>>;

export interface LedgerView {
  organization: OrganizationInfo;
  /** The cycle being viewed. */
  cycle: CycleInfo | null;
  /** Every cycle, newest first. */
  cycles: CycleInfo[];
  /** The cycle new entries go to. */
  currentCycle: CycleInfo | null;
  /** True when the viewed cycle is not the current one: its figures are shown, nothing is written. */
  readOnly: boolean;
  opening: CycleOpening;
  user: DesktopUser | null;
  members: MemberRow[];
  memberOptions: MemberOption[];
  loanOptions: LoanOption[];
  loanPolicyBands: PolicyBand[];
  shares: ShareRow[];
  loanApplications: LoanApplicationRow[];
  loans: LoanRow[];
  repayments: RepaymentRow[];
  fines: FineRow[];
  fineTypes: FineTypeRow[];
  transactionCategories: CategoryRow[];
  cashbookTemplates: CashbookTemplateRow[];
  cashTransactions: CashTransactionRow[];
  shareOuts: ShareOutRow[];
  shareOutLines: ShareOutLineRow[];
  shareOutVerification: ShareOutVerification;
  meetings: MeetingRow[];
  meetingAttendance: MeetingAttendanceRow[];
  jamiiReasons: JamiiReasonRow[];
  jamiiContributions: JamiiContributionRow[];
  jamiiPayouts: JamiiPayoutRow[];
  jamiiRepayments: JamiiRepaymentRow[];
  cashbookEntries: CashbookEntry[];
  reconciliations: ReconciliationRow[];
  totals: LedgerTotals;
  counts: LedgerCounts;
  cashAccounts: CashAccountRow[];
  /** Every cash account in snapshot order, switched-off ones too. */
  allCashAccounts: CashAccountSetting[];
  auditEvents: AuditEventRow[];
  /**
   * What the next cycle would carry if the viewed cycle closed now: the rows of closed cycles, the
   * viewed one among them, that the next cycle's view reads. Empty unless the view takes entries.
   * Made when first read.
   */
  readonly carriedRecords: CarriedRecords;
}
