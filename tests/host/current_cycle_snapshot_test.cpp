// `desktop_snapshot` with `scope: "current"`: the rows of closed cycles that no open cycle
// carries are left out, everything else is as in the whole snapshot.

#include <cstdio>
#include <set>
#include <vector>

#include "test_support.h"

namespace ferno::testing {
namespace {

// The tables whose rows name their cycle in `cycle_id`.
const char* const kCycleKeyed[] = {
    "loan_policy_bands", "share_transactions",  "loan_applications", "loans",
    "repayments",        "fines",               "meetings",          "income_transactions",
    "expenses",          "jamii_contributions", "jamii_payouts",     "jamii_repayments",
    "share_out_cycles",  "share_out_payouts",   "cash_transfers",
};

// A stored row and whether the current cycle's snapshot keeps it. `NOW` in a payload stands
// for the id of the group's running cycle.
struct Row {
  std::string table;
  std::string id;
  std::string payload;
  bool kept;
};

std::vector<Row> fixture_rows() {
  // The earlier cycles and a planned one; the running cycle is the group's own.
  std::vector<Row> rows = {
      {"cycles", "c2023", R"({"id":"c2023","status":"closed","carried_records":{}})", true},
      {"cycles", "c2024", R"({"id":"c2024","status":"closed","carried_records":{"fines":["fine-twice-carried"]}})",
       true},
      {"cycles", "c-plan", R"({"id":"c-plan","status":"planned","carried_records":{"expenses":["expense-planned"]}})",
       true},
  };
  // In every cycle-keyed table: a row of a closed cycle, and one of the running cycle.
  for (const char* table : kCycleKeyed) {
    const std::string name(table);
    rows.push_back({name, name + "-old", R"({"id":")" + name + R"(-old","cycle_id":"c2023"})", false});
    rows.push_back({name, name + "-now", R"({"id":")" + name + R"(-now","cycle_id":"NOW"})", true});
  }
  const std::vector<Row> special = {
      // Carried by an open cycle: kept although the cycle is closed.
      {"loans", "loan-carried", R"({"id":"loan-carried","cycle_id":"c2024","status":"active"})", true},
      {"repayments", "rep-carried", R"({"id":"rep-carried","cycle_id":"c2024","loan_id":"loan-carried"})", true},
      {"fines", "fine-twice-carried", R"({"id":"fine-twice-carried","cycle_id":"c2023"})", true},
      {"meetings", "meeting-carried", R"({"id":"meeting-carried","cycle_id":"c2024"})", true},
      {"expenses", "expense-planned", R"({"id":"expense-planned","cycle_id":"c2023"})", true},
      // Its id is carried, but only as a loan.
      {"repayments", "rep-named-for-loans", R"({"id":"rep-named-for-loans","cycle_id":"c2024"})", false},
      // Attendance goes with its meeting's cycle, whether the meeting is carried or not.
      {"meeting_attendance", "att-old", R"({"id":"att-old","meeting_id":"meetings-old"})", false},
      {"meeting_attendance", "att-carried", R"({"id":"att-carried","meeting_id":"meeting-carried"})", false},
      {"meeting_attendance", "att-now", R"({"id":"att-now","meeting_id":"meetings-now"})", true},
      {"meeting_attendance", "att-unknown", R"({"id":"att-unknown","meeting_id":"nowhere"})", true},
      {"meeting_attendance", "att-own-cycle",
       R"({"id":"att-own-cycle","meeting_id":"meetings-now","cycle_id":"c2023"})", true},
      // Share-out lines go with their share-out's cycle.
      {"share_out_lines", "line-old", R"({"id":"line-old","share_out_cycle_id":"share_out_cycles-old"})", false},
      {"share_out_lines", "line-now", R"({"id":"line-now","share_out_cycle_id":"share_out_cycles-now"})", true},
      {"share_out_lines", "line-unknown", R"({"id":"line-unknown","share_out_cycle_id":"nowhere"})", true},
      // No closed cycle named.
      {"loans", "loan-no-cycle", R"({"id":"loan-no-cycle"})", true},
      {"loans", "loan-number-cycle", R"({"id":"loan-number-cycle","cycle_id":2023})", true},
      {"loans", "loan-unknown-cycle", R"({"id":"loan-unknown-cycle","cycle_id":"c1999"})", true},
      {"loans", "loan-planned-cycle", R"({"id":"loan-planned-cycle","cycle_id":"c-plan"})", true},
      {"loans", "loan-not-object", R"(["c2023"])", true},
      // A repeated key counts by its last value, as the whole reply reads it.
      {"loans", "loan-last-open", R"({"id":"loan-last-open","cycle_id":"c2023","cycle_id":"NOW"})", true},
      {"loans", "loan-last-closed", R"({"cycle_id":"NOW","id":"loan-last-closed","cycle_id":"c2023"})", false},
      {"loans", "loan-escaped-key", R"({"id":"loan-escaped-key","cycle\u005fid":"c2023"})", false},
      {"loans", "loan-escaped-value", R"({"cycle_id":"c20\u0032\u0033","id":"loan-escaped-value"})", false},
      // Only the top-level member counts, wherever the payload names the key inside a value.
      {"fines", "fine-nested-closed", R"({"a":{"cycle_id":"c2023"},"cycle_id":"NOW","id":"fine-nested-closed"})", true},
      {"fines", "fine-nested-open", R"({"a":[{"cycle_id":"NOW"}],"cycle_id":"c2023","id":"fine-nested-open"})", false},
      {"fines", "fine-nested-after", R"({"cycle_id":"NOW","id":"fine-nested-after","z":{"cycle_id":"c2023"}})", true},
      {"fines", "fine-text-naming", R"({"a":"\"cycle_id\":\"c2023\"}{","cycle_id":"NOW","id":"fine-text-naming"})", true},
      {"fines", "fine-spaced", " {\n \"id\" : \"fine-spaced\" ,\t\"cycle_id\" : \"c2023\" } ", false},
      {"fines", "fine-cycle-object", R"({"cycle_id":{"id":"c2023"},"id":"fine-cycle-object"})", true},
      // Not keyed by cycle: kept whatever they name.
      {"members", "member-old", R"({"id":"member-old","cycle_id":"c2023"})", true},
      {"audit_logs", "audit-old", R"({"id":"audit-old","cycle_id":"c2023","entity_id":"loans-old"})", true},
      {"reconciliations", "rec-old", R"({"id":"rec-old","cycle_id":"c2023"})", true},
  };
  rows.insert(rows.end(), special.begin(), special.end());
  // The key named again, at every distance from its first naming.
  for (int pad = 0; pad < 40; ++pad) {
    const std::string id = "loan-again-" + std::to_string(pad);
    rows.push_back({"loans", id,
                    R"({"cycle_id":"NOW","id":")" + id + R"(","pad":")" + std::string(pad, 'c') +
                        R"(","cycle_id":"c2023"})",
                    false});
  }
  return rows;
}

std::string replaced(std::string text, const std::string& now) {
  for (std::size_t at = text.find("NOW"); at != std::string::npos; at = text.find("NOW", at + now.size())) {
    text.replace(at, 3, now);
  }
  return text;
}

// The creation time of the n-th row stored: in storage order, or scrambled so that each table
// is ordered by the reply rather than by storage. Later than the group's own rows.
std::string created_at(std::size_t n, bool in_storage_order) {
  const std::size_t minute = in_storage_order ? n : n * 37 % 1009;
  char text[32];
  std::snprintf(text, sizeof text, "2100-01-%02zuT%02zu:%02zu:00.000Z", 1 + minute / 1440, minute / 60 % 24,
                minute % 60);
  return text;
}

Json rows_of(const Json& snapshot, const std::string& table) {
  const Json& records = snapshot.at("records");
  return records.contains(table) ? records.at(table) : Json::array();
}

const Json kCurrent = {{"scope", "current"}};

// A group whose seeded cycle runs, two closed cycles before it, a planned cycle after it, and
// the rows above. The running cycle carries a loan of 2024 with its payment and meeting, and a
// fine carried since 2023; the planned one carries an expense.
class CurrentCycleSnapshot : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId");
    now_ = ok("desktop_snapshot").at("records").at("cycles").at(0).at("id");
    run({R"(UPDATE records SET payload = json_set(payload, '$.carried_records', json('{
           "fines":["fine-twice-carried"],"loans":["loan-carried","rep-named-for-loans"],
           "meetings":["meeting-carried"],"members":["member-old"],"repayments":["rep-carried"]}'))
           WHERE table_name = 'cycles' AND id = 'NOW')"});
    Connection workspace = open_workspace_db(workspace_id_);
    std::size_t n = 0;
    for (const Row& row : rows_) {
      const std::string when = created_at(n++, stored_in_creation_order());
      run_sql(workspace, "INSERT INTO records VALUES (?1, ?2, ?3, ?4, ?4)",
              {row.table, row.id, replaced(row.payload, now_), when});
    }
  }

  // Rows stored in creation order, or not: either way each table comes oldest first.
  virtual bool stored_in_creation_order() const { return false; }

  void run(const std::vector<std::string>& statements) {
    Connection workspace = open_workspace_db(workspace_id_);
    for (const std::string& statement : statements) run_sql(workspace, replaced(statement, now_));
  }

  // The scoped reply, after checking that the text the transports send reads back to it.
  Json scoped() {
    const Json reply = ok("desktop_snapshot", kCurrent);
    const CommandTextOutcome text = dispatch_text(app_, state_, "desktop_snapshot", json_text(kCurrent));
    EXPECT_TRUE(text.ok) << text.error;
    if (text.ok) EXPECT_EQ(Json::parse(text.reply_json), reply);
    return reply;
  }

  std::string workspace_id_;
  std::string now_;
  std::vector<Row> rows_ = fixture_rows();
};

class EitherStorageOrder : public CurrentCycleSnapshot, public ::testing::WithParamInterface<bool> {
  bool stored_in_creation_order() const override { return GetParam(); }
};

TEST_P(EitherStorageOrder, LeavesOutExactlyTheClosedCyclesRowsNoOpenCycleCarries) {
  const Json whole = ok("desktop_snapshot");
  const Json current = scoped();
  EXPECT_EQ(whole.at("everyCycle"), true);
  EXPECT_EQ(current.at("everyCycle"), false);

  std::set<std::string> left_out;
  for (const Row& row : rows_) {
    if (!row.kept) left_out.insert(row.table + "/" + row.id);
  }
  std::size_t seen_left_out = 0;
  for (const auto& [table, payloads] : whole.at("records").items()) {
    SCOPED_TRACE(table);
    Json expected = Json::array();
    Connection workspace = open_workspace_db(workspace_id_);
    Statement ids = workspace.prepare("SELECT id FROM records WHERE table_name = ?1 ORDER BY created_at, rowid");
    ids.bind(1, table);
    for (const Json& payload : payloads) {
      ASSERT_TRUE(ids.step());
      if (left_out.count(table + "/" + std::string(ids.text(0))) == 0) {
        expected.push_back(payload);
      } else {
        ++seen_left_out;
      }
    }
    EXPECT_EQ(rows_of(current, table), expected);
    EXPECT_EQ(current.at("records").contains(table), !expected.empty());
  }
  EXPECT_EQ(seen_left_out, left_out.size());
  EXPECT_EQ(current.at("records").size(), whole.at("records").size());

  // Read in the same transaction as the whole reply's: the next changes start where both end.
  EXPECT_EQ(current.at("version"), whole.at("version"));
  EXPECT_EQ(ok("desktop_changes_since", {{"version", current.at("version")}}).at("changes"), Json::array());
  for (const char* part : {"workspaceId", "workspaceName", "user"}) EXPECT_EQ(current.at(part), whole.at(part));
}


// Removing every row the rule leaves out makes the scoped reply the whole one.
TEST_P(EitherStorageOrder, SaysEveryCycleWhenNothingWasLeftOut) {
  Connection workspace = open_workspace_db(workspace_id_);
  for (const Row& row : rows_) {
    if (!row.kept) run_sql(workspace, "DELETE FROM records WHERE table_name = ?1 AND id = ?2", {row.table, row.id});
  }
  const Json current = scoped();
  EXPECT_EQ(current.at("everyCycle"), true);
  EXPECT_EQ(current, ok("desktop_snapshot"));
}

INSTANTIATE_TEST_SUITE_P(Stored, EitherStorageOrder, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "in_creation_order" : "out_of_creation_order");
});

struct WholeWorkspace {
  const char* name;
  std::vector<std::string> statements;
  friend void PrintTo(const WholeWorkspace& c, std::ostream* out) { *out << c.name; }
};

class ScopeGivesTheWholeWorkspace : public CurrentCycleSnapshot,
                                    public ::testing::WithParamInterface<WholeWorkspace> {};

TEST_P(ScopeGivesTheWholeWorkspace, WhenTheCyclesDoNotAllowLeavingOut) {
  run(GetParam().statements);
  const Json whole = ok("desktop_snapshot");
  const Json current = scoped();
  EXPECT_EQ(current.at("everyCycle"), true);
  EXPECT_EQ(current, whole);
}

const std::string kCycle = "UPDATE records SET payload = ";
INSTANTIATE_TEST_SUITE_P(
    Cases, ScopeGivesTheWholeWorkspace,
    ::testing::Values(
        WholeWorkspace{"no_cycle_closed",
                       {kCycle + "json_set(payload, '$.status', 'active') WHERE table_name = 'cycles'"}},
        WholeWorkspace{"no_cycle_open",
                       {kCycle + "json_set(payload, '$.status', 'closed') WHERE table_name = 'cycles'"}},
        WholeWorkspace{"running_cycle_lists_nothing",
                       {kCycle + "json_remove(payload, '$.carried_records') WHERE id = 'NOW'"}},
        WholeWorkspace{"other_open_cycle_lists_nothing",
                       {kCycle + "json_remove(payload, '$.carried_records') WHERE id = 'c-plan'"}},
        WholeWorkspace{"list_null", {kCycle + "json_set(payload, '$.carried_records', null) WHERE id = 'NOW'"}},
        WholeWorkspace{"list_an_array",
                       {kCycle + "json_set(payload, '$.carried_records', json('[]')) WHERE id = 'NOW'"}},
        WholeWorkspace{"ids_not_an_array",
                       {kCycle + R"(json_set(payload, '$.carried_records', json('{"loans":"loan-carried"}')) )"
                                 "WHERE id = 'c-plan'"}},
        WholeWorkspace{"id_not_a_text",
                       {kCycle + R"(json_set(payload, '$.carried_records', json('{"loans":["loan-carried",7]}')) )"
                                 "WHERE id = 'NOW'"}},
        WholeWorkspace{"open_cycle_not_an_object",
                       {"INSERT INTO records VALUES ('cycles', 'c-odd', '[\"c2023\"]', '2027-01-01', 'x')"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrentCycleSnapshot, RefusesAnyOtherScope) {
  const std::string refused = "invalid args `scope` for command `desktop_snapshot`: ";
  const struct {
    Json scope;
    std::string reason;
  } cases[] = {
      {"all", "unknown variant `all`, expected `current`"},
      {"Current", "unknown variant `Current`, expected `current`"},
      {"", "unknown variant ``, expected `current`"},
      {nullptr, "invalid type: null, expected a string"},
      {true, "invalid type: boolean `true`, expected a string"},
      {Json::array({"current"}), "invalid type: sequence, expected a string"},
  };
  for (const auto& c : cases) {
    const Json arguments = {{"scope", c.scope}};
    SCOPED_TRACE(json_text(arguments));
    EXPECT_EQ(error("desktop_snapshot", arguments), refused + c.reason);
    const CommandTextOutcome text = dispatch_text(app_, state_, "desktop_snapshot", json_text(arguments));
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(text.error, refused + c.reason);
  }
}

}  // namespace
}  // namespace ferno::testing
