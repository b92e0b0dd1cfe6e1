// The stored-row rules: every write through the table service and the meeting posting is
// refused, with nothing of the call stored, when a row breaks a rule; rows stored before the
// rules still take a reversal; "Kagua data" lists what the stored rows break.

#include "host/data_check.h"
#include "host/row_check.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Starts from rows that satisfy the rules, spoils one thing, and checks both the refusal text and
// that the full snapshot is unchanged. SetUp creates a group, reads back its generated ids and
// stores member m1 and share s1, which the row builders and later tests refer to. RefusedRow runs
// each case twice, alone and at the end of a batch, while StoredBeforeTheRules writes bad rows
// straight into the workspace file to exercise the data check and reversals. The last test covers
// the date and time forms by themselves.
class RowRules : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId").get<std::string>();
    // Creating the group also stores an organization, a cycle and a cash account. Their ids are
    // generated, so they are read back here for the builders.
    const Json stored = ok("desktop_snapshot").at("records");
    organization_ = stored.at("organizations")[0].at("id").get<std::string>();
    cycle_ = stored.at("cycles")[0].at("id").get<std::string>();
    account_ = stored.at("cash_accounts")[0].at("id").get<std::string>();
    // The member goes first because the share names m1; in the other order the share would be
    // refused for a member the group lacks.
    mutate(request("members", "insert", member("m1", "MCH-1")));
    mutate(request("share_transactions", "insert", share("s1", "HSA-1")));
  }

  // A sound member without the optional report fields such as sex, so a case can add a single bad
  // value.
  Json member(const std::string& id, const std::string& number) const {
    return {{"id", id},           {"organization_id", organization_}, {"member_no", number},
            {"full_name", "Asha"}, {"joined_on", "2026-01-05"},       {"status", "active"}};
  }

  // A sound posted share of m1: 1 share at 10000 makes the amount 10000. Callers choose the id and
  // reference, as a reference may be used only once.
  Json share(const std::string& id, const std::string& reference) const {
    return {{"id", id},
            {"organization_id", organization_},
            {"cycle_id", cycle_},
            {"member_id", "m1"},
            {"cash_account_id", account_},
            {"reference", reference},
            {"transaction_date", "2026-02-01"},
            {"kind", "shares"},
            {"share_count", 1},
            {"share_price", 10000},
            {"amount", 10000},
            {"status", "posted"},
            {"posted_at", "2026-02-01T09:00:00.000Z"}};
  }

  // A cycle that ended in a loss: what a share earns is below 0 and kept to the cent.
  Json loss_share_out() const {
    // The figures agree with each other: -1500 spread over 120 shares is -12.5 a share. The payout
    // stays at 0 because plain amounts may not go below zero.
    return {{"organization_id", organization_}, {"cycle_id", cycle_},     {"reference", "MGA-1"},
            {"distributable_surplus", -1500},   {"eligible_shares", 120}, {"value_per_share", -12.5},
            {"total_payout", 0},                {"status", "draft"}};
  }

  // Taken before and after a refused call, it shows a stray change in any table of the snapshot,
  // not just the one written to.
  Json every_row() { return ok("desktop_snapshot").at("records"); }

  std::string workspace_id_;
  std::string organization_;
  std::string cycle_;
  std::string account_;
};

// One refused write: what it changes of a sound row, in which table, and the refusal.
struct RefusedCase {
  const char* name;
  std::string table;
  Json changes;  // set on the sound row (null removes the key)
  // The whole expected text, prefix and column included.
  std::string error;
  // GoogleTest finds this through argument-dependent lookup and prints the case's name in failure
  // messages instead of the raw bytes of the struct.
  friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

// Joins the group fixture to the case parameter. WithParamInterface is used because the test base
// class already comes in through RowRules. SetUp runs anew for each case, so no case sees
// another's rows.
class RefusedRow : public RowRules, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  // A sound new row of the case's table with the case's changes.
  Json broken_row() {
    const RefusedCase& c = GetParam();
    Json row;
    if (c.table == "members") {
      // The id and number differ from those of m1, so the only fault is the one the case adds. The
      // share below follows the same rule.
      row = member("m2", "MCH-2");
    } else if (c.table == "share_transactions") {
      row = share("s2", "HSA-2");
    } else if (c.table == "loan_applications") {
      row = {{"organization_id", organization_}, {"cycle_id", cycle_},
             {"member_id", "m1"},                {"reference", "OMB-1"},
             {"requested_principal", 50000},     {"requested_interest_rate", 10},
             {"requested_months", 6},            {"status", "pending"}};
    } else if (c.table == "repayments") {
      // No loan l1 is ever stored in these tests, so this row is already broken. That is why the
      // case about a missing loan lists no changes.
      row = {{"organization_id", organization_}, {"cycle_id", cycle_},       {"loan_id", "l1"},
             {"member_id", "m1"},                {"reference", "MRJ-1"},     {"payment_date", "2026-02-02"},
             {"amount", 5000},                   {"status", "posted"}};
    } else if (c.table == "meetings") {
      row = {{"organization_id", organization_}, {"cycle_id", cycle_},   {"reference", "MKT-1"},
             {"meeting_date", "2026-02-01"},     {"starts_at", "10:00"}, {"status", "posted"},
             {"expected_total", 0},              {"received_total", 0}};
    } else if (c.table == "share_out_cycles") {
      row = loss_share_out();
    } else if (c.table == "cycles") {
      row = {{"organization_id", organization_}, {"name", "Mzunguko 2"}, {"starts_on", "2027-01-01"}, {"status", "draft"}};
    } else if (c.table == "organizations") {
      row = {{"name", "Kikundi 2"}, {"status", "active"}};
    } else if (c.table == "cash_accounts") {
      row = {{"organization_id", organization_}, {"name", "Benki"}, {"account_type", "bank"}, {"is_active", true}};
    }
    for (const auto& [key, value] : c.changes.items()) {
      // Null stands for a missing key here, not for a stored null: the case with amount null sends
      // a row without any amount and expects the "lazima iwepo" text.
      if (value.is_null()) {
        row.erase(key);
      } else {
        row[key] = value;
      }
    }
    return row;
  }
};

TEST_P(RefusedRow, ThroughTheTableServiceStoresNothing) {
  const Json before = every_row();
  EXPECT_EQ(mutate_error(request(GetParam().table, "insert", broken_row())), GetParam().error);
  EXPECT_EQ(every_row(), before);
}

// The member and the share ahead of the broken row are sound and would be accepted alone. An
// unchanged snapshot therefore shows that the whole batch is undone, and the error is the same as
// for a single insert.
TEST_P(RefusedRow, AsTheLastRequestOfABatchStoresNoneOfTheBatch) {
  const Json before = every_row();
  const Json requests = Json::array({
      request("members", "insert", member("m9", "MCH-9")),
      request("share_transactions", "insert", share("s9", "HSA-9")),
      request(GetParam().table, "insert", broken_row()),
  });
  EXPECT_EQ(mutate_batch_error(requests), GetParam().error);
  EXPECT_EQ(every_row(), before);
}

// Leads each refusal of a write. The rule's own wording follows, then table and column in
// brackets. The data check reports the same wording without this prefix, with the column in its
// own field.
const std::string kNotStored = "Rekodi haijahifadhiwa: ";

// Several cases sit just past a limit: 1,000,000,000,001 shillings against a bound of
// 1,000,000,000,000, 601 months against 600, and 12.345 with one decimal more than cents allow.
// Others pin down which rule answers: the text "5000" is not converted to a number, and 1e300 is
// refused as not being whole shillings rather than as out of range. A used reference is refused
// although the row has a new id.
INSTANTIATE_TEST_SUITE_P(
    EachRule, RefusedRow,
    ::testing::Values(
        RefusedCase{"fraction of a shilling", "share_transactions", {{"amount", 10.5}},
                    kNotStored + "kiasi lazima kiwe shilingi nzima (share_transactions.amount)."},
        RefusedCase{"amount written as text", "share_transactions", {{"amount", "5000"}},
                    kNotStored + "kiasi lazima kiwe shilingi nzima (share_transactions.amount)."},
        RefusedCase{"amount with an exponent", "share_transactions", {{"amount", 1e300}},
                    kNotStored + "kiasi lazima kiwe shilingi nzima (share_transactions.amount)."},
        RefusedCase{"amount below zero", "share_transactions", {{"amount", -3}},
                    kNotStored + "kiasi lazima kiwe kati ya shilingi 0 na 1,000,000,000,000 "
                                 "(share_transactions.amount)."},
        RefusedCase{"amount above the bound", "share_transactions", {{"amount", 1'000'000'000'001}},
                    kNotStored + "kiasi lazima kiwe kati ya shilingi 0 na 1,000,000,000,000 "
                                 "(share_transactions.amount)."},
        RefusedCase{"amount missing", "share_transactions", {{"amount", nullptr}},
                    kNotStored + "lazima iwepo (share_transactions.amount)."},
        RefusedCase{"a share's earnings past the cent", "share_out_cycles", {{"value_per_share", 12.345}},
                    kNotStored + "kiasi lazima kiwe shilingi zenye senti mbili tu, kati ya -1,000,000,000,000 na "
                                 "1,000,000,000,000 (share_out_cycles.value_per_share)."},
        RefusedCase{"fraction of a share", "share_transactions", {{"share_count", 1.5}},
                    kNotStored + "idadi lazima iwe namba nzima (share_transactions.share_count)."},
        RefusedCase{"months beyond the bound", "loan_applications", {{"requested_months", 601}},
                    kNotStored + "idadi lazima iwe kati ya 0 na 600 (loan_applications.requested_months)."},
        RefusedCase{"rate above 100", "loan_applications", {{"requested_interest_rate", 150}},
                    kNotStored + "kiwango lazima kiwe namba kati ya 0 na 100 "
                                 "(loan_applications.requested_interest_rate)."},
        RefusedCase{"a day February lacks", "share_transactions", {{"transaction_date", "2026-02-30"}},
                    kNotStored + "tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD) "
                                 "(share_transactions.transaction_date)."},
        RefusedCase{"an instant in no known form", "share_transactions", {{"posted_at", "2026-02-01 09:00"}},
                    kNotStored + "muda lazima uandikwe kama 2026-07-26T09:00:00.000Z (share_transactions.posted_at)."},
        RefusedCase{"an hour past midnight", "meetings", {{"starts_at", "25:00"}},
                    kNotStored + "saa lazima iandikwe kama 09:30 (meetings.starts_at)."},
        RefusedCase{"a member the group lacks", "share_transactions", {{"member_id", "m-none"}},
                    kNotStored + "inataja rekodi ya Mwanachama ambayo haipo kwenye kikundi hiki "
                                 "(share_transactions.member_id)."},
        RefusedCase{"a cycle the group lacks", "share_transactions", {{"cycle_id", "c-none"}},
                    kNotStored + "inataja rekodi ya Mzunguko ambayo haipo kwenye kikundi hiki "
                                 "(share_transactions.cycle_id)."},
        RefusedCase{"a loan the group lacks", "repayments", {},
                    kNotStored + "inataja rekodi ya Mkopo ambayo haipo kwenye kikundi hiki (repayments.loan_id)."},
        RefusedCase{"an organization the file lacks", "members", {{"organization_id", "org-other"}},
                    kNotStored + "inataja rekodi ya Kikundi ambayo haipo kwenye kikundi hiki "
                                 "(members.organization_id)."},
        RefusedCase{"a status the table does not know", "share_transactions", {{"status", "bogus"}},
                    kNotStored + "thamani lazima iwe mojawapo ya: posted, reversed, draft, pending_approval "
                                 "(share_transactions.status)."},
        RefusedCase{"a reference already used", "share_transactions", {{"reference", "HSA-1"}},
                    kNotStored + "kumbukumbu hii tayari ni ya rekodi nyingine (share_transactions.reference)."},
        RefusedCase{"a member number already used", "members", {{"member_no", "MCH-1"}},
                    kNotStored + "kumbukumbu hii tayari ni ya rekodi nyingine (members.member_no)."},
        RefusedCase{"a name that is not text", "members", {{"full_name", 5}},
                    kNotStored + "lazima iwe maandishi (members.full_name)."},
        RefusedCase{"a sex the table does not know", "members", {{"sex", "f"}},
                    kNotStored + "thamani lazima iwe mojawapo ya: female, male (members.sex)."},
        RefusedCase{"a first training on no calendar day", "organizations", {{"first_training_on", "2025-02-30"}},
                    kNotStored + "tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD) "
                                 "(organizations.first_training_on)."},
        RefusedCase{"a trainer that is not text", "organizations", {{"trainer_name", 7}},
                    kNotStored + "lazima iwe maandishi (organizations.trainer_name)."},
        RefusedCase{"property valued with cents", "cycles", {{"property_value_now", 1500.5}},
                    kNotStored + "kiasi lazima kiwe shilingi nzima (cycles.property_value_now)."},
        RefusedCase{"debts below zero", "cycles", {{"outside_debts", -1}},
                    kNotStored + "kiasi lazima kiwe kati ya shilingi 0 na 1,000,000,000,000 (cycles.outside_debts)."},
        RefusedCase{"a flag that is not a boolean", "cash_accounts", {{"is_active", "ndiyo"}},
                    kNotStored + "lazima iwe ndiyo au hapana (true au false) (cash_accounts.is_active)."}));

TEST_F(RowRules, AShareOutOfALossKeepsWhatEachShareEarnsToTheCent) {
  mutate(request("share_out_cycles", "insert", loss_share_out()));
  // The fraction and the sign both survive storage; only this per-share value may carry cents or
  // fall below zero here.
  EXPECT_EQ(records("share_out_cycles").at(0).at("value_per_share"), -12.5);
}

TEST_F(RowRules, TheReportFieldsAreOptional) {
  // Unlike in the refusal cases, this null really is sent to the service, which must accept it for
  // an optional field.
  const Json empty = {{"sex", nullptr}};
  mutate(request("members", "update", empty, Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "m1"}}})));
  mutate(request("members", "update", {{"sex", "female"}},
                 Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "m1"}}})));
  const Json by_cycle = Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", cycle_}}});
  // Null, a positive amount and 0 are all accepted: 0 is the lower bound itself, not an absent
  // value.
  mutate(request("cycles", "update", {{"property_value_at_start", nullptr}, {"property_value_now", 250000}, {"outside_debts", 0}},
                 by_cycle));
  const Json by_group = Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", organization_}}});
  mutate(request("organizations", "update",
                 {{"trained_by", "CARE"}, {"trainer_name", nullptr}, {"first_training_on", "2024-03-01"}}, by_group));
  EXPECT_EQ(records("members").at(0).at("sex"), "female");
  EXPECT_EQ(records("cycles").at(0).at("property_value_now"), 250000);
  EXPECT_EQ(records("organizations").at(0).at("first_training_on"), "2024-03-01");
}

// Both ways of changing a row are covered: an update merges its values into the stored row, while
// an upsert supplies the whole row.
TEST_F(RowRules, AnUpdateIsCheckedOnTheRowAsItWillBeStored) {
  // Selects s1, which SetUp stored as a sound row.
  const Json filter = Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "s1"}}});
  const Json before = every_row();
  EXPECT_EQ(mutate_error(request("share_transactions", "update", {{"amount", 99.5}}, filter)),
            kNotStored + "kiasi lazima kiwe shilingi nzima (share_transactions.amount).");
  Json replacement = share("s1", "HSA-1");
  // The stored s1 has an amount, but an upsert does not borrow it. The replacement is judged as it
  // stands and refused for the missing field.
  replacement.erase("amount");
  EXPECT_EQ(mutate_error(request("share_transactions", "upsert", replacement)),
            kNotStored + "lazima iwepo (share_transactions.amount).");
  // Neither refusal may have touched s1.
  EXPECT_EQ(every_row(), before);
  // The row keeps its own reference through a change.
  mutate(request("share_transactions", "update", {{"amount", 20000}, {"share_count", 2}}, filter));
  mutate(request("share_transactions", "upsert", share("s1", "HSA-1")));
}

TEST_F(RowRules, RowsWrittenEarlierInTheTransactionCount) {
  // The loan names m2, who is not yet in the group when this row is built.
  Json loan = {{"id", "l1"},           {"organization_id", organization_},
               {"cycle_id", cycle_},   {"member_id", "m2"},
               {"reference", "MKP-1"}, {"principal", 50000},
               {"interest_rate", 10},  {"disbursed_on", "2026-02-01"},
               {"due_on", "2026-08-01"}, {"status", "active"}};
  // The order matters: the member is written first, and the check of the loan must see that row
  // before the transaction is committed.
  mutate_batch(Json::array({request("members", "insert", member("m2", "MCH-2")), request("loans", "insert", loan)}));
  EXPECT_EQ(records("loans").size(), 1u);
  // Two rows of one insert may not share a reference either.
  EXPECT_EQ(mutate_error(request("share_transactions", "insert", Json::array({share("s5", "HSA-5"), share("s6", "HSA-5")}))),
            kNotStored + "kumbukumbu hii tayari ni ya rekodi nyingine (share_transactions.reference).");
}

TEST_F(RowRules, AMeetingNamingAMemberTheGroupLacksStoresNothing) {
  const Json before = every_row();
  // A lambda called on the spot with "m-none", which builds one attendance entry for a member who
  // does not exist.
  const Json entry = [](const char* member_id) {
    return Json{{"member_id", member_id}, {"attendance_status", "present"}, {"share_count", 1},
                {"savings_amount", 0},    {"jamii_amount", 0},               {"notes", ""}};
  }("m-none");
  // The start time and the cash account are null on purpose; the accepted posting at the end shows
  // that both may be left open.
  const Json batch = {{"p_organization_id", organization_}, {"p_cycle_id", cycle_},
                      {"p_meeting_date", "2026-02-01"},      {"p_starts_at", nullptr},
                      {"p_location", ""},                    {"p_cash_account_id", nullptr},
                      {"p_entries", Json::array({entry})}};
  // The refusal names the attendance row and not the meeting, yet the meeting must not be stored
  // either.
  EXPECT_EQ(error("desktop_post_meeting_batch", {{"payload", batch}}),
            kNotStored + "inataja rekodi ya Mwanachama ambayo haipo kwenye kikundi hiki (meeting_attendance.member_id).");
  // The copy names the real member m1, so the impossible month 13 is its only fault.
  Json dated = batch;
  dated["p_meeting_date"] = "2026-13-01";
  dated["p_entries"][0]["member_id"] = "m1";
  EXPECT_EQ(error("desktop_post_meeting_batch", {{"payload", dated}}),
            kNotStored + "tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD) (meetings.meeting_date).");
  // One comparison covers both refused postings.
  EXPECT_EQ(every_row(), before);
  dated["p_meeting_date"] = "2026-02-01";
  // The same payload with a real date is accepted, so the refusals above came from the two faults
  // and not from the rest of the batch.
  ok("desktop_post_meeting_batch", {{"payload", dated}});
}

// Rows stored before the rules, as a backup may bring them.
class StoredBeforeTheRules : public RowRules {
 protected:
  // The base SetUp has to run first: it stores s1 with reference HSA-1, which the old row then
  // duplicates.
  void SetUp() override {
    RowRules::SetUp();
    // A direct connection bypasses the table service, which would refuse both rows.
    Connection file = open_workspace_db(workspace_id_);
    // Breaks two rules at once: the reference is already held by s1, and 10.5 is not a whole
    // amount.
    Json bad = share("s-old", "HSA-1");
    bad["amount"] = 10.5;
    // The 2025 dates put the old rows ahead of those SetUp stored through the service, although
    // they are inserted later. The listing test relies on that order.
    run_sql(file,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
            "VALUES ('share_transactions', 's-old', ?1, '2025-01-01T00:00:00+00:00', '2025-01-01T00:00:00+00:00')",
            {json_text(bad)});
    // The payload stops after the colon, so it is not JSON at all and none of its fields can be
    // checked.
    run_sql(file,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
            "VALUES ('members', 'm-broken', '{\"full_name\":', '2025-01-01T00:00:00+00:00', "
            "'2025-01-01T00:00:00+00:00')");
  }
};

TEST_F(StoredBeforeTheRules, AreListedByTheCheckOfTheGroup) {
  const Json checked = ok("desktop_check_data");
  Connection file = open_workspace_db(workspace_id_);
  // Every stored row counts as checked, the unreadable one included.
  EXPECT_EQ(checked.at("checked").get<long long>(), count_rows(file, "SELECT count(*) FROM records"));
  const Json problems = checked.at("problems");
  // Three rows give four problems: two for s-old, one for m-broken and one for s1. This is an
  // ASSERT because the lines below index into the list.
  ASSERT_EQ(problems.size(), 4u) << problems.dump();
  // Rows are listed in the order they were stored: the two old rows first.
  EXPECT_EQ(problems[0].at("table"), "share_transactions");
  EXPECT_EQ(problems[0].at("id"), "s-old");
  EXPECT_EQ(problems[0].at("kind"), "Hisa au akiba");
  EXPECT_EQ(problems[0].at("reference"), "HSA-1");
  EXPECT_EQ(problems[0].at("date"), "2026-02-01");
  EXPECT_EQ(problems[0].at("field"), "reference");  // HSA-1 is held twice
  EXPECT_EQ(problems[0].at("rule"), "kumbukumbu hii tayari ni ya rekodi nyingine");
  EXPECT_EQ(problems[1].at("field"), "amount");
  EXPECT_EQ(problems[1].at("rule"), "kiasi lazima kiwe shilingi nzima");
  // The id can still be given for an unreadable row because it is a column of its own, outside the
  // payload.
  EXPECT_EQ(problems[2].at("id"), "m-broken");
  EXPECT_EQ(problems[2].at("rule"), "rekodi haisomeki: si kundi la taarifa la JSON");
  // s1 is sound by itself but shares HSA-1 with the old row, so both holders are listed.
  EXPECT_EQ(problems[3].at("id"), "s1");
  EXPECT_EQ(problems[3].at("field"), "reference");
}

// A reversal must go through although the row still holds 10.5 and a used reference; otherwise a
// faulty old entry could never be cancelled.
TEST_F(StoredBeforeTheRules, CanBeReversedAndThenNoLongerListed) {
  const Json filter = Json::array({{{"column", "id"}, {"operator", "in"}, {"value", Json::array({"s-old"})}}});
  // Only the status, the date and the reason are sent. The faulty amount and reference stay in the
  // row as they were.
  mutate(request("share_transactions", "update",
                 {{"status", "reversed"}, {"reversed_at", "2026-03-01T08:00:00.000Z"}, {"reversal_reason", "Kosa"}},
                 filter));
  const Json problems = ok("desktop_check_data").at("problems");
  // One reversal clears three of the four problems: both of s-old's, and that of s1, because a
  // reversed row no longer competes for the reference.
  ASSERT_EQ(problems.size(), 1u) << problems.dump();
  EXPECT_EQ(problems[0].at("id"), "m-broken");
}

TEST_F(RowRules, ASoundGroupHasNothingToList) {
  const Json checked = ok("desktop_check_data");
  EXPECT_EQ(checked.at("problems"), Json::array());
  // Guards against an empty list that comes from checking nothing. SetUp adds only two rows
  // itself; the others come with the new group.
  EXPECT_GT(checked.at("checked").get<int>(), 9);
}

TEST(CalendarForms, DatesInstantsAndTimesOfDay) {
  // 2024 is a leap year and 2023 is not, so the same day is real in one and refused in the other.
  EXPECT_TRUE(is_calendar_date("2024-02-29"));
  EXPECT_FALSE(is_calendar_date("2023-02-29"));
  EXPECT_FALSE(is_calendar_date("2026-04-31"));
  // The month needs both digits; without the padding, comparing dates as text would no longer
  // follow the calendar.
  EXPECT_FALSE(is_calendar_date("2026-4-01"));
  EXPECT_FALSE(is_calendar_date("0000-01-01"));
  EXPECT_TRUE(is_stored_instant("2026-07-26T09:00:00.000Z"));
  EXPECT_TRUE(is_stored_instant("2026-07-26T09:00:00+00:00"));
  // Nine digits of a second's fraction are the most allowed; the next line has ten.
  EXPECT_TRUE(is_stored_instant("2026-07-26T09:00:00.123456789+00:00"));
  EXPECT_FALSE(is_stored_instant("2026-07-26T09:00:00.1234567891Z"));
  EXPECT_FALSE(is_stored_instant("2026-07-26T24:00:00Z"));
  // Only UTC is accepted, as Z or +00:00. This instant would be 06:00 UTC, but it is refused
  // rather than converted.
  EXPECT_FALSE(is_stored_instant("2026-07-26T09:00:00+03:00"));
  EXPECT_FALSE(is_stored_instant("2026-07-26"));
  EXPECT_TRUE(is_time_of_day("09:30"));
  // Seconds are optional in a time of day, but the hour needs two digits.
  EXPECT_TRUE(is_time_of_day("23:59:59"));
  EXPECT_FALSE(is_time_of_day("9:30"));
  EXPECT_FALSE(is_time_of_day("12:60"));
}

}  // namespace
}  // namespace ferno::testing
