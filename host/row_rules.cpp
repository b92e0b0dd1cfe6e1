/*
 * Builds, at compile time, the constant tables that say what a stored row's fields may hold. Small
 * builder functions fill in one FieldRule per field, per-table arrays gather them, and kTables
 * ties each array to its table name and a label for people. Callers go the other way: they look a
 * table up by name, walk its fields, and add the common fields, which are kept apart. A rule
 * speaks of one field by itself, and no value is checked here. The arrays, and the spans and
 * pointers handed out to them, stay valid for the whole run of the program.
 */
#include "host/row_rules.h"

#include <algorithm>
#include <array>

namespace ferno {
namespace {

using Choices = std::span<const std::string_view>;

// Builders that keep each table's entry to one line per field.
constexpr FieldRule of(std::string_view field, FieldKind kind) {
  // Starts from the defaults of FieldRule: not required, not nullable, max 0, no choices and no
  // table. A kind that needs more than its name therefore has its own builder below, and should
  // not be built with of() alone.
  FieldRule rule;
  rule.field = field;
  rule.kind = kind;
  return rule;
}
constexpr FieldRule text(std::string_view field) { return of(field, FieldKind::kText); }
constexpr FieldRule flag(std::string_view field) { return of(field, FieldKind::kBoolean); }
constexpr FieldRule object(std::string_view field) { return of(field, FieldKind::kObject); }
constexpr FieldRule money(std::string_view field) { return of(field, FieldKind::kMoney); }
constexpr FieldRule signed_money(std::string_view field) { return of(field, FieldKind::kSignedMoney); }
constexpr FieldRule signed_cents(std::string_view field) { return of(field, FieldKind::kSignedCents); }
constexpr FieldRule money_map(std::string_view field) { return of(field, FieldKind::kMoneyMap); }
// The bound has to be passed in, because the default max of 0 would leave 0 as the one value in
// range. count("term_months", kMaxMonths) gives the range 0 to 600.
constexpr FieldRule count(std::string_view field, std::int64_t max) {
  FieldRule rule = of(field, FieldKind::kCount);
  rule.max = max;
  return rule;
}
constexpr FieldRule rate(std::string_view field) { return of(field, FieldKind::kRate); }
// The bound is a whole number although the value need not be: with a max of 1'000, both 2.5 and
// 1'000 are in range.
constexpr FieldRule decimal(std::string_view field, std::int64_t max) {
  FieldRule rule = of(field, FieldKind::kDecimal);
  rule.max = max;
  return rule;
}
constexpr FieldRule date(std::string_view field) { return of(field, FieldKind::kDate); }
constexpr FieldRule instant(std::string_view field) { return of(field, FieldKind::kInstant); }
constexpr FieldRule time_of_day(std::string_view field) { return of(field, FieldKind::kTimeOfDay); }
// Stores a view of the choices, not a copy, so the array passed in must live as long as the rule.
// The namespace-level constants below do.
constexpr FieldRule choice(std::string_view field, Choices choices) {
  FieldRule rule = of(field, FieldKind::kChoice);
  rule.choices = choices;
  return rule;
}
// The target table is plain text that the compiler does not compare with anything. It has to be
// spelled as in kTables, as all the targets used in this file are.
constexpr FieldRule row_id(std::string_view field, std::string_view table) {
  FieldRule rule = of(field, FieldKind::kRowId);
  rule.points_at = table;
  return rule;
}
// Marks the field that reference_field finds for a table. That function returns the first such
// field, so a table should have one at most.
constexpr FieldRule reference(std::string_view field) { return of(field, FieldKind::kReference); }

// Written with every row: the figure the row is about, or what names it. Other fields are
// checked when a row has them, since older rows and other writers leave some out.
constexpr FieldRule required(FieldRule rule) {
  // Works on its own copy of the rule and returns it. required(kCycle) in kMeetings therefore
  // leaves kCycle itself, and the tables that use it directly, without the requirement.
  rule.required = true;
  return rule;
}
// May be null when written (an empty choice, an entry of no account).
constexpr FieldRule or_null(FieldRule rule) {
  // Independent of required(): it lets a written value be null and says nothing about whether the
  // key must be there. The two can be combined, since each sets its own flag.
  rule.nullable = true;
  return rule;
}

// Bounds of the counts.
constexpr std::int64_t kMaxShares = 1'000'000;            // shares of one purchase or one rule
// Also bounds the eligible shares of a single share-out line. It is 1'000 times kMaxShares, as a
// share-out adds up many purchases.
constexpr std::int64_t kMaxEligibleShares = 1'000'000'000;  // shares of a whole share-out
// Fifty years; it bounds the term of a loan, of an application and of a policy band, as well as a
// cycle's default term.
constexpr std::int64_t kMaxMonths = 600;
constexpr std::int64_t kMaxDays = 3'650;
// Keeps a year to four digits at most. A count starts at 0, so the lower end is not limited to
// plausible years.
constexpr std::int64_t kMaxYear = 9'999;
constexpr std::int64_t kMaxPaymentsPerMeeting = 1'000;
constexpr std::int64_t kMaxLoanMultiple = 1'000;

// Shared by every table except organizations itself. Like kCycle and kMember, it is neither
// required nor nullable: the key may be missing, but a null written in it does not fit the rule.
constexpr FieldRule kOrganization = row_id("organization_id", "organizations");
constexpr FieldRule kCycle = row_id("cycle_id", "cycles");
constexpr FieldRule kMember = row_id("member_id", "members");
// Differs from the three links above in accepting null. Tables where an account must not be null,
// such as cash_transfers, write their own row_id instead of using this one.
constexpr FieldRule kAccount = or_null(row_id("cash_account_id", "cash_accounts"));

// Entries of the books: "posted" when recorded, "reversed" when taken back; the interface
// also honours entries waiting for approval.
constexpr std::array<std::string_view, 4> kEntryStatuses = {"posted", "reversed", "draft", "pending_approval"};
// Shared by the tables of money entries, so a status added to kEntryStatuses is accepted in all of
// them at once. Meetings, loans, fines and share-outs have lists of their own.
constexpr FieldRule kEntryStatus = choice("status", kEntryStatuses);

// The size written in the type must match the number of names. Too many names do not compile, but
// too few do: the places left over become empty strings, and an empty string would then count as a
// valid choice.
constexpr std::array<std::string_view, 3> kOrganizationStatuses = {"active", "suspended", "closed"};
constexpr std::array<std::string_view, 3> kGroupTypes = {"vicoba", "continuous", "cycle_based"};
constexpr std::array<std::string_view, 4> kCycleStatuses = {"draft", "active", "closing", "closed"};
constexpr std::array<std::string_view, 2> kAccountingBases = {"cash", "accrual"};
constexpr std::array<std::string_view, 3> kJamiiEndTreatments = {"carry_forward", "share_equally",
                                                                 "share_by_contribution"};
constexpr std::array<std::string_view, 3> kAccountTypes = {"cash", "bank", "mobile_money"};
constexpr std::array<std::string_view, 4> kAutomationCodes = {"", "late_meeting", "absent_meeting",
                                                              "late_loan_payment"};
constexpr std::array<std::string_view, 2> kCategoryKinds = {"income", "expense"};
constexpr std::array<std::string_view, 2> kDirections = {"in", "out"};
constexpr std::array<std::string_view, 3> kMemberStatuses = {"active", "suspended", "left"};
constexpr std::array<std::string_view, 2> kSexes = {"female", "male"};
// Used for the meeting and for its attendance rows, so both go through the same states. Unlike
// kEntryStatuses it has no "pending_approval".
constexpr std::array<std::string_view, 3> kMeetingStatuses = {"posted", "reversed", "draft"};
constexpr std::array<std::string_view, 4> kAttendance = {"present", "late", "absent", "excused"};
constexpr std::array<std::string_view, 2> kShareKinds = {"shares", "savings"};
constexpr std::array<std::string_view, 5> kApplicationStatuses = {"draft", "pending", "approved", "rejected",
                                                                  "cancelled"};
constexpr std::array<std::string_view, 2> kDecisions = {"approve", "reject"};
constexpr std::array<std::string_view, 10> kLoanStatuses = {"active", "due_soon", "overdue",   "restructured",
                                                            "paid",   "repaid",   "closed",    "written_off",
                                                            "cancelled", "reversed"};
// How far a fine has been settled, held in payment_status. Whether the fine itself stands or was
// taken back is a separate field, status, with the two values of kFineStatuses.
constexpr std::array<std::string_view, 5> kFinePaymentStatuses = {"unpaid", "partial", "paid", "overdue", "waived"};
constexpr std::array<std::string_view, 2> kFineStatuses = {"posted", "reversed"};
constexpr std::array<std::string_view, 3> kPayoutTypes = {"grant", "interest_free_loan", "cycle_share"};
constexpr std::array<std::string_view, 3> kShareOutStatuses = {"draft", "approved", "paid"};

// The size and element type of this and the following field arrays are deduced from the entries,
// so a field can be added without changing a count. This table has no organization_id, being the
// one that the others point at, and no reference.
constexpr std::array kOrganizations = {
    text("name"),
    text("slug"),
    or_null(text("phone")),
    or_null(text("email")),
    or_null(text("address")),
    or_null(text("registration_number")),
    choice("status", kOrganizationStatuses),
    choice("group_type", kGroupTypes),
    text("currency_code"),
    count("financial_year", kMaxYear),
    money("opening_cash"),
    // Who trained the group, for the performance report; empty for groups that never said.
    or_null(text("trained_by")),
    or_null(text("trainer_name")),
    or_null(date("first_training_on")),
};

// previous_cycle_id points back into this same table and is not nullable, so a cycle with none
// before it leaves the key out. The outside values at the end may be null, which keeps "not
// stated" distinct from 0.
constexpr std::array kCycles = {
    kOrganization,
    text("name"),
    date("starts_on"),
    date("ends_on"),
    money("share_price"),
    count("max_shares_per_meeting", kMaxShares),
    rate("default_interest_rate"),
    count("default_loan_months", kMaxMonths),
    count("grace_period_days", kMaxDays),
    choice("accounting_basis", kAccountingBases),
    money("jamii_contribution_per_meeting"),
    count("max_jamii_payments_per_meeting", kMaxPaymentsPerMeeting),
    choice("jamii_end_treatment", kJamiiEndTreatments),
    decimal("loan_savings_multiple", kMaxLoanMultiple),
    object("policy_snapshot"),
    choice("status", kCycleStatuses),
    row_id("previous_cycle_id", "cycles"),
    money("opening_cash"),
    money_map("opening_account_balances"),
    money("opening_jamii_balance"),
    object("carried_records"),
    instant("closed_at"),
    // What the group owns and owes outside its own books, as the members value it.
    or_null(money("property_value_at_start")),
    or_null(money("property_value_now")),
    or_null(money("outside_debts")),
};

// No balance is among the fields of an account. Amounts appear on the entries that name it, and in
// the opening_account_balances of a cycle.
constexpr std::array kCashAccounts = {
    kOrganization,
    text("name"),
    choice("account_type", kAccountTypes),
    flag("is_active"),
};

constexpr std::array kFineTypes = {
    kOrganization,
    text("name"),
    or_null(text("description")),
    money("default_amount"),
    or_null(choice("automation_code", kAutomationCodes)),
    flag("is_active"),
};

constexpr std::array kTransactionCategories = {
    kOrganization, choice("kind", kCategoryKinds), text("name"), or_null(text("description")),
    flag("is_active"),
};

constexpr std::array kJamiiPayoutReasons = {
    kOrganization,
    text("name"),
    or_null(text("description")),
    flag("is_active"),
};

// Both limits are checked separately, each from 0 to kMaxShillings. That min_amount should not
// exceed max_amount is a relation between two fields, which a FieldRule has no way to express.
constexpr std::array kLoanPolicyBands = {
    kOrganization,         kCycle, money("min_amount"), money("max_amount"),
    count("term_months", kMaxMonths), rate("interest_rate"), flag("is_active"),
};

constexpr std::array kCashbookTemplates = {
    kOrganization,
    choice("direction", kDirections),
    text("label"),
    flag("is_active"),
};

// The reference of this table is member_no, not a field called "reference". It is found by its
// kind, so code that needs it should go through reference_field and not rely on the name.
constexpr std::array kMembers = {
    kOrganization,
    reference("member_no"),
    text("full_name"),
    or_null(text("phone")),
    or_null(text("address")),
    or_null(text("notes")),
    date("joined_on"),
    choice("status", kMemberStatuses),
    or_null(choice("sex", kSexes)),
};

// A meeting is always held in a cycle on a day, whoever posts it.
constexpr std::array kMeetings = {
    kOrganization,
    required(kCycle),
    reference("reference"),
    required(date("meeting_date")),
    or_null(time_of_day("starts_at")),
    or_null(text("location")),
    choice("status", kMeetingStatuses),
    money("expected_total"),
    money("received_total"),
};

// Holds two statuses: attendance_status says how the member attended, while status follows the
// states of a meeting. A row of a posted meeting can thus be "absent" and "posted" together.
constexpr std::array kMeetingAttendance = {
    kOrganization,
    row_id("meeting_id", "meetings"),
    kMember,
    choice("attendance_status", kAttendance),
    text("notes"),
    choice("status", kMeetingStatuses),
};

// Only the amount is required. An entry of kind "savings" can therefore leave out share_count and
// share_price, while one that writes them has both checked.
constexpr std::array kShareTransactions = {
    kOrganization,
    kCycle,
    kMember,
    row_id("meeting_id", "meetings"),
    kAccount,
    reference("reference"),
    date("transaction_date"),
    choice("kind", kShareKinds),
    count("share_count", kMaxShares),
    money("share_price"),
    required(money("amount")),
    kEntryStatus,
    instant("posted_at"),
};

constexpr std::array kLoanApplications = {
    kOrganization,
    kCycle,
    kMember,
    reference("reference"),
    required(money("requested_principal")),
    rate("requested_interest_rate"),
    count("requested_months", kMaxMonths),
    or_null(text("purpose")),
    choice("status", kApplicationStatuses),
    instant("submitted_at"),
};

// Has no kReference field, so reference_field returns null for this table. A decision is tied to
// its application by loan_application_id.
constexpr std::array kLoanDecisions = {
    kOrganization,
    row_id("loan_application_id", "loan_applications"),
    choice("decision", kDecisions),
    or_null(text("comments")),
};

// Nothing here is required, not even the principal, so an amount is checked when the row has it.
// interest_method is free text, unlike the status, so a new method needs no change here.
constexpr std::array kLoans = {
    kOrganization,
    kCycle,
    row_id("application_id", "loan_applications"),
    kMember,
    kAccount,
    reference("reference"),
    money("principal"),
    money("interest_amount"),
    money("total_due"),
    rate("interest_rate"),
    text("interest_method"),
    count("term_months", kMaxMonths),
    date("disbursed_on"),
    date("first_due_on"),
    date("due_on"),
    choice("status", kLoanStatuses),
    instant("posted_at"),
};

// The amount is required, but its split into principal, interest and overpayment is optional. Each
// part is held to the money range by itself; that they add up to the amount is not something these
// rules state.
constexpr std::array kRepayments = {
    kOrganization,
    kCycle,
    row_id("loan_id", "loans"),
    kMember,
    kAccount,
    reference("reference"),
    date("payment_date"),
    required(money("amount")),
    money("principal_amount"),
    money("interest_amount"),
    money("overpayment_amount"),
    kEntryStatus,
    instant("posted_at"),
    or_null(text("provider_reference")),
    row_id("share_out_cycle_id", "share_out_cycles"),
};

// The type of fine is stored twice: as text in fine_type and as a link in fine_type_id. Only the
// link has to name a stored row.
constexpr std::array kFines = {
    kOrganization,
    kCycle,
    kMember,
    reference("reference"),
    text("fine_type"),
    row_id("fine_type_id", "fine_types"),
    row_id("meeting_id", "meetings"),
    or_null(text("reason")),
    required(money("amount")),
    or_null(date("due_on")),
    choice("payment_status", kFinePaymentStatuses),
    money("waived_amount"),
    instant("waived_at"),
    choice("status", kFineStatuses),
};

// fine_id and share_out_cycle_id tie an income to the fine or share-out it belongs to. Other
// income leaves the keys out, since neither accepts null.
constexpr std::array kIncomeTransactions = {
    kOrganization,
    kCycle,
    kAccount,
    reference("reference"),
    text("category"),
    or_null(text("description")),
    required(money("amount")),
    date("transaction_date"),
    kEntryStatus,
    row_id("fine_id", "fines"),
    row_id("share_out_cycle_id", "share_out_cycles"),
};

// category is text here and in income_transactions, not a link, so it is not compared with the
// rows of transaction_categories.
constexpr std::array kExpenses = {
    kOrganization,
    kCycle,
    kAccount,
    reference("reference"),
    text("category"),
    or_null(text("description")),
    required(money("amount")),
    date("transaction_date"),
    or_null(text("vendor")),
    kEntryStatus,
};

// If the books say 50,000 and the count finds 45,000, the variance is -5,000, which the plain
// money kind would refuse. The counted balance stays unsigned, since nobody can count less than
// nothing.
constexpr std::array kReconciliations = {
    kOrganization,
    kAccount,
    reference("reference"),
    date("reconciled_on"),
    // What the books said and how far the count was from it: a count may find less than the books.
    signed_money("system_balance"),
    required(money("counted_balance")),
    signed_money("variance"),
    or_null(text("reason")),
    kEntryStatus,
    instant("approved_at"),
};

constexpr std::array kJamiiContributions = {
    kOrganization,
    kCycle,
    kMember,
    row_id("meeting_id", "meetings"),
    kAccount,
    reference("reference"),
    date("contribution_date"),
    required(money("amount")),
    kEntryStatus,
    instant("posted_at"),
};

// The one helped can be given as a member, as a name, or as both, and either field may be null. No
// rule here demands that at least one is filled in.
constexpr std::array kJamiiPayouts = {
    kOrganization,
    kCycle,
    or_null(row_id("beneficiary_member_id", "members")),
    or_null(text("beneficiary_name")),
    or_null(row_id("reason_id", "jamii_payout_reasons")),
    kAccount,
    reference("reference"),
    choice("payout_type", kPayoutTypes),
    required(money("amount")),
    date("payout_date"),
    or_null(date("due_on")),
    or_null(text("notes")),
    kEntryStatus,
};

// member_id is written out instead of using kMember because it may be null here, matching a payout
// whose beneficiary is not a member.
constexpr std::array kJamiiRepayments = {
    kOrganization,
    kCycle,
    row_id("payout_id", "jamii_payouts"),
    or_null(row_id("member_id", "members")),
    kAccount,
    reference("reference"),
    date("payment_date"),
    required(money("amount")),
    or_null(text("provider_reference")),
    kEntryStatus,
    instant("posted_at"),
};

// The kinds differ on purpose: value_per_share may hold 1234.56 or -1250.5, while total_payout
// takes whole shillings from 0. Making the surplus or the value per share plain money would refuse
// the row of a cycle that ended in a loss.
constexpr std::array kShareOutCycles = {
    kOrganization,
    kCycle,
    reference("reference"),
    instant("snapshot_at"),
    text("formula_version"),
    // A cycle may end in a loss: its surplus, and what each share earns, are then below 0.
    // What a share earns is kept to the cent; payouts are rounded to shillings from it.
    signed_money("distributable_surplus"),
    count("eligible_shares", kMaxEligibleShares),
    signed_cents("value_per_share"),
    signed_money("rounding_difference"),
    money("total_payout"),
    money("loan_fund_cash"),
    money("shortfall"),
    choice("status", kShareOutStatuses),
    instant("approved_at"),
    instant("paid_at"),
    date("paid_on"),
    or_null(row_id("cash_account_id", "cash_accounts")),
};

// deductions is stored as an amount from 0, not as a negative number, and final_payout cannot go
// below 0 either.
constexpr std::array kShareOutLines = {
    kOrganization,
    row_id("share_out_cycle_id", "share_out_cycles"),
    kMember,
    count("eligible_shares", kMaxEligibleShares),
    money("gross_payout"),
    money("deductions"),
    money("final_payout"),
    object("calculation_details"),
};

constexpr std::array kShareOutPayouts = {
    kOrganization,
    kCycle,
    row_id("share_out_cycle_id", "share_out_cycles"),
    row_id("share_out_line_id", "share_out_lines"),
    kMember,
    kAccount,
    reference("reference"),
    date("payout_date"),
    required(money("amount")),
    kEntryStatus,
};

// The two accounts do not use kAccount, since null is no valid end of a transfer. That they differ
// from one another is a relation between fields and is not covered here.
constexpr std::array kCashTransfers = {
    kOrganization,
    kCycle,
    row_id("from_account_id", "cash_accounts"),
    row_id("to_account_id", "cash_accounts"),
    required(money("amount")),
    date("transfer_date"),
    reference("reference"),
    or_null(text("notes")),
    kEntryStatus,
};

// entity_id is text and not a row_id because the row it names can be of any table, given by
// entity_type, whereas points_at holds one fixed table.
constexpr std::array kAuditLogs = {
    kOrganization,
    text("actor_id"),
    required(text("action")),
    text("entity_type"),
    or_null(text("entity_id")),
    text("reason"),
    object("old_data"),
    object("new_data"),
};

// Not part of any table's fields, so whoever applies the rules has to walk this list as well as
// the fields of the table. reversed_at is not nullable: a row that was not reversed leaves the key
// out.
constexpr std::array kCommon = {
    instant("created_at"),
    instant("reversed_at"),
};

// A new table needs an entry here and a larger size. If the size is raised without an entry, the
// last place becomes a table with an empty name and no fields, which the searches below would
// still see. The second column is text shown to people, so it stays in their language.
constexpr std::array<TableRules, 28> kTables = {{
    {"organizations", "Kikundi", kOrganizations},
    {"cycles", "Mzunguko", kCycles},
    {"cash_accounts", "Akaunti ya fedha", kCashAccounts},
    {"fine_types", "Aina ya faini", kFineTypes},
    {"transaction_categories", "Kundi la muamala", kTransactionCategories},
    {"jamii_payout_reasons", "Sababu ya msaada wa Jamii", kJamiiPayoutReasons},
    {"loan_policy_bands", "Kiwango cha mkopo", kLoanPolicyBands},
    {"cashbook_templates", "Kiolezo cha kitabu cha fedha", kCashbookTemplates},
    {"members", "Mwanachama", kMembers},
    {"meetings", "Mkutano", kMeetings},
    {"meeting_attendance", "Mahudhurio", kMeetingAttendance},
    {"share_transactions", "Hisa au akiba", kShareTransactions},
    {"loan_applications", "Ombi la mkopo", kLoanApplications},
    {"loan_decisions", "Uamuzi wa mkopo", kLoanDecisions},
    {"loans", "Mkopo", kLoans},
    {"repayments", "Marejesho", kRepayments},
    {"fines", "Faini", kFines},
    {"income_transactions", "Mapato", kIncomeTransactions},
    {"expenses", "Matumizi", kExpenses},
    {"reconciliations", "Hesabu ya fedha", kReconciliations},
    {"jamii_contributions", "Mchango wa Jamii", kJamiiContributions},
    {"jamii_payouts", "Msaada wa Jamii", kJamiiPayouts},
    {"jamii_repayments", "Marejesho ya Jamii", kJamiiRepayments},
    {"share_out_cycles", "Mgao", kShareOutCycles},
    {"share_out_lines", "Mstari wa mgao", kShareOutLines},
    {"share_out_payouts", "Malipo ya mgao", kShareOutPayouts},
    {"cash_transfers", "Uhamisho wa fedha", kCashTransfers},
    {"audit_logs", "Kumbukumbu ya ukaguzi", kAuditLogs},
}};

}  // namespace

// Compares names exactly, including case, one entry after another; with 28 entries that needs no
// index. The result must be tested for null before use.
const TableRules* table_rules(std::string_view table) {
  const auto found =
      std::find_if(kTables.begin(), kTables.end(), [&](const TableRules& rules) { return rules.table == table; });
  // Turns the iterator into a plain pointer into kTables, which callers may keep but must not
  // delete.
  return found == kTables.end() ? nullptr : &*found;
}

std::span<const FieldRule> common_field_rules() { return kCommon; }

// The order is that of kTables, so moving an entry there changes the order in which callers meet
// the tables.
std::span<const TableRules> all_table_rules() { return kTables; }

// Goes by the kind of the field and not by its name: for members it finds member_no, for loans
// reference, and for audit_logs nothing, which gives null.
const FieldRule* reference_field(const TableRules& rules) {
  for (const FieldRule& rule : rules.fields) {
    // Points at the element in the field array behind the span, so it stays valid even when
    // `rules` was only a copy of an entry.
    if (rule.kind == FieldKind::kReference) return &rule;
  }
  return nullptr;
}

}  // namespace ferno
