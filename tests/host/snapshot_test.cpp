// `desktop_snapshot`: shape, order and failures.

#include <optional>

#include "host/snapshot.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Each test starts signed in to a freshly created group whose login reply is kept in `login_`.
// Tests then change data either through commands or directly in the workspace file, and compare
// what `desktop_snapshot` returns. The direct route lets a test choose the exact payload bytes and
// creation times.
class Snapshot : public HostTest {
 protected:
  // The base set-up must come first: it gives `app_` the user directory that `create_group` works
  // in.
  void SetUp() override {
    HostTest::SetUp();
    login_ = create_group("Kikundi cha Umoja");
  }
  // Writes a row past the command layer, so the payload may be any text, even malformed JSON. `?4`
  // is bound once and fills both `created_at` and `updated_at`, which is why four texts serve five
  // columns.
  void store_raw(const std::string& table, const std::string& id, const std::string& payload,
                 const std::string& created_at) {
    Connection connection = open_workspace_db(login_.at("workspaceId"));
    run_sql(connection,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)",
            {table, id, payload, created_at});
  }
  // The reply of the latest `create_group`. It names the file that `store_raw` opens, so a test
  // that creates another group must assign it again.
  Json login_;
};

// Renaming the organization record changes only that record: `workspaceName` and the user's
// `displayName` keep the name given at creation.
TEST_F(Snapshot, HasItsSixPartsWithTheRegisteredName) {
  mutate(request("organizations", "update", {{"name", "Jina Jipya"}}));
  const Json snapshot = ok("desktop_snapshot");
  EXPECT_EQ(snapshot.size(), 6u);
  EXPECT_EQ(snapshot.at("everyCycle"), true);
  EXPECT_EQ(snapshot.at("workspaceId"), login_.at("workspaceId"));
  EXPECT_EQ(snapshot.at("workspaceName"), "Kikundi cha Umoja");
  EXPECT_EQ(snapshot.at("records").at("organizations").at(0).at("name"), "Jina Jipya");
  const Json& user = snapshot.at("user");
  EXPECT_EQ(user.size(), 5u);
  EXPECT_EQ(user.at("id"), login_.at("userId"));
  EXPECT_EQ(user.at("displayName"), "Kikundi cha Umoja");
  EXPECT_EQ(user.at("role"), "chairperson");
  // `rfind` with position 0 can match only at the start, so this is a prefix test on the
  // serialized text.
  EXPECT_EQ(json_text(user).rfind("{\"displayName\":", 0), 0u);
}

// The version names the state the records are in: each write moves it on by one, and the
// changes since it are exactly the writes made after the snapshot.
TEST_F(Snapshot, CarriesTheVersionItsRecordsAreAt) {
  const Json first = ok("desktop_snapshot").at("version");
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(first.at("epoch").get<std::string>().size(), 36u);
  mutate(request("members", "insert", {{"id", "m1"}}));
  const Json second = ok("desktop_snapshot");
  EXPECT_EQ(second.at("version").at("epoch"), first.at("epoch"));
  EXPECT_EQ(second.at("version").at("seq").get<std::int64_t>(), first.at("seq").get<std::int64_t>() + 1);
  // Asking with the version from before the insert yields one change. Its payload must equal the
  // row in the second snapshot, not merely the `{"id": "m1"}` that was sent. Asking with the newer
  // version yields an empty list.
  const Json changes = ok("desktop_changes_since", {{"version", first}}).at("changes");
  const Json written = second.at("records").at("members").at(0);
  EXPECT_EQ(changes, Json::array({{{"table", "members"}, {"id", "m1"}, {"payload", written}}}));
  EXPECT_EQ(ok("desktop_changes_since", {{"version", second.at("version")}}).at("changes"), Json::array());
}

// The rows go in as 2001, 2000, 2002 and must come out as 2000, 2001, 2002. An array or a bare
// number is a valid payload here, and a table name the test made up is listed like the others.
TEST_F(Snapshot, ListsEveryStoredTableInCreationOrderWhateverThePayload) {
  store_raw("members", "second", R"({"id":"second"})", "2001-01-01T00:00:00+00:00");
  store_raw("members", "first", "[1,2]", "2000-01-01T00:00:00+00:00");
  store_raw("members", "third", "7", "2002-01-01T00:00:00+00:00");
  store_raw("legacy_table", "x", R"({"id":"x"})", "2002-01-01T00:00:00+00:00");
  const Json records = ok("desktop_snapshot").at("records");
  EXPECT_EQ(records.at("members"), Json::parse(R"([[1,2],{"id":"second"},7])"));
  EXPECT_EQ(records.at("legacy_table").size(), 1u);
}

// The ids go in as b, c, a with one shared timestamp. Sorting ties by id would give a, b, c, so
// this order shows that insertion breaks the tie.
TEST_F(Snapshot, RowsCreatedAtTheSameInstantKeepTheOrderTheyWereStoredIn) {
  for (const char* id : {"b", "c", "a"}) {
    store_raw("members", id, "\"" + std::string(id) + "\"", "2000-01-01T00:00:00+00:00");
  }
  EXPECT_EQ(ok("desktop_snapshot").at("records").at("members"), Json::parse(R"(["b","c","a"])"));
}

TEST_F(Snapshot, FailsBeforeOpeningAnythingWhenSignedOut) {
  ok("desktop_logout");
  // From here on, asking for the user directory fails with its own text. Getting the session error
  // instead shows that the session is checked first.
  app_.user_data_dir = [] { return PlatformPath{false, "", "hakuna"}; };
  EXPECT_EQ(error("desktop_snapshot"), "Kikao chako kimeisha. Ingia tena.");
}

TEST_F(Snapshot, MissingSessionUserIsReported) {
  Connection connection = open_workspace_db(login_.at("workspaceId"));
  // The session stays signed in while the user row it refers to disappears, so the lookup itself
  // has to report the failure.
  run_sql(connection, "DELETE FROM local_users");
  EXPECT_EQ(error("desktop_snapshot"), "Mtumiaji wa kikao hajapatikana.");
}

TEST_F(Snapshot, WorkspaceRemovedFromTheRegistryIsReported) {
  Connection registry = open_registry_db();
  // Only the registry row goes; the workspace file stays on disk. The snapshot must therefore
  // consult the registry and not just find the file.
  run_sql(registry, "DELETE FROM workspaces");
  EXPECT_EQ(error("desktop_snapshot"), "Kikundi hakijapatikana kwenye kompyuta hii.");
}

// The transports send the text reply; it must read back to exactly the document reply.
TEST_F(Snapshot, TextReplyReadsBackToTheDocumentReply) {
  mutate(request("members", "insert", {{"id", "m1"}, {"full_name", "Asha \"Mama\" \\ Juma"}}));
  store_raw("members", "raw", " [1, {\"a\": -0, \"b\": \"\\u00e9\"}] ", "2000-01-01T00:00:00+00:00");
  store_raw("legacy_table", "n", "7", "1999-01-01T00:00:00+00:00");
  Connection connection = open_workspace_db(login_.at("workspaceId"));
  // The byte FF cannot occur in UTF-8, and the quotes, line break and backslash need escaping.
  // This covers the user part of the reply, which does not come from a stored payload.
  run_sql(connection, "UPDATE local_users SET display_name = ?1", {"Bi. \"Neema\"\n\\ \xff"});

  const CommandTextOutcome outcome = dispatch_text(app_, state_, "desktop_snapshot", "{}");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.reply_json.rfind("{\"workspaceId\":", 0), 0u);
  const Json expected = ok("desktop_snapshot");
  EXPECT_EQ(expected.at("records").size(), 8u);  // the six seeded tables, members and legacy_table
  EXPECT_EQ(Json::parse(outcome.reply_json), expected);
}

// A stored text that the reader takes but that is not plain JSON must not be copied into the
// reply as it is: the reply would no longer be one JSON text.
TEST_F(Snapshot, TextReplyStaysOneJsonTextWhateverThePayloadBytes) {
  store_raw("members", "bom", "\xEF\xBB\xBF{\"id\":\"bom\"}", "2000-01-01T00:00:00+00:00");
  // The explicit length 13 keeps the NUL: the object takes 12 bytes and the terminator written in
  // the literal is the thirteenth. Without the length the string would end before it.
  store_raw("members", "nul", std::string("{\"id\":\"nul\"}\0", 13), "2000-01-02T00:00:00+00:00");
  store_raw("members", "big", "123456789012345678901234567890", "2000-01-03T00:00:00+00:00");

  const CommandTextOutcome outcome = dispatch_text(app_, state_, "desktop_snapshot", "{}");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.reply_json.find('\0'), std::string::npos);
  EXPECT_EQ(outcome.reply_json.find("\xEF\xBB\xBF"), std::string::npos);
  const Json expected = ok("desktop_snapshot");
  EXPECT_EQ(Json::parse(outcome.reply_json), expected);
  // Index 1 is the row dated January 2nd. It reads as the plain object, with the trailing NUL
  // gone.
  EXPECT_EQ(expected.at("records").at("members").at(1), Json::parse(R"({"id":"nul"})"));
}

// The text reply is written in one pass where the table totals lay it out, and by ordering
// the rows first where the file does not allow that; either way it reads back to exactly the
// document reply.
TEST_F(Snapshot, TextReplyTakesTheOnePassWhereTheFileAllowsIt) {
  // `statements` run directly on the file after the usual writes, and `one_pass` tells whether
  // `records_in_one_pass` should then return a text. For example, the row `early` is dated 1999
  // but stored after the members written now, so file order is no longer creation order and the
  // single pass must decline.
  const struct {
    const char* what;
    std::vector<std::string> statements;
    bool one_pass;
  } cases[] = {
      {"as the program writes it", {}, true},
      {"payload made longer and shorter",
       {"UPDATE records SET payload = json_set(payload, '$.note', 'ndefu sana') WHERE table_name = 'members'",
        "UPDATE records SET payload = '{}' WHERE table_name = 'cycles'"},
       true},
      {"rows deleted, a whole table gone",
       {"DELETE FROM records WHERE id = 'm2'", "DELETE FROM records WHERE table_name = 'fine_types'"},
       true},
      {"a row moved to another table", {"UPDATE records SET table_name = 'wanachama' WHERE id = 'm1'"}, true},
      {"rows stored out of creation order",
       {"INSERT INTO records VALUES ('members', 'early', '{}', '1999-01-01T00:00:00+00:00', 'x')"},
       false},
      {"a row replaced around the triggers",
       {"INSERT OR REPLACE INTO records VALUES ('members', 'm1', '{\"id\":\"m1\"}', '2100-01-01', 'x')"},
       false},
      {"a payload that is not plain JSON",
       {"INSERT INTO records VALUES ('members', 'bom', char(65279) || '{}', '2100-01-01', 'x')"},
       false},
      {"a table name that is not UTF-8",
       {"INSERT INTO records VALUES (CAST(x'61ff' AS TEXT), 'n', '{}', '2100-01-01', 'x')"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mutate(request("members", "insert", Json::array({{{"id", "m1"}, {"full_name", "Asha"}},
                                                     {{"id", "m2"}, {"full_name", "Baraka"}}})));
    mutate(request("members", "update", {{"phone", "0711"}},
                   Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "m2"}}})));
    Connection connection = open_workspace_db(login_.at("workspaceId"));
    for (const std::string& statement : c.statements) run_sql(connection, statement);

    const Json expected = ok("desktop_snapshot");
    // The last two arguments are put around the rows, so the result is a complete JSON text that
    // can be parsed on its own.
    const std::optional<std::string> one_pass = records_in_one_pass(connection, "{\"records\":{", "}}");
    EXPECT_EQ(one_pass.has_value(), c.one_pass);
    if (one_pass) EXPECT_EQ(Json::parse(*one_pass), (Json{{"records", expected.at("records")}}));
    // The command must succeed in both kinds of case; declining the single pass may only change
    // how the reply is built.
    const CommandTextOutcome text = dispatch_text(app_, state_, "desktop_snapshot", "{}");
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_EQ(Json::parse(text.reply_json), expected);

    // The statements have altered this group's file, so the next case gets a new group, and
    // `login_` must follow it for `open_workspace_db` to open the new file.
    ok("desktop_logout");
    login_ = create_group("Kikundi cha Umoja");
  }
}

// Every failure of the text reply is the document reply's failure, word for word.
TEST_F(Snapshot, TextReplyFailsLikeTheDocumentReply) {
  // One level more than the limit, with balanced brackets, so depth is the only thing wrong with
  // it.
  const std::string too_deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  // The first three cases fail on the stored payload, the last one on arguments that are an array
  // instead of an object.
  const struct {
    std::string payload;
    std::string arguments;
  } cases[] = {
      {R"({"id":)", "{}"},
      {too_deep, "{}"},
      {"{\"name\":\"\xff\"}", "{}"},
      {"{}", "[]"},
  };
  for (const auto& c : cases) {
    store_raw("members", "bad", c.payload, "2000-01-01T00:00:00+00:00");
    const CommandTextOutcome outcome = dispatch_text(app_, state_, "desktop_snapshot", c.arguments);
    EXPECT_FALSE(outcome.ok) << c.payload;
    EXPECT_EQ(outcome.error, call_text("desktop_snapshot", c.arguments).error) << c.payload;
    // Two empty errors would also compare equal above, so the text must be present too.
    EXPECT_FALSE(outcome.error.empty());
    Connection connection = open_workspace_db(login_.at("workspaceId"));
    // Removes the row so that the next case can use the same id and fails for its own reason
    // alone.
    run_sql(connection, "DELETE FROM records WHERE id = 'bad'");
  }
  ok("desktop_logout");
  EXPECT_EQ(dispatch_text(app_, state_, "desktop_snapshot", "{}").error, "Kikao chako kimeisha. Ingia tena.");
}

}  // namespace
}  // namespace ferno::testing
