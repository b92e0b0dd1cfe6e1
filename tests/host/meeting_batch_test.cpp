// `desktop_post_meeting_batch`: rows, totals, integer reading, references, automatic
// fines and all-or-nothing posting.

#include <regex>

#include "test_support.h"

namespace ferno::testing {
namespace {

class MeetingBatch : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId");
    const Json snapshot = ok("desktop_snapshot").at("records");
    organization_id_ = snapshot.at("organizations").at(0).at("id");
    cycle_id_ = snapshot.at("cycles").at(0).at("id");
  }

  Json batch(const Json& entries) const {
    return {{"p_organization_id", organization_id_},
            {"p_cycle_id", cycle_id_},
            {"p_meeting_date", "2025-03-01"},
            {"p_starts_at", "14:00"},
            {"p_location", "Ofisini"},
            {"p_cash_account_id", "cash-1"},
            {"p_entries", entries}};
  }

  static Json entry(const std::string& member, const std::string& attendance, const Json& shares = 0,
                    const Json& savings = 0, const Json& jamii = 0) {
    return {{"member_id", member},       {"attendance_status", attendance}, {"share_count", shares},
            {"savings_amount", savings}, {"jamii_amount", jamii},           {"notes", "maelezo"}};
  }

  CommandOutcome post(const Json& payload) { return call("desktop_post_meeting_batch", {{"payload", payload}}); }

  void add_trigger(const std::string& condition) {
    Connection connection = open_workspace_db(workspace_id_);
    run_sql(connection, "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN " + condition +
                            " BEGIN SELECT RAISE(ABORT, 'imezuiwa'); END");
  }

  std::size_t total_rows() {
    const Json records = ok("desktop_snapshot").at("records");
    std::size_t rows = 0;
    for (const auto& [table, payloads] : records.items()) rows += payloads.size();
    return rows;
  }

  std::string workspace_id_;
  std::string organization_id_;
  std::string cycle_id_;
};

Json without_generated(Json row) {
  row.erase("id");
  row.erase("created_at");
  row.erase("reference");
  return row;
}

TEST_F(MeetingBatch, WritesMeetingAttendanceAndMoneyRows) {
  const CommandOutcome outcome =
      post(batch(Json::array({entry("A", "present", 2, 5000, 1000), entry("B", "excused")})));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_TRUE(outcome.reply.is_null());

  const Json meetings = records("meetings");
  ASSERT_EQ(meetings.size(), 1u);
  const Json& meeting = meetings[0];
  const std::string meeting_id = meeting.at("id");
  EXPECT_TRUE(std::regex_match(meeting.at("reference").get<std::string>(), std::regex("MKT-(0|[1-9][0-9]{0,6})")));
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
  EXPECT_EQ(without_generated(attendance[1]), Json({{"organization_id", organization_id_},
                                                    {"meeting_id", meeting_id},
                                                    {"member_id", "B"},
                                                    {"attendance_status", "excused"}}));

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
  expected_shares.update({{"share_count", 2}, {"share_price", 10000}, {"amount", 20000}, {"kind", "shares"}});
  Json expected_savings = common;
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
  EXPECT_EQ(records("fines"), Json::array());
  EXPECT_EQ(json_text(ok("desktop_snapshot")).find("maelezo"), std::string::npos);
}

struct ReadingCase {
  const char* share_count;
  const char* savings;
  std::size_t share_rows;
  long long total;
  friend void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.share_count << " shares, " << c.savings << " savings";
  }
};

class IntegerReading : public MeetingBatch, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(IntegerReading, OnlyWholeNumbersCount) {
  const Json payload =
      batch(Json::array({entry("A", "present", Json::parse(GetParam().share_count), Json::parse(GetParam().savings))}));
  ASSERT_TRUE(post(payload).ok);
  EXPECT_EQ(records("share_transactions").size(), GetParam().share_rows);
  EXPECT_EQ(records("meetings").at(0).at("expected_total"), GetParam().total);
  EXPECT_EQ(records("meeting_attendance").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, IntegerReading,
                         ::testing::Values(ReadingCase{"2", "0", 1, 20000}, ReadingCase{"0", "0", 0, 0},
                                           ReadingCase{"2.5", "0", 0, 0}, ReadingCase{"2.0", "0", 0, 0},
                                           ReadingCase{"\"2\"", "0", 0, 0}, ReadingCase{"true", "0", 0, 0},
                                           ReadingCase{"null", "0", 0, 0}, ReadingCase{"-1", "3000", 1, 3000},
                                           ReadingCase{"18446744073709551615", "0", 0, 0},
                                           ReadingCase{"1", "-500", 1, 10000}));

TEST_F(MeetingBatch, EntriesThatAreNotAListGiveAnEmptyMeeting) {
  Json missing = batch(nullptr);
  missing.erase("p_entries");
  for (const Json& payload : {missing, batch(nullptr), batch(Json::object()), batch("x"), batch(Json::array())}) {
    ASSERT_TRUE(post(payload).ok);
  }
  const Json meetings = records("meetings");
  EXPECT_EQ(meetings.size(), 5u);
  for (const Json& meeting : meetings) EXPECT_EQ(meeting.at("expected_total"), 0);
  EXPECT_EQ(records("meeting_attendance"), Json::array());
}

TEST_F(MeetingBatch, CopiesBatchValuesAsTheyCame) {
  Json payload = batch(Json::array({entry("A", "whatever", 1)}));
  payload["p_starts_at"] = nullptr;
  payload["p_location"] = "";
  payload.erase("p_cash_account_id");
  ASSERT_TRUE(post(payload).ok);
  const Json meeting = records("meetings").at(0);
  EXPECT_TRUE(meeting.at("starts_at").is_null());
  EXPECT_EQ(meeting.at("location"), "");
  EXPECT_EQ(records("meeting_attendance").at(0).at("attendance_status"), "whatever");
  EXPECT_TRUE(records("share_transactions").at(0).at("cash_account_id").is_null());

  ASSERT_TRUE(post("not an object").ok);  // any JSON value is a batch
  EXPECT_TRUE(records("meetings").at(1).at("organization_id").is_null());
}

TEST_F(MeetingBatch, UnknownCycleOrFractionalPricePricesSharesAtZero) {
  Json payload = batch(Json::array({entry("A", "present", 3)}));
  payload["p_cycle_id"] = "haipo";
  ASSERT_TRUE(post(payload).ok);
  mutate(request("cycles", "update", {{"share_price", 2500.5}}));
  ASSERT_TRUE(post(batch(Json::array({entry("A", "present", 3)}))).ok);
  const Json shares = records("share_transactions");
  ASSERT_EQ(shares.size(), 2u);
  for (const Json& row : shares) {
    EXPECT_EQ(row.at("share_price"), 0);
    EXPECT_EQ(row.at("amount"), 0);
  }
  EXPECT_EQ(records("meetings").at(0).at("expected_total"), 0);
  EXPECT_EQ(shares[0].at("cycle_id"), "haipo");
}

TEST_F(MeetingBatch, FailingInsertOnTheThirdEntryLeavesNothing) {
  add_trigger("NEW.table_name = 'meeting_attendance' AND json_extract(NEW.payload, '$.member_id') = 'C'");
  const std::size_t before = total_rows();
  const CommandOutcome outcome = post(batch(
      Json::array({entry("A", "present", 1, 100, 100), entry("B", "late", 1, 100, 100), entry("C", "present", 1)})));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "Rekodi haijahifadhiwa: imezuiwa");
  EXPECT_EQ(total_rows(), before);
}

TEST_F(MeetingBatch, TotalsTooLargeToStoreAreRefused) {
  const Json payload = batch(Json::array({entry("A", "present", 0, INT64_MAX), entry("B", "present", 0, 1)}));
  EXPECT_EQ(post(payload).error, "Kiasi cha mkutano ni kikubwa mno kuhifadhiwa.");
  const Json shares = batch(Json::array({entry("A", "present", INT64_MAX / 2)}));
  EXPECT_EQ(post(shares).error, "Kiasi cha mkutano ni kikubwa mno kuhifadhiwa.");
  EXPECT_EQ(records("meetings"), Json::array());
}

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
  Json fine_type(const std::string& code) {
    for (const Json& type : records("fine_types")) {
      if (type.at("automation_code") == code) return type;
    }
    return nullptr;
  }
  void set_fine_type(const std::string& code, const Json& patch) {
    mutate(request("fine_types", "update", patch,
                   Json::array({{{"column", "automation_code"}, {"operator", "eq"}, {"value", code}}})));
  }
};

TEST_F(MeetingFines, LateAndAbsentMembersAreFinedFromTheirTypes) {
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late", 1), entry("B", "absent"), entry("C", "excused"),
                                      entry("D", "present"), entry("E", "Late")})))
                  .ok);
  const Json meeting = records("meetings").at(0);
  const Json fines = records("fines");
  ASSERT_EQ(fines.size(), 2u);
  const Json late = fine_type("late_meeting");
  const Json absent = fine_type("absent_meeting");
  const auto expected = [&](const std::string& member, const Json& type) {
    return Json{{"organization_id", organization_id_},
                {"cycle_id", cycle_id_},
                {"member_id", member},
                {"fine_type", type.at("name")},
                {"fine_type_id", type.at("id")},
                {"reason", "Mkutano " + meeting.at("reference").get<std::string>()},
                {"amount", type.at("default_amount")},
                {"due_on", nullptr},
                {"payment_status", "unpaid"}};
  };
  EXPECT_EQ(without_generated(fines[0]), expected("A", late));
  EXPECT_EQ(without_generated(fines[1]), expected("B", absent));
  EXPECT_EQ(fines[0].at("amount"), 5000);
  EXPECT_EQ(fines[1].at("amount"), 10000);
  EXPECT_TRUE(std::regex_match(fines[0].at("reference").get<std::string>(), std::regex("FNI-(0|[1-9][0-9]{0,6})")));
  EXPECT_EQ(meeting.at("expected_total"), 10000);  // fines are owed, not received
}

TEST_F(MeetingFines, InactiveMissingOrFreeTypesRaiseNoFine) {
  set_fine_type("late_meeting", {{"is_active", false}});
  set_fine_type("absent_meeting", {{"automation_code", nullptr}});
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late"), entry("B", "absent")}))).ok);
  EXPECT_EQ(records("fines"), Json::array());

  mutate(request("fine_types", "insert",
                 Json::array({{{"name", "Bure"}, {"automation_code", "late_meeting"}, {"default_amount", 0}},
                              {{"name", "Sehemu"}, {"automation_code", "late_meeting"}, {"default_amount", 2.5}},
                              {{"name", "Mpya"}, {"automation_code", "late_meeting"}, {"default_amount", 3000}},
                              {{"name", "Baadaye"}, {"automation_code", "late_meeting"}, {"default_amount", 9000}}})));
  ASSERT_TRUE(post(batch(Json::array({entry("A", "late"), entry("B", "absent")}))).ok);
  const Json fines = records("fines");
  ASSERT_EQ(fines.size(), 1u);
  EXPECT_EQ(fines[0].at("fine_type"), "Mpya");
  EXPECT_EQ(fines[0].at("amount"), 3000);
}

TEST_F(MeetingFines, FailingFineInsertLeavesNoMeetingAndNoFine) {
  add_trigger("NEW.table_name = 'fines' AND json_extract(NEW.payload, '$.member_id') = 'B'");
  const std::size_t before = total_rows();
  const CommandOutcome outcome = post(batch(Json::array({entry("A", "late", 1), entry("B", "absent")})));
  EXPECT_EQ(outcome.error, "Rekodi haijahifadhiwa: imezuiwa");
  EXPECT_EQ(total_rows(), before);
  EXPECT_EQ(records("fines"), Json::array());
  EXPECT_EQ(records("meetings"), Json::array());
}

}  // namespace
}  // namespace ferno::testing
