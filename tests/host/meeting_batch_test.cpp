// `desktop_post_meeting_batch`: rows, totals, integer reading, references, automatic
// fines and all-or-nothing posting.

#include <regex>
#include <set>

#include "host/meeting_batch.h"
#include "host/references.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Posts meeting batches through the host's `desktop_post_meeting_batch` command and checks the
// stored rows, totals and error texts that come back. The base fixture creates a group and seeds
// five members and a cash account. `entry` and `batch` build the payload, `post` sends it, and the
// test reads the result back from the stored records. Derived fixtures add fine types and
// corrections of an earlier meeting, and the last tests drive the `ReferenceBook` directly.
// Failure cases compare the store before and after, since a refused batch must leave nothing
// behind.
class MeetingBatch : public HostTest {
 protected:
  // The order matters: the group must exist before its organization and cycle can be read from the
  // snapshot, and the members and cash account carry that organization's id. The ids `A` to `E`
  // and `cash-1` are fixed here because the tests name them literally.
  void SetUp() override {
    HostTest::SetUp();
    const Json login = create_group();
    workspace_id_ = login.at("workspaceId");
    user_id_ = login.at("userId");
    const Json snapshot = ok("desktop_snapshot").at("records");
    organization_id_ = snapshot.at("organizations").at(0).at("id");
    cycle_id_ = snapshot.at("cycles").at(0).at("id");
    // The members and the account the batches name: a batch may name only rows the group has.
    Json members = Json::array();
    for (const char* id : {"A", "B", "C", "D", "E"}) {
      members.push_back({{"id", id}, {"organization_id", organization_id_}, {"full_name", std::string("Mwanachama ") + id}});
    }
    mutate(request("members", "insert", members));
    mutate(request("cash_accounts", "insert", {{"id", "cash-1"}, {"organization_id", organization_id_}, {"name", "Benki"}}));
  }

  // The entries go into the payload untouched, so a test can pass null, an object or a string
  // where a list belongs. Tests that need another field changed or removed edit the returned
  // object.
  Json batch(const Json& entries) const {
    return {{"p_organization_id", organization_id_},
            {"p_cycle_id", cycle_id_},
            {"p_meeting_date", "2025-03-01"},
            {"p_starts_at", "14:00"},
            {"p_location", "Ofisini"},
            {"p_cash_account_id", "cash-1"},
            {"p_entries", entries}};
  }

  // The amounts are `Json` rather than integers so that a test can send a fraction, a string, a
  // boolean or null. With the defaults of 0 an entry leads to an attendance row but no share,
  // savings or Jamii row.
  static Json entry(const std::string& member, const std::string& attendance, const Json& shares = 0,
                    const Json& savings = 0, const Json& jamii = 0) {
    return {{"member_id", member},       {"attendance_status", attendance}, {"share_count", shares},
            {"savings_amount", savings}, {"jamii_amount", jamii},           {"notes", "maelezo"}};
  }

  // Hands back the outcome without asserting on it, so the same helper serves postings that must
  // succeed and postings that must be refused. Each caller has to check `ok` or `error` itself.
  CommandOutcome post(const Json& payload) { return call("desktop_post_meeting_batch", {{"payload", payload}}); }

  // Makes a chosen insert fail partway through a posting. The trigger is not TEMP, so it belongs
  // to the database rather than to this connection and also fires for the command's own writes.
  // `condition` is SQL over `NEW`, and the text `imezuiwa` is what the tests then look for in the
  // error.
  void add_trigger(const std::string& condition) {
    Connection connection = open_workspace_db(workspace_id_);
    run_sql(connection, "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN " + condition +
                            " BEGIN SELECT RAISE(ABORT, 'imezuiwa'); END");
  }

  // Adds up the rows of every table in the snapshot, so a leftover in any of them changes the
  // number. It sees rows added or removed but not rows altered in place.
  std::size_t total_rows() {
    const Json records = ok("desktop_snapshot").at("records");
    std::size_t rows = 0;
    for (const auto& [table, payloads] : records.items()) rows += payloads.size();
    return rows;
  }

  std::string workspace_id_;
  std::string user_id_;
  std::string organization_id_;
  std::string cycle_id_;
};

// Takes the row by value, so the caller's copy keeps its id and reference for later checks. What
// remains can be compared with `==`, which also catches an extra or a missing field. Erasing a key
// that is absent does nothing, so rows without a reference can go through it too.
Json without_generated(Json row) {
  row.erase("id");
  row.erase("created_at");
  row.erase("reference");
  return row;
}

TEST_F(MeetingBatch, WritesMeetingAttendanceAndMoneyRows) {
  const CommandOutcome outcome =
      post(batch(Json::array({entry("A", "present", 2, 5000, 1000), entry("B", "excused")})));
  // Stops the test here on failure, because the `at` calls below would throw on rows that were
  // never written.
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_TRUE(outcome.reply.is_null());

  const Json meetings = records("meetings");
  ASSERT_EQ(meetings.size(), 1u);
  const Json& meeting = meetings[0];
  const std::string meeting_id = meeting.at("id");
  // The pattern accepts 0 to 9999999 without leading zeros, so `MKT-0` and `MKT-42` match while
  // `MKT-042` does not.
  EXPECT_TRUE(std::regex_match(meeting.at("reference").get<std::string>(), std::regex("MKT-(0|[1-9][0-9]{0,6})")));
  // The total is 2 shares at 10000 plus 5000 savings plus 1000 Jamii, which makes 26000. B adds
  // nothing. Expected and received totals are the same.
  EXPECT_EQ(without_generated(meeting), Json({{"organization_id", organization_id_},
                                              {"cycle_id", cycle_id_},
                                              {"meeting_date", "2025-03-01"},
                                              {"starts_at", "14:00"},
                                              {"location", "Ofisini"},
                                              {"status", "posted"},
                                              {"expected_total", 26000},
                                              {"received_total", 26000}}));

  const Json attendance = records("meeting_attendance");
  ASSERT_EQ(attendance.size(), 2u);
  // Rows come back in the order of the entries, so index 1 is B. A member with no money still gets
  // an attendance row.
  EXPECT_EQ(without_generated(attendance[1]), Json({{"organization_id", organization_id_},
                                                    {"meeting_id", meeting_id},
                                                    {"member_id", "B"},
                                                    {"attendance_status", "excused"},
                                                    {"notes", "maelezo"}}));

  // A's single entry splits into two rows of this table, shares first and savings second, told
  // apart by `kind`. B's zero amounts produce no rows.
  const Json shares = records("share_transactions");
  ASSERT_EQ(shares.size(), 2u);
  const Json common = {{"organization_id", organization_id_},
                       {"cycle_id", cycle_id_},
                       {"member_id", "A"},
                       {"meeting_id", meeting_id},
                       {"cash_account_id", "cash-1"},
                       {"status", "posted"},
                       {"transaction_date", "2025-03-01"}};
  Json expected_shares = common;
  // The share price is not part of the payload. It comes from the cycle, and the amount is 2 *
  // 10000 = 20000.
  expected_shares.update({{"share_count", 2}, {"share_price", 10000}, {"amount", 20000}, {"kind", "shares"}});
  Json expected_savings = common;
  // A savings row still carries the share fields, set to zero rather than left out, so both kinds
  // have the same shape.
  expected_savings.update({{"share_count", 0}, {"share_price", 0}, {"amount", 5000}, {"kind", "savings"}});
  EXPECT_EQ(without_generated(shares[0]), expected_shares);
  EXPECT_EQ(without_generated(shares[1]), expected_savings);
  EXPECT_TRUE(std::regex_match(shares[0].at("reference").get<std::string>(), std::regex("HSA-(0|[1-9][0-9]{0,6})")));
  EXPECT_TRUE(std::regex_match(shares[1].at("reference").get<std::string>(), std::regex("AKB-(0|[1-9][0-9]{0,6})")));

  const Json jamii = records("jamii_contributions");
  ASSERT_EQ(jamii.size(), 1u);
  EXPECT_EQ(without_generated(jamii[0]), Json({{"organization_id", organization_id_},
                                               {"cycle_id", cycle_id_},
                                               {"member_id", "A"},
                                               {"meeting_id", meeting_id},
                                               {"cash_account_id", "cash-1"},
                                               {"contribution_date", "2025-03-01"},
                                               {"amount", 1000},
                                               {"status", "posted"}}));
  EXPECT_TRUE(std::regex_match(jamii[0].at("reference").get<std::string>(), std::regex("JAM-(0|[1-9][0-9]{0,6})")));
  // Neither `present` nor `excused` raises a fine.
  EXPECT_EQ(records("fines"), Json::array());
}

TEST_F(MeetingBatch, NotesAreKeptOnTheAttendanceRowOnlyWhenTyped) {
  Json blank = entry("B", "present");
  blank["notes"] = "";
  // A note that is not text is dropped without failing the batch: the number 5 is treated like the
  // empty string, and the `notes` key is left out of the row altogether.
  Json not_text = entry("C", "present");
  not_text["notes"] = 5;
  ASSERT_TRUE(post(batch(Json::array({entry("A", "present"), blank, not_text}))).ok);
  const Json attendance = records("meeting_attendance");
  ASSERT_EQ(attendance.size(), 3u);
  EXPECT_EQ(attendance[0].at("notes"), "maelezo");
  EXPECT_FALSE(attendance[1].contains("notes"));
  EXPECT_FALSE(attendance[2].contains("notes"));
}

// The inputs are kept as JSON text because the spelling matters: `2` parses to an integer and
// `2.0` to a floating-point value, a difference a C++ number here would lose. `share_rows` counts
// savings rows too, as both kinds share one table.
struct ReadingCase {
  const char* share_count;
  const char* savings;
  std::size_t share_rows;
  long long total;
  // GoogleTest finds this friend by argument-dependent lookup and uses it to print the parameter
  // when a case fails.
  friend void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.share_count << " shares, " << c.savings << " savings";
  }
};

class IntegerReading : public MeetingBatch, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(IntegerReading, OnlyWholeNumbersCount) {
  const Json payload =
      batch(Json::array({entry("A", "present", Json::parse(GetParam().share_count), Json::parse(GetParam().savings))}));
  // A value that cannot be read as an amount counts as zero. It does not refuse the batch, so the
  // post succeeds in every case and the attendance row is written.
  ASSERT_TRUE(post(payload).ok);
  EXPECT_EQ(records("share_transactions").size(), GetParam().share_rows);
  EXPECT_EQ(records("meetings").at(0).at("expected_total"), GetParam().total);
  EXPECT_EQ(records("meeting_attendance").size(), 1u);
}

// The unsigned value is 2^64 - 1, which does not fit a signed 64-bit integer and so counts as
// zero. In the case of -1 shares with 3000 savings, the one row is the savings row. With 1 share
// and -500 savings, the negative amount is ignored rather than subtracted, which leaves 10000.
INSTANTIATE_TEST_SUITE_P(Values, IntegerReading,
                         ::testing::Values(ReadingCase{"2", "0", 1, 20000}, ReadingCase{"0", "0", 0, 0},
                                           ReadingCase{"2.5", "0", 0, 0}, ReadingCase{"2.0", "0", 0, 0},
                                           ReadingCase{"\"2\"", "0", 0, 0}, ReadingCase{"true", "0", 0, 0},
                                           ReadingCase{"null", "0", 0, 0}, ReadingCase{"-1", "3000", 1, 3000},
                                           ReadingCase{"18446744073709551615", "0", 0, 0},
                                           ReadingCase{"1", "-500", 1, 10000}));

TEST_F(MeetingBatch, EntriesThatAreNotAListGiveAnEmptyMeeting) {
  // Erasing the key tests an absent field, which is a different input from the null that the next
  // payload sends.
  Json missing = batch(nullptr);
  missing.erase("p_entries");
  for (const Json& payload : {missing, batch(nullptr), batch(Json::object()), batch("x"), batch(Json::array())}) {
    ASSERT_TRUE(post(payload).ok);
  }
  const Json meetings = records("meetings");
  // Five payloads give five meetings: a meeting is written even when there is nobody to list in
  // it.
  EXPECT_EQ(meetings.size(), 5u);
  for (const Json& meeting : meetings) EXPECT_EQ(meeting.at("expected_total"), 0);
  EXPECT_EQ(records("meeting_attendance"), Json::array());
}

TEST_F(MeetingBatch, CopiesBatchValuesAsTheyCame) {
  Json payload = batch(Json::array({entry("A", "present", 1)}));
  // Null and the empty string are stored as they are, not replaced by a default or turned into
  // each other. The cash account that is left out altogether turns up as an explicit null on the
  // share row.
  payload["p_starts_at"] = nullptr;
  payload["p_location"] = "";
  payload.erase("p_cash_account_id");
  ASSERT_TRUE(post(payload).ok);
  const Json meeting = records("meetings").at(0);
  EXPECT_TRUE(meeting.at("starts_at").is_null());
  EXPECT_EQ(meeting.at("location"), "");
  EXPECT_TRUE(records("share_transactions").at(0).at("cash_account_id").is_null());
}

// What the stored-row rules refuse is refused whole: no meeting and none of its rows.
TEST_F(MeetingBatch, BatchesNamingWhatTheGroupLacksStoreNothing) {
  Json unknown_cycle = batch(Json::array({entry("A", "present", 3)}));
  unknown_cycle["p_cycle_id"] = "haipo";
  // `field` is a piece of the expected error, so each case proves which rule refused the batch and
  // not merely that something failed. The second and third cases put the bad entry after a good
  // one, so that A's rows must disappear with it. A payload that is a plain string is reported as
  // lacking its cycle.
  const struct {
    Json payload;
    const char* field;
  } cases[] = {
      {unknown_cycle, "(meetings.cycle_id)"},
      {batch(Json::array({entry("A", "present"), entry("B", "whatever", 1)})), "(meeting_attendance.attendance_status)"},
      {batch(Json::array({entry("A", "present"), entry("Z", "present", 1)})), ".member_id)"},
      {"not an object", "(meetings.cycle_id)"},
  };
  // Counted once before the loop: if any one of the four refusals left a row, the final comparison
  // would fail.
  const std::size_t before = total_rows();
  for (const auto& [payload, field] : cases) {
    const CommandOutcome outcome = post(payload);
    EXPECT_FALSE(outcome.ok) << payload.dump();
    EXPECT_NE(outcome.error.find(field), std::string::npos) << outcome.error;
  }
  EXPECT_EQ(total_rows(), before);
}

// A price an older build stored as a fraction is no whole price: shares are priced at zero.
TEST_F(MeetingBatch, AFractionalStoredPricePricesSharesAtZero) {
  {
    Connection connection = open_workspace_db(workspace_id_);
    // The price is changed with SQL on the stored payload, which puts the fraction in place
    // without passing through the command that normally writes records.
    run_sql(connection,
            "UPDATE records SET payload = json_set(payload, '$.share_price', 2500.5) WHERE table_name = 'cycles'");
  }
  ASSERT_TRUE(post(batch(Json::array({entry("A", "present", 3)}))).ok);
  const Json shares = records("share_transactions");
  // The share row is still written for the 3 shares. It carries price 0 and amount 0 instead of a
  // rounded product of 3 * 2500.5.
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].at("share_price"), 0);
  EXPECT_EQ(shares[0].at("amount"), 0);
  EXPECT_EQ(records("meetings").at(0).at("expected_total"), 0);
}

TEST_F(MeetingBatch, FailingInsertOnTheThirdEntryLeavesNothing) {
  // C is the last of three entries, so the batch already holds two members with money when the
  // insert is refused. Those rows must be undone as well.
  add_trigger("NEW.table_name = 'meeting_attendance' AND json_extract(NEW.payload, '$.member_id') = 'C'");
  const std::size_t before = total_rows();
  const CommandOutcome outcome = post(batch(
      Json::array({entry("A", "present", 1, 100, 100), entry("B", "late", 1, 100, 100), entry("C", "present", 1)})));
  EXPECT_FALSE(outcome.ok);
  // The trigger's own message follows the host's general text for a record that was not saved.
  EXPECT_EQ(outcome.error, "Rekodi haijahifadhiwa: imezuiwa");
  EXPECT_EQ(total_rows(), before);
}

TEST_F(MeetingBatch, TotalsTooLargeToStoreAreRefused) {
  // Each savings amount fits by itself, but INT64_MAX + 1 does not, so this case overflows in the
  // addition across entries.
  const Json payload = batch(Json::array({entry("A", "present", 0, INT64_MAX), entry("B", "present", 0, 1)}));
  EXPECT_EQ(post(payload).error, "Kiasi cha mkutano ni kikubwa mno kuhifadhiwa.");
  // Here the multiplication overflows: half of INT64_MAX shares is a valid count, but it cannot be
  // multiplied by the price of 10000.
  const Json shares = batch(Json::array({entry("A", "present", INT64_MAX / 2)}));
  EXPECT_EQ(post(shares).error, "Kiasi cha mkutano ni kikubwa mno kuhifadhiwa.");
  EXPECT_EQ(records("meetings"), Json::array());
}

// Posting is not idempotent. The same payload sent again is a second meeting with its own id, so a
// caller that repeats a request gets a second set of rows.
TEST_F(MeetingBatch, PostingTwiceWritesTwoMeetings) {
  const Json payload = batch(Json::array({entry("A", "present", 1)}));
  ASSERT_TRUE(post(payload).ok);
  ASSERT_TRUE(post(payload).ok);
  const Json meetings = records("meetings");
  ASSERT_EQ(meetings.size(), 2u);
  EXPECT_NE(meetings[0].at("id"), meetings[1].at("id"));
}

class MeetingFines : public MeetingBatch {
 protected:
  // Returns a copy of the first type with this code, or null when there is none. It reads the code
  // with `at`, which throws on a type that has no such field.
  Json fine_type(const std::string& code) {
    for (const Json& type : records("fine_types")) {
      if (type.at("automation_code") == code) return type;
    }
    return nullptr;
  }
  // Changes every type that has the code. A patch that replaces the code itself makes the row
  // unreachable through this helper afterwards.
  void set_fine_type(const std::string& code, const Json& patch) {
    mutate(request("fine_types", "update", patch,
                   Json::array({{{"column", "automation_code"}, {"operator", "eq"}, {"value", code}}})));
  }
};

TEST_F(MeetingFines, LateAndAbsentMembersAreFinedFromTheirTypes) {
  // Attendance is one of the four words exactly; any other spelling fines no one and stores nothing.
  EXPECT_NE(post(batch(Json::array({entry("E", "Late")}))).error.find("attendance_status"), std::string::npos);
  // One posting covers all four attendance words. Two of them, `late` and `absent`, lead to fines,
  // which is why five entries give two rows.
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late", 1), entry("B", "absent"), entry("C", "excused"),
                                      entry("D", "present"), entry("E", "present")})))
                  .ok);
  const Json meeting = records("meetings").at(0);
  const Json fines = records("fines");
  ASSERT_EQ(fines.size(), 2u);
  const Json late = fine_type("late_meeting");
  const Json absent = fine_type("absent_meeting");
  // Builds the full fine row from the stored type, so name, id and amount must all come from the
  // same type. The reason names the meeting by its reference, a text that corrections later use to
  // find fines that carry no meeting id.
  const auto expected = [&](const std::string& member, const Json& type) {
    return Json{{"organization_id", organization_id_},
                {"cycle_id", cycle_id_},
                {"member_id", member},
                {"fine_type", type.at("name")},
                {"fine_type_id", type.at("id")},
                {"meeting_id", meeting.at("id")},
                {"reason", "Mkutano " + meeting.at("reference").get<std::string>()},
                {"amount", type.at("default_amount")},
                {"due_on", nullptr},
                {"payment_status", "unpaid"}};
  };
  EXPECT_EQ(without_generated(fines[0]), expected("A", late));
  EXPECT_EQ(without_generated(fines[1]), expected("B", absent));
  // The comparison above would still pass if the stored default amounts changed. These two lines
  // pin them to 5000 and 10000.
  EXPECT_EQ(fines[0].at("amount"), 5000);
  EXPECT_EQ(fines[1].at("amount"), 10000);
  EXPECT_TRUE(std::regex_match(fines[0].at("reference").get<std::string>(), std::regex("FNI-(0|[1-9][0-9]{0,6})")));
  EXPECT_EQ(meeting.at("expected_total"), 10000);  // fines are owed, not received
}

TEST_F(MeetingFines, InactiveMissingOrFreeTypesRaiseNoFine) {
  // Two separate ways to switch a fine off: the late type keeps its code but is inactive, and the
  // absent type stays as it was but no longer has a code to be found by.
  set_fine_type("late_meeting", {{"is_active", false}});
  set_fine_type("absent_meeting", {{"automation_code", nullptr}});
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late"), entry("B", "absent")}))).ok);
  EXPECT_EQ(records("fines"), Json::array());

  {
    // A fraction stored by an older build is no amount to fine.
    Connection connection = open_workspace_db(workspace_id_);
    // Inserted with SQL so that the fraction 2.5 reaches the table. The date in 2000 makes this
    // row older than those the commands create, so it comes first in order of creation and has to
    // be passed over.
    run_sql(connection,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES ('fine_types', 'sehemu', "
            "'{\"id\":\"sehemu\",\"name\":\"Sehemu\",\"automation_code\":\"late_meeting\",\"default_amount\":2.5}', "
            "'2000-01-01T00:00:00+00:00', '2000-01-01T00:00:00+00:00')");
  }
  // The late types are now the inactive one, `Sehemu` at 2.5, `Bure` at 0, `Mpya` at 3000 and
  // `Baadaye` at 9000. The fine uses the first that is active and has a whole amount above zero,
  // which is `Mpya`, not the largest or the latest.
  mutate(request("fine_types", "insert",
                 Json::array({{{"name", "Bure"}, {"automation_code", "late_meeting"}, {"default_amount", 0}},
                              {{"name", "Mpya"}, {"automation_code", "late_meeting"}, {"default_amount", 3000}},
                              {{"name", "Baadaye"}, {"automation_code", "late_meeting"}, {"default_amount", 9000}}})));
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late"), entry("B", "absent")}))).ok);
  const Json fines = records("fines");
  // The first posting raised no fine, so this single row belongs to the second. B is still not
  // fined, because no type has the absent code any more.
  ASSERT_EQ(fines.size(), 1u);
  EXPECT_EQ(fines[0].at("fine_type"), "Mpya");
  EXPECT_EQ(fines[0].at("amount"), 3000);
}

TEST_F(MeetingFines, SuspendedAndDepartedMembersAreNeverFined) {
  mutate(request("members", "update", {{"status", "suspended"}}, Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "B"}}})));
  mutate(request("members", "update", {{"status", "left"}}, Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "C"}}})));
  {
    // A status no build of ours writes, kept in an older file.
    Connection connection = open_workspace_db(workspace_id_);
    run_sql(connection, "UPDATE records SET payload = json_set(payload, '$.status', 'inactive') "
                        "WHERE table_name = 'members' AND id = 'D'");
  }
  // Every member here is late or absent, so only the stored status can explain who is missing from
  // the fines.
  ASSERT_TRUE(post(batch(Json::array({entry("A", "absent"), entry("B", "absent"), entry("C", "late"),
                                      entry("D", "late"), entry("E", "absent")})))
                  .ok);
  std::set<std::string> fined;
  for (const Json& fine : records("fines")) fined.insert(fine.at("member_id").get<std::string>());
  // Any other status, or none, is fined as before.
  EXPECT_EQ(fined, (std::set<std::string>{"A", "D", "E"}));
  // The exemption covers the fine alone. Suspended and departed members keep their attendance
  // rows.
  EXPECT_EQ(records("meeting_attendance").size(), 5u);
}

TEST_F(MeetingFines, FailingFineInsertLeavesNoMeetingAndNoFine) {
  // The meeting, A's share and A's fine belong to the same posting, so refusing B's fine has to
  // undo them too.
  add_trigger("NEW.table_name = 'fines' AND json_extract(NEW.payload, '$.member_id') = 'B'");
  const std::size_t before = total_rows();
  const CommandOutcome outcome = post(batch(Json::array({entry("A", "late", 1), entry("B", "absent")})));
  EXPECT_EQ(outcome.error, "Rekodi haijahifadhiwa: imezuiwa");
  EXPECT_EQ(total_rows(), before);
  EXPECT_EQ(records("fines"), Json::array());
  EXPECT_EQ(records("meetings"), Json::array());
}

TEST_F(MeetingFines, UnreadableFineTypesFailLikeOtherWriteFailures) {
  {
    // The records seen through a view that cannot produce the fine types' payloads.
    Connection connection = open_workspace_db(workspace_id_);
    // Appending `x` makes the text invalid, so `json` raises an error whenever a fine type's
    // payload is evaluated, while the CASE hands other tables' payloads through unchanged. SQLite
    // does not accept inserts into a view without an INSTEAD OF trigger, so the malformed JSON
    // error also shows that the read fails before any row is written.
    connection.execute(
        "ALTER TABLE records RENAME TO stored_records;"
        "CREATE VIEW records AS SELECT table_name, id, created_at, updated_at, "
        "CASE WHEN table_name = 'fine_types' THEN json(payload || 'x') ELSE payload END AS payload "
        "FROM stored_records;");
  }
  Connection connection = open_workspace_db(workspace_id_);
  // Counted in the renamed base table, which avoids the view and its broken payloads.
  const long long before = count_rows(connection, "SELECT count(*) FROM stored_records");
  const CommandOutcome outcome = post(batch(Json::array({entry("A", "late", 1)})));
  EXPECT_EQ(outcome.error, "Rekodi haijahifadhiwa: malformed JSON");
  EXPECT_EQ(count_rows(connection, "SELECT count(*) FROM stored_records"), before);
}

// Every reference a posting writes, with its row's table.
std::multiset<std::string> references_in(const Json& snapshot_records) {
  // A multiset keeps repeated references. A set would merge them and hide the very repetition the
  // caller is looking for.
  std::multiset<std::string> references;
  for (const auto& [table, rows] : snapshot_records.items()) {
    for (const Json& row : rows) {
      if (row.contains("reference")) references.insert(row.at("reference").get<std::string>());
    }
  }
  return references;
}

// A clock stopped at 1,700,000,123,456,789 microseconds: meeting number 123456 (milliseconds),
// row number 3456789 (microseconds), both modulo 10,000,000.
Clock::time_point stopped_clock() { return Clock::time_point(std::chrono::microseconds(1'700'000'123'456'789)); }

TEST_F(MeetingFines, ReferencesNeverRepeatOneAlreadyStored) {
  // The numbers the clock gives are taken already, by rows of any table.
  mutate(request("members", "insert", {{"reference", "MKT-123456"}}));
  // The table a reference sits in makes no difference: the meeting number is held by a member and
  // a fine number by a share transaction. For HSA both the clock's number and the next one are
  // taken, so the search has to move on twice.
  mutate(request("share_transactions", "insert",
                 Json::array({{{"reference", "HSA-3456789"}, {"amount", 0}},
                              {{"reference", "HSA-3456790"}, {"amount", 0}},
                              {{"reference", "AKB-0003456789"}, {"amount", 0}},
                              {{"reference", "FNI-3456789"}, {"amount", 0}}})));
  const std::multiset<std::string> before = references_in(ok("desktop_snapshot").at("records"));
  const Json entries = Json::array({entry("A", "late", 1, 500, 100), entry("B", "absent", 2, 500)});
  for (int posting = 0; posting < 2; ++posting) {
    // Called directly instead of through `post` because the clock is an argument here. Both
    // postings see the same instant, so the second must also step past the numbers the first one
    // stored.
    desktop_post_meeting_batch(app_, state_, batch(entries), stopped_clock);
  }

  const Json stored = ok("desktop_snapshot").at("records");
  std::multiset<std::string> written = references_in(stored);
  // Erasing by iterator removes one copy, where erasing by value would remove every equal one.
  // Each earlier reference must still be stored, because `find` has to return a real element for
  // this erase.
  for (const std::string& reference : before) written.erase(written.find(reference));
  EXPECT_EQ(written.size(), 2u * 8u);  // meeting, 2 shares, 2 savings, 1 Jamii, 2 fines
  // If two written references were equal, the set would be smaller than the multiset.
  const std::set<std::string> distinct(written.begin(), written.end());
  EXPECT_EQ(distinct.size(), written.size());
  const std::regex shape("(MKT|HSA|AKB|JAM|FNI)-(0|[1-9][0-9]{0,6})");
  for (const std::string& reference : written) {
    EXPECT_TRUE(std::regex_match(reference, shape)) << reference;
    EXPECT_EQ(before.count(reference), 0u) << reference;
  }
  const Json meetings = stored.at("meetings");
  ASSERT_EQ(meetings.size(), 2u);
  // 123456 is held by the member, so the first meeting takes 123457, and the second, starting from
  // the same clock, takes 123458.
  EXPECT_EQ(meetings[0].at("reference"), "MKT-123457");
  EXPECT_EQ(meetings[1].at("reference"), "MKT-123458");
  std::vector<std::string> shares;
  for (const Json& row : stored.at("share_transactions")) {
    // The rows inserted at the start of the test were given no `kind`, so the lookup supplies an
    // empty default to keep them out of the list.
    if (row.value("kind", "") == "shares") shares.push_back(row.at("reference"));
  }
  // Two postings with two buyers each need four numbers. 3456789 and 3456790 are taken, so they
  // run from 3456791 to 3456794.
  EXPECT_EQ(shares, (std::vector<std::string>{"HSA-3456791", "HSA-3456792", "HSA-3456793", "HSA-3456794"}));
  // A stored text with leading zeros is not a reference the host writes, so its number is free.
  EXPECT_EQ(written.count("AKB-3456789"), 1u);
}

class MeetingCorrection : public MeetingFines {
 protected:
  // Posts the batch as a correction of `meeting_id`.
  CommandOutcome correct(Json payload, const Json& meeting_id, const Json& reason = nullptr) {
    // The payload is a copy, so the caller's batch stays an ordinary posting. A null reason leaves
    // the key out, and the host then writes its own text.
    payload["p_replaces_meeting_id"] = meeting_id;
    if (!reason.is_null()) payload["p_correction_reason"] = reason;
    return post(payload);
  }
};

TEST_F(MeetingCorrection, ReversesEverythingTheOldMeetingWroteAndPostsTheNewOne) {
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late", 2, 5000, 1000), entry("B", "absent")}))).ok);
  const Json old_meeting = records("meetings").at(0);
  const Json old_id = old_meeting.at("id");
  // The fines inserted below have no `meeting_id`. This text is their one link to the meeting, so
  // it must match the reason the host writes exactly.
  const std::string old_reason = "Mkutano " + old_meeting.at("reference").get<std::string>();
  // A single entry, fines from before fines named their meeting (one of a member who was not
  // there), and a row of the meeting that was reversed on its own earlier.
  mutate(request("share_transactions", "insert",
                 {{"id", "single"}, {"member_id", "A"}, {"amount", 7000}, {"kind", "savings"}, {"status", "posted"}}));
  mutate(request("fines", "insert",
                 Json::array({{{"id", "legacy-A"}, {"member_id", "A"}, {"reason", old_reason}, {"amount", 500}},
                              {{"id", "legacy-C"}, {"member_id", "C"}, {"reason", old_reason}, {"amount", 500}}})));
  // The Jamii row is reversed in advance with a reason of its own, to show that the correction
  // does not overwrite an earlier reversal.
  const Json jamii_id = meeting_rows("jamii_contributions", old_id).at(0).at("id");
  mutate(request("jamii_contributions", "update", {{"status", "reversed"}, {"reversal_reason", "mapema"}},
                 Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", jamii_id}}})));

  const CommandOutcome outcome =
      correct(batch(Json::array({entry("A", "present", 3), entry("B", "present")})), old_id, "Hisa za A zilikosewa");
  ASSERT_TRUE(outcome.ok) << outcome.error;

  const Json meetings = records("meetings");
  ASSERT_EQ(meetings.size(), 2u);
  const Json reversed_meeting = row_by_id("meetings", old_id);
  EXPECT_EQ(reversed_meeting.at("status"), "reversed");
  EXPECT_EQ(reversed_meeting.at("reversed_by"), user_id_);
  EXPECT_EQ(reversed_meeting.at("reversal_reason"), "Hisa za A zilikosewa");
  EXPECT_TRUE(reversed_meeting.at("reversed_at").is_string());
  // Picks the meeting that is not the old one, so the test does not depend on the order in which
  // the two come back.
  const Json new_meeting = meetings[0].at("id") == old_id ? meetings[1] : meetings[0];
  EXPECT_EQ(new_meeting.at("status"), "posted");
  // The new total counts the corrected batch alone: 3 shares at 10000 make 30000, with nothing
  // carried over from the old meeting.
  EXPECT_EQ(new_meeting.at("expected_total"), 30000);

  // Jamii is left out of this list because its row keeps the earlier reason, checked separately
  // below. The check for an empty result matters, since the inner loop would otherwise pass
  // without looking at a row.
  for (const char* table : {"meeting_attendance", "share_transactions", "fines"}) {
    const Json rows = meeting_rows(table, old_id);
    EXPECT_FALSE(rows.empty()) << table;
    for (const Json& row : rows) {
      EXPECT_EQ(row.at("status"), "reversed") << table;
      EXPECT_EQ(row.at("reversal_reason"), "Hisa za A zilikosewa") << table;
    }
  }
  EXPECT_EQ(row_by_id("jamii_contributions", jamii_id).at("reversal_reason"), "mapema");
  EXPECT_EQ(row_by_id("fines", "legacy-A").at("status"), "reversed");
  // C was not in the old batch, so a matching reason is not enough to reverse the fine. The row
  // has no `status` key at all, which shows it was not touched.
  EXPECT_FALSE(row_by_id("fines", "legacy-C").contains("status"));
  // The single entry belongs to A as well but names no meeting, so it remains posted.
  EXPECT_EQ(row_by_id("share_transactions", "single").at("status"), "posted");

  const Json new_id = new_meeting.at("id");
  EXPECT_EQ(meeting_rows("meeting_attendance", new_id).size(), 2u);
  const Json new_shares = meeting_rows("share_transactions", new_id);
  ASSERT_EQ(new_shares.size(), 1u);
  EXPECT_EQ(new_shares[0].at("share_count"), 3);
  EXPECT_EQ(new_shares[0].at("status"), "posted");
  // A was late and B absent before. In the corrected batch both are present, so the old fines are
  // reversed and no new ones replace them.
  EXPECT_EQ(meeting_rows("fines", new_id), Json::array());

  // One row in total: the correction is logged, while the plain posting at the start wrote no log
  // row. `entity_id` is the new meeting, and the old one is found through `old_data`.
  const Json audit = records("audit_logs");
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(without_generated(audit[0]),
            Json({{"organization_id", organization_id_},
                  {"actor_id", user_id_},
                  {"action", "meeting.corrected"},
                  {"entity_type", "meetings"},
                  {"entity_id", new_id},
                  {"reason", "Hisa za A zilikosewa"},
                  {"old_data", {{"meeting_id", old_id}, {"reference", old_meeting.at("reference")}}},
                  {"new_data", {{"meeting_id", new_id}, {"reference", new_meeting.at("reference")}}}}));
}

TEST_F(MeetingCorrection, RefusesAMeetingThatIsMissingOrAlreadyReversed) {
  const Json entries = Json::array({entry("A", "present", 1)});
  ASSERT_TRUE(post(batch(entries)).ok);
  const Json old_meeting = records("meetings").at(0);
  // No reason is given here, so the next check sees the text the host makes from the old meeting's
  // reference. This also leaves the old meeting reversed for the first refusal below.
  ASSERT_TRUE(correct(batch(entries), old_meeting.at("id")).ok);
  EXPECT_EQ(row_by_id("meetings", old_meeting.at("id")).at("reversal_reason"),
            "Mkutano " + old_meeting.at("reference").get<std::string>() + " umerekebishwa");

  const std::size_t before = total_rows();
  // The number 5 is not ignored as if no correction had been asked for, which would post an
  // ordinary meeting. It gets the same answer as an id that does not exist.
  const std::pair<Json, std::string> refusals[] = {
      {old_meeting.at("id"), "Mkutano huu umeshabatilishwa; hauwezi kurekebishwa."},
      {"haipo", "Mkutano unaorekebishwa haupo kwenye kikundi hiki."},
      {5, "Mkutano unaorekebishwa haupo kwenye kikundi hiki."},
  };
  for (const auto& [meeting_id, text] : refusals) {
    EXPECT_EQ(correct(batch(entries), meeting_id).error, text) << meeting_id;
    EXPECT_EQ(total_rows(), before) << meeting_id;
  }
  EXPECT_EQ(records("meetings").size(), 2u);
}

TEST_F(MeetingCorrection, AFailedCorrectionLeavesTheOldMeetingAsItWas) {
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late", 1), entry("B", "present", 0, 2000)}))).ok);
  // The whole snapshot is kept rather than a row count, because reversing changes rows in place
  // and a half-undone reversal would leave the count the same.
  const Json before = ok("desktop_snapshot").at("records");
  // Added after the first posting and aimed at C, who appears in the correction alone, so the old
  // meeting is stored normally and the failure falls inside the correction.
  add_trigger("NEW.table_name = 'meeting_attendance' AND json_extract(NEW.payload, '$.member_id') = 'C'");
  const CommandOutcome outcome =
      correct(batch(Json::array({entry("A", "present"), entry("C", "present")})), before.at("meetings").at(0).at("id"));
  EXPECT_EQ(outcome.error, "Rekodi haijahifadhiwa: imezuiwa");
  EXPECT_EQ(ok("desktop_snapshot").at("records"), before);
}

class ReferenceBookTest : public MeetingBatch {};

TEST_F(ReferenceBookTest, ReadsOnlyTheReferencesTheHostWouldWrite) {
  Connection connection = open_workspace_db(workspace_id_);
  // The fines table holds HSA references here, as the book goes by prefix and not by table. Of
  // these rows only `f1` reserves an HSA number, namely 5.
  run_sql(connection,
          "INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES "
          "('fines', 'f1', '{\"reference\":\"HSA-5\"}', 'x', 'x'), "
          "('fines', 'f2', '{\"reference\":\"HSA-7\"', 'x', 'x'), "        // not JSON: passed over
          "('fines', 'f3', '{\"reference\":\"hsa-8\"}', 'x', 'x'), "       // another prefix
          "('fines', 'f4', '{\"reference\":\"HSA-09\"}', 'x', 'x'), "      // leading zero
          "('fines', 'f5', '{\"reference\":\"HSA-10x\"}', 'x', 'x'), "     // not a number
          "('fines', 'f6', '{\"note\":{\"reference\":\"HSA-11\"}}', 'x', 'x'), "  // not top-level
          "('fines', 'f7', '{\"reference\":\"MKP-12\"}', 'x', 'x')");
  ReferenceBook book = ReferenceBook::read(connection, {"HSA", "MKT"});
  std::vector<std::string> issued;
  // Start 5 is taken and gives 6, while 7 to 11 are free and come back unchanged. The last 5 finds
  // the stored 5 and the issued 6 to 11 in its way and ends at 12, so the book also remembers what
  // it has handed out itself.
  for (const long long start : {5, 7, 8, 9, 10, 11, 5}) issued.push_back(book.issue("HSA", start));
  EXPECT_EQ(issued, (std::vector<std::string>{"HSA-6", "HSA-7", "HSA-8", "HSA-9", "HSA-10", "HSA-11", "HSA-12"}));
  EXPECT_EQ(book.issue("MKP", 12), "MKP-12");  // a prefix not read knows no stored numbers
}

TEST_F(ReferenceBookTest, NumbersWrapBelowTheModulus) {
  Connection connection = open_workspace_db(workspace_id_);
  ReferenceBook book = ReferenceBook::read(connection, {"JAM"});
  // The modulus is 10,000,000, so the highest number is 9999999. Asking for it again moves one
  // step on and wraps to 0 instead of growing to eight digits.
  EXPECT_EQ(book.issue("JAM", kReferenceModulus - 1), "JAM-9999999");
  EXPECT_EQ(book.issue("JAM", kReferenceModulus - 1), "JAM-0");
  // A start beyond the modulus is reduced first: 30,000,001 leaves 1, which is still free.
  EXPECT_EQ(book.issue("JAM", 3 * kReferenceModulus + 1), "JAM-1");
  EXPECT_EQ(book.issue("HSA", 0), "HSA-0");  // each prefix counts on its own
}

}  // namespace
}  // namespace ferno::testing
