// `desktop_mutate`: the table allow-list, the four actions, all-or-nothing writes, shaping.

#include <regex>
#include <vector>

#include "test_support.h"

namespace ferno::testing {
namespace {

// The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
// fourth with 8, 9, a or b. It is used with regex_match, so the whole id must fit.
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// Fixture that drives desktop_mutate and checks the result from two sides: through the host's
// replies, and through a direct database connection that shows the raw payload text, the time
// columns and rows the host skips or cannot parse.
class RecordService : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId");
  }

  // Opens a new connection on each call; callers keep it in a local so that it outlives the
  // statements prepared on it.
  Connection db() const { return open_workspace_db(workspace_id_); }

  // Stores a row exactly as given, bypassing the host (for damaged or unusual rows).
  void store_raw(const std::string& table, const std::string& id, const std::string& payload,
                 const std::string& created_at = "2000-01-01T00:00:00+00:00") {
    // The one time given fills both created_at and updated_at, and the payload is not parsed, so
    // broken JSON or a list can be stored. Choosing created_at lets a test set the order of rows
    // apart from the order of insertion.
    Connection connection = db();
    run_sql(connection,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)",
            {table, id, payload, created_at});
  }

  std::string stored_payload(const std::string& table, const std::string& id) const {
    Connection connection = db();
    Statement statement = connection.prepare("SELECT payload FROM records WHERE table_name = ?1 AND id = ?2");
    statement.bind(1, table).bind(2, id);
    return statement.step() ? std::string(statement.text(0)) : std::string("<none>");
  }

  // The share-out "s" and the members its lines name, so the lines are sound rows.
  void add_share_out_and_members(const std::vector<std::string>& member_ids) {
    mutate(request("share_out_cycles", "insert", {{"id", "s"}}));
    Json members = Json::array();
    for (const std::string& id : member_ids) members.push_back({{"id", id}, {"full_name", "Mwanachama " + id}});
    mutate(request("members", "insert", members));
  }

  // Counts in SQL without reading payloads, so it also works for tables with damaged rows. The
  // table name is pasted into the statement, so pass only plain literal names.
  long long count(const std::string& table) const {
    Connection connection = db();
    return count_rows(connection, "SELECT count(*) FROM records WHERE table_name = '" + table + "'");
  }

  // Answers a single filter object, not a list; callers wrap it in Json::array, which lets them
  // combine several conditions.
  static Json eq(const std::string& column, const Json& value) {
    return {{"column", column}, {"operator", "eq"}, {"value", value}};
  }

  std::string workspace_id_;
};

TEST_F(RecordService, OnlyDomainTablesAreServed) {
  // The refused names include "MEMBERS", since the match is case-sensitive, and "records", the SQL
  // table that holds the rows, which must not be reachable by name.
  for (const char* table : {"contribution_types", "request_types", "workflow_steps", "request_attachments",
                            "role_permissions", "app_notifications", "MEMBERS", "records", "local_users", ""}) {
    EXPECT_EQ(mutate_error(request(table, "query")), "Aina hii ya rekodi hairuhusiwi.") << table;
  }
  for (const char* table : {"organizations",
                            "cycles",
                            "cash_accounts",
                            "fine_types",
                            "transaction_categories",
                            "jamii_payout_reasons",
                            "loan_policy_bands",
                            "cashbook_templates",
                            "members",
                            "meetings",
                            "meeting_attendance",
                            "share_transactions",
                            "loan_applications",
                            "loan_decisions",
                            "loans",
                            "repayments",
                            "fines",
                            "income_transactions",
                            "expenses",
                            "reconciliations",
                            "jamii_contributions",
                            "jamii_payouts",
                            "jamii_repayments",
                            "share_out_cycles",
                            "share_out_lines",
                            "share_out_payouts",
                            "cash_transfers",
                            "audit_logs"}) {
    EXPECT_TRUE(call("desktop_mutate", {{"request", request(table, "query")}}).ok) << table;
  }
}

TEST_F(RecordService, SessionIsCheckedBeforeTheTable) {
  ok("desktop_logout");
  // The table is unknown as well, so the text that comes back shows which check runs first.
  EXPECT_EQ(mutate_error(request("hakuna", "query")), "Kikao chako kimeisha. Ingia tena.");
}

TEST_F(RecordService, UnknownActionsWriteNothing) {
  // Action names are matched exactly, capitals included. The payload is a valid row, so only the
  // action can be the cause of the refusal.
  for (const char* action : {"delete", "", "Insert", "QUERY"}) {
    EXPECT_EQ(mutate_error(request("members", action, {{"full_name", "Asha"}})), "Kitendo hiki hakiruhusiwi.");
  }
  EXPECT_EQ(count("members"), 0);
}

TEST_F(RecordService, InsertFillsIdAndCreatedAtAndStoresCanonicalText) {
  // Three cases of filling in: no id, an id that is not a string, and a string id with an explicit
  // null created_at. The first two get a generated id, so 42 is replaced; the third keeps both
  // values, since a key that is present counts as given even when null.
  const Json rows = Json::array({{{"full_name", "Asha"}, {"z", {{"b", 1}, {"a", 2.5}}}},
                                 {{"id", 42}, {"full_name", "Baraka"}},
                                 {{"id", "abc"}, {"created_at", nullptr}}});
  EXPECT_TRUE(mutate(request("members", "insert", rows)).is_null());
  const Json stored = records("members");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_TRUE(std::regex_match(stored[0].at("id").get<std::string>(), kUuid));
  EXPECT_TRUE(std::regex_match(stored[1].at("id").get<std::string>(), kUuid));
  EXPECT_EQ(stored[2].at("id"), "abc");
  EXPECT_TRUE(stored[2].at("created_at").is_null());
  // The fraction of a second may be absent or have 3, 6 or 9 digits, and the offset is written as
  // +00:00, not Z.
  EXPECT_TRUE(std::regex_match(stored[0].at("created_at").get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")));

  const std::string id = stored[0].at("id");
  // The stored text has sorted keys at each level and no spaces: z was sent with b before a and is
  // stored as a, b.
  EXPECT_EQ(stored_payload("members", id), "{\"created_at\":\"" + stored[0].at("created_at").get<std::string>() +
                                               "\",\"full_name\":\"Asha\",\"id\":\"" + id +
                                               "\",\"z\":{\"a\":2.5,\"b\":1}}");
  Connection connection = db();
  // The columns are filled apart from the payload: all three rows count, even the one whose
  // payload holds a null created_at.
  EXPECT_EQ(count_rows(connection,
                       "SELECT count(*) FROM records WHERE table_name = 'members' AND "
                       "created_at = updated_at AND created_at LIKE '____-__-__T%+00:00'"),
            3);
}

TEST_F(RecordService, InsertWithSelectAndSingleAnswersTheFirstWrittenRow) {
  // With single set, two rows are written but only the first is answered. Without it, as below, a
  // single row still comes back inside a list.
  const Json first =
      mutate(request("members", "insert", Json::array({{{"full_name", "Asha"}}, {{"full_name", "Baraka"}}}),
                     Json::array(), true, true));
  EXPECT_EQ(first.at("full_name"), "Asha");
  EXPECT_TRUE(first.at("id").is_string());
  EXPECT_TRUE(first.at("created_at").is_string());
  const Json all = mutate(request("members", "insert", {{"full_name", "Chausiku"}}, Json::array(), true, false));
  ASSERT_TRUE(all.is_array());
  EXPECT_EQ(all.at(0).at("full_name"), "Chausiku");
}

TEST_F(RecordService, FailingInsertInTheMiddleKeepsNothingOfTheRequest) {
  mutate(request("members", "insert", {{"id", "abc"}}));
  // "new" is written before "abc" collides and must be undone; "later" is never kept.
  const std::string error_text =
      mutate_error(request("members", "insert", Json::array({{{"id", "new"}}, {{"id", "abc"}}, {{"id", "later"}}})));
  EXPECT_EQ(error_text, "Rekodi haijahifadhiwa: UNIQUE constraint failed: records.table_name, records.id");
  // Here the good row "x" comes before an element that is not an object, and it must not stay
  // either.
  EXPECT_EQ(mutate_error(request("members", "insert", Json::array({{{"id", "x"}}, "Asha"}))), "Rekodi si halali.");
  EXPECT_EQ(mutate_error(request("members", "insert", nullptr)), "Rekodi si halali.");
  // Only the "abc" stored at the start remains. The unique key covers table and id together, so
  // fines can use the same id.
  EXPECT_EQ(count("members"), 1);
  // The same id in another table is a different row.
  mutate(request("fines", "insert", {{"id", "abc"}, {"amount", 1000}}));
  EXPECT_EQ(count("fines"), 1);
}

TEST_F(RecordService, QueryFiltersAndKeepsCreationOrder) {
  // Rows are stored out of time order, so a reply in insertion order would fail. The two "n"
  // values, 5 and 5.0, differ only in form, and the list payload is not an object and must be
  // skipped.
  store_raw("members", "late", R"({"id":"late","group":"a","n":5})", "2030-01-01T00:00:00+00:00");
  store_raw("members", "early", R"({"id":"early","group":"a","n":5.0})", "2001-01-01T00:00:00+00:00");
  store_raw("members", "other", R"({"id":"other","group":"b"})", "2010-01-01T00:00:00+00:00");
  store_raw("members", "list", R"([1,2])", "2011-01-01T00:00:00+00:00");

  const auto ids = [](const Json& rows) {
    std::vector<std::string> out;
    for (const Json& row : rows) out.push_back(row.at("id"));
    return out;
  };
  using Ids = std::vector<std::string>;
  EXPECT_EQ(ids(mutate(request("members", "query"))), (Ids{"early", "other", "late"}));
  EXPECT_EQ(ids(mutate(request("members", "query", nullptr, Json::array({eq("group", "a")})))), (Ids{"early", "late"}));
  // The filters are joined by "and", and the integer 5 does not match the stored 5.0, so only
  // "late" is left.
  EXPECT_EQ(ids(mutate(request("members", "query", nullptr, Json::array({eq("group", "a"), eq("n", 5)})))),
            (Ids{"late"}));
  // A null filter matches a row that lacks the key: "other" has no "n".
  EXPECT_EQ(ids(mutate(request("members", "query", nullptr, Json::array({eq("n", nullptr)})))), (Ids{"other"}));
  // The reply follows creation time, not the order of the values in the "in" list.
  EXPECT_EQ(ids(mutate(request("members", "query", nullptr,
                               Json::array({{{"column", "id"}, {"operator", "in"}, {"value", {"late", "other"}}}})))),
            (Ids{"other", "late"}));
  EXPECT_EQ(mutate(request("members", "query", nullptr, Json::array({eq("group", "a")}), false, true)).at("id"),
            "early");
  // With no match, a single query gives null and a plain one gives an empty list.
  EXPECT_TRUE(mutate(request("loans", "query", nullptr, Json::array(), false, true)).is_null());
  EXPECT_EQ(mutate(request("loans", "query")), Json::array());
}

TEST_F(RecordService, UpdateMergesThePatchIntoMatchingRows) {
  mutate(request("members", "insert",
                 Json::array({{{"id", "a"}, {"status", "active"}, {"phone", "1"}},
                              {{"id", "b"}, {"status", "active"}, {"phone", "2"}}})));
  const std::string created_before = records("members").at(0).at("created_at");
  // The patch is merged key by key: status and created_at stay, notes is added, and phone is set
  // to null, not removed.
  const Json changed = mutate(
      request("members", "update", {{"phone", nullptr}, {"notes", "mpya"}}, Json::array({eq("id", "a")}), true, true));
  EXPECT_EQ(
      changed,
      Json({{"id", "a"}, {"status", "active"}, {"phone", nullptr}, {"notes", "mpya"}, {"created_at", created_before}}));
  EXPECT_EQ(records("members").at(1).at("phone"), "2");

  // Matching no row is not an error; the reply is null without select and an empty list with it.
  EXPECT_TRUE(mutate(request("members", "update", {{"x", 1}}, Json::array({eq("id", "none")}))).is_null());
  EXPECT_EQ(mutate(request("members", "update", {{"x", 1}}, Json::array({eq("id", "none")}), true)), Json::array());
  // An empty filter list matches each row of the table, so this update reaches both members.
  EXPECT_EQ(mutate(request("members", "update", {{"status", "suspended"}}, Json::array(), true)).size(), 2u);
  for (const Json& row : records("members")) EXPECT_EQ(row.at("status"), "suspended");

  Connection connection = db();
  // Updating moves updated_at forward but leaves created_at, the column the order of rows rests
  // on.
  EXPECT_EQ(count_rows(connection,
                       "SELECT count(*) FROM records WHERE table_name = 'members' AND "
                       "updated_at > created_at"),
            2);
}

TEST_F(RecordService, UpdatedRowsKeepTheirPlace) {
  mutate(request("members", "insert", Json::array({{{"id", "a"}}, {{"id", "b"}}, {{"id", "c"}}})));
  // Changes the first row, the one that would move to the end if an update rewrote it as a new
  // row.
  mutate(request("members", "update", {{"v", 1}}, Json::array({eq("id", "a")})));
  const Json rows = records("members");
  EXPECT_EQ(rows.at(0).at("id"), "a");
  EXPECT_EQ(rows.at(2).at("id"), "c");
}

TEST_F(RecordService, UpdateRefusals) {
  mutate(request("members", "insert", {{"id", "a"}}));
  // A patch must be an object; a list is refused even when it holds one.
  EXPECT_EQ(mutate_error(request("members", "update", Json::array({{{"x", 1}}}))), "Mabadiliko si halali.");
  store_raw("members", "list", "[1]");
  // The filter names only "a", yet the list row in the same table makes the update fail, whereas
  // the query below skips that row. The last check shows that "a" did not get the patch.
  EXPECT_EQ(mutate_error(request("members", "update", {{"x", 1}}, Json::array({eq("id", "a")}))), "Rekodi si halali.");
  EXPECT_EQ(mutate(request("members", "query")).size(), 1u);  // the array row is skipped by queries
  EXPECT_FALSE(records("members").at(0).contains("x"));
}

TEST_F(RecordService, UpsertSeesEarlierRowsOfTheSameRequest) {
  add_share_out_and_members({"m"});
  // Both rows name the same cycle and member. The first is inserted, and the second must find it
  // within the same request and replace it; matching only against rows stored beforehand would
  // leave two lines.
  Json upsert = request("share_out_lines", "upsert",
                        Json::array({{{"share_out_cycle_id", "s"}, {"member_id", "m"}, {"final_payout", 1}},
                                     {{"share_out_cycle_id", "s"}, {"member_id", "m"}, {"final_payout", 2}}}),
                        Json::array(), true);
  upsert["onConflict"] = "share_out_cycle_id,member_id";
  const Json written = mutate(upsert);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].at("id"), written[1].at("id"));
  // The replacement is stored as sent, apart from the id it takes over. A created_at is filled in
  // only for new rows, so the one given to the first row is gone from the payload.
  EXPECT_FALSE(written[1].contains("created_at"));
  const Json stored = records("share_out_lines");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], written[1]);
}

TEST_F(RecordService, UpsertReplacesTheMatchedPayload) {
  add_share_out_and_members({"m", "n"});
  mutate(request("share_out_lines", "insert",
                 {{"id", "line"}, {"share_out_cycle_id", "s"}, {"member_id", "m"}, {"old", true}}));
  // The first row matches "line" on cycle and member, so it takes that id in place of "ignored",
  // and "old" disappears because the payload is replaced, not merged. The second matches nothing
  // and is inserted, so it does get a created_at.
  Json upsert = request("share_out_lines", "upsert",
                        Json::array({{{"id", "ignored"}, {"share_out_cycle_id", "s"}, {"member_id", "m"}},
                                     {{"share_out_cycle_id", "s"}, {"member_id", "n"}}}),
                        Json::array(), true);
  upsert["onConflict"] = "share_out_cycle_id,member_id";
  const Json written = mutate(upsert);
  EXPECT_EQ(written[0], Json({{"id", "line"}, {"share_out_cycle_id", "s"}, {"member_id", "m"}}));
  EXPECT_TRUE(written[1].contains("created_at"));
  EXPECT_EQ(records("share_out_lines").size(), 2u);
  EXPECT_EQ(stored_payload("share_out_lines", "line"), R"({"id":"line","member_id":"m","share_out_cycle_id":"s"})");
}

TEST_F(RecordService, UpsertConflictColumnsAreSplitVerbatim) {
  mutate(request("share_out_lines", "insert", {{"id", "line"}, {"a", 1}, {"b", 2}}));
  // "a, b" names "a" and " b"; no row has " b", so only "a" tells rows apart.
  Json spaced = request("share_out_lines", "upsert", {{"a", 1}, {"b", 3}});
  spaced["onConflict"] = "a, b";
  // Both rows have "a" equal to 1 and both lack " b", which counts as a match, so the stored "b"
  // goes from 2 to 3 instead of a second row appearing.
  mutate(spaced);
  EXPECT_EQ(count("share_out_lines"), 1);
  EXPECT_EQ(stored_payload("share_out_lines", "line"), R"({"a":1,"b":3,"id":"line"})");

  // Without the space "b" is compared too: 4 is not 3, so a second row is inserted.
  Json exact = request("share_out_lines", "upsert", {{"a", 1}, {"b", 4}});
  exact["onConflict"] = "a,b";
  mutate(exact);
  EXPECT_EQ(count("share_out_lines"), 2);

  // This matches the row just inserted, with "a" 1 and "b" 4, and replaces it, so the count stays
  // at 2.
  Json empty_part = request("share_out_lines", "upsert", {{"a", 1}, {"b", 4}, {"c", 5}});
  empty_part["onConflict"] = "a,,b";  // the empty key is absent everywhere
  mutate(empty_part);
  EXPECT_EQ(count("share_out_lines"), 2);
}

TEST_F(RecordService, UpsertMatchesAbsenceOnlyWithAbsenceAndNumbersByForm) {
  mutate(request("members", "insert", {{"id", "nokey"}, {"name", "x"}}));
  Json upsert = request("members", "upsert", {{"name", "y"}});
  upsert["onConflict"] = "member_no";
  mutate(upsert);  // both lack member_no: the stored row is replaced
  EXPECT_EQ(count("members"), 1);
  EXPECT_EQ(records("members").at(0).at("name"), "y");

  // Unlike a query filter, where null also finds rows without the key, conflict matching keeps
  // null and absence apart, so a second row is inserted.
  upsert["payload"] = {{"member_no", nullptr}};  // present null does not match an absent key
  mutate(upsert);
  EXPECT_EQ(count("members"), 2);

  mutate(request("loans", "insert", {{"id", "five"}, {"n", 5}}));
  // 5.0 does not match the stored 5, so it becomes a row of its own. The integer 5 sent next
  // matches "five" alone and replaces it, leaving the count at 2.
  Json by_number = request("loans", "upsert", {{"n", 5.0}});
  by_number["onConflict"] = "n";
  mutate(by_number);
  EXPECT_EQ(count("loans"), 2);
  by_number["payload"] = {{"n", 5}, {"seen", true}};
  mutate(by_number);
  EXPECT_EQ(count("loans"), 2);
  EXPECT_EQ(stored_payload("loans", "five"), R"({"id":"five","n":5,"seen":true})");
}

TEST_F(RecordService, FailingUpsertKeepsNothingOfTheRequest) {
  add_share_out_and_members({"m0", "m1", "m2", "m3", "m4"});
  mutate(request("share_out_lines", "insert",
                 Json::array({{{"id", "taken"}, {"member_id", "m0"}}, {{"id", "kept"}, {"member_id", "m1"}}})));
  // The first row replaces "kept" and the second is new. The third finds no line for m3, so it is
  // inserted with the id "taken" and collides. Both earlier writes must then be undone.
  Json upsert = request(
      "share_out_lines", "upsert",
      Json::array(
          {{{"member_id", "m1"}, {"final_payout", 9}}, {{"member_id", "m2"}}, {{"id", "taken"}, {"member_id", "m3"}}}));
  upsert["onConflict"] = "member_id";
  // The raw text is compared, so even a replacement that differed only in form would show.
  const std::string kept_before = stored_payload("share_out_lines", "kept");
  EXPECT_EQ(mutate_error(upsert), "Rekodi haijahifadhiwa: UNIQUE constraint failed: records.table_name, records.id");
  EXPECT_EQ(count("share_out_lines"), 2);
  EXPECT_EQ(stored_payload("share_out_lines", "kept"), kept_before);

  // Here the failure comes from the shape of an element, after a good row for m4 that must not
  // stay.
  upsert["payload"] = Json::array({{{"member_id", "m4"}}, 7});
  EXPECT_EQ(mutate_error(upsert), "Rekodi si halali.");
  EXPECT_EQ(count("share_out_lines"), 2);
}

TEST_F(RecordService, DamagedStoredPayloadsFailReadsAndWritesWithTheParserMessage) {
  mutate(request("members", "insert", {{"id", "good"}}));
  // The text breaks off after its 12th character, the comma, where a key should follow; hence
  // column 13 in the message.
  store_raw("members", "bad", "{\"id\":\"bad\",");
  const std::string expected =
      "parse error at line 1, column 13: syntax error while parsing object key - "
      "unexpected end of input; expected string literal";
  EXPECT_EQ(mutate_error(request("members", "query")), expected);
  // Updates and upserts read the table's stored rows to find matches, so one damaged row stops
  // them even when the request does not name it. The snapshot fails as well, since it reads this
  // table too.
  EXPECT_EQ(mutate_error(request("members", "update", {{"x", 1}})), expected);
  EXPECT_EQ(mutate_error(request("members", "upsert", {{"id", "new"}})), expected);
  EXPECT_EQ(error("desktop_snapshot"), expected);
  EXPECT_EQ(count("members"), 2);
  // The damaged text stays as it was; a failed write neither repairs nor removes it.
  EXPECT_EQ(stored_payload("members", "bad"), "{\"id\":\"bad\",");
  EXPECT_TRUE(mutate(request("fines", "query")).is_array());  // other tables still work
}

}  // namespace
}  // namespace ferno::testing
