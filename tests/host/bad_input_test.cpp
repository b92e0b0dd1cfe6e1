// Hostile or damaged input never crashes the host, always gets a text, and leaves the
// stored data as it was.

#include <fstream>

#include "test_support.h"

namespace ferno::testing {
namespace {

// Feeds malformed arguments, damaged stored rows and a file that is no database to the host, and
// checks that each gives either a readable error or a well-defined value. Arguments go in as raw
// text through insert_text, because a Json value could not hold the broken forms, while damaged
// rows are written straight into the database with store_raw. After a refusal the tests read the
// data again to show that nothing was stored or altered.
class BadInput : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId");
  }

  // Skips the host's own checks. The id is fixed, so a caller storing several payloads has to
  // delete the row in between.
  void store_raw(const std::string& payload) {
    Connection connection = open_workspace_db(workspace_id_);
    run_sql(connection,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
            "VALUES ('members', 'raw', ?1, 'x', 'x')",
            {payload});
  }

  // A mutate call written as text, so that it can carry what a JSON value cannot.
  CommandOutcome insert_text(const std::string& payload_text) {
    // The payload is spliced in without escaping, so it has to be JSON text itself, or be broken
    // on purpose.
    return call_text("desktop_mutate", R"({"request":{"table":"members","action":"insert","payload":)" + payload_text +
                                           R"(,"filters":[],"select":true,"single":true}})");
  }

  std::string workspace_id_;
};

void expect_readable_failure(const CommandOutcome& outcome) {
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.empty());
  // Writing a string as JSON throws when it is not valid UTF-8, which makes dump() a check of the
  // error text.
  EXPECT_NO_THROW((void)Json(outcome.error).dump()) << "error text is not valid UTF-8";
}

// A double ends near 1.8e308, so 1e400 cannot be held; it is refused and not stored as infinity.
TEST_F(BadInput, NumbersTooLargeForADoubleAreRefused) {
  const CommandOutcome outcome = insert_text(R"({"amount":1e400})");
  expect_readable_failure(outcome);
  EXPECT_EQ(outcome.error, "invalid args for command `desktop_mutate`: number overflow parsing '1e400'");
  EXPECT_EQ(records("members"), Json::array());
}

// The first number is 2^64 - 1, the largest unsigned 64-bit value, and stays an integer. The
// second has 30 digits, fits no 64-bit type and becomes floating point. The third is the smallest
// signed value and must come back exactly.
TEST_F(BadInput, LargeIntegersKeepTheirForm) {
  const CommandOutcome outcome =
      insert_text(R"({"big":18446744073709551615,"bigger":123456789012345678901234567890,"low":-9223372036854775808})");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const Json stored = records("members").at(0);
  EXPECT_TRUE(stored.at("big").is_number_unsigned());
  EXPECT_TRUE(stored.at("bigger").is_number_float());
  EXPECT_EQ(stored.at("low").get<std::int64_t>(), INT64_MIN);
}

TEST_F(BadInput, DeepNestingIsRefusedAtTheLimit) {
  // Depth 2, for example, gives "[[]]", which is balanced, so only the depth can be the reason for
  // a refusal.
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The argument object and the request are two levels; the payload object a third.
  ASSERT_TRUE(insert_text(R"({"deep":)" + nested(kMaxJsonDepth - 3) + "}").ok);
  EXPECT_EQ(ok("desktop_snapshot").at("records").at("members").size(), 1u);
  // With the three enclosing objects, 125 arrays make 128 levels and were accepted above; 126 make
  // 129 and are refused. The depth of 200,000 shows that the limit takes effect before deep
  // recursion could exhaust the stack.
  for (const std::size_t depth : {kMaxJsonDepth - 2, std::size_t{200'000}}) {
    const CommandOutcome outcome = insert_text(R"({"deep":)" + nested(depth) + "}");
    expect_readable_failure(outcome);
    EXPECT_EQ(outcome.error,
              "invalid args `request` for command `desktop_mutate`: recursion limit exceeded: more "
              "than 128 nested levels");
  }
  EXPECT_EQ(records("members").size(), 1u);
}

TEST_F(BadInput, IllFormedUtf8InArgumentsIsRefused) {
  // A byte that never occurs in UTF-8, an overlong form of the slash, an encoded surrogate, and a
  // lone surrogate written as an escape.
  for (const std::string text : {std::string("\"a\xFF\""), std::string("\"\xC0\xAF\""), std::string("\"\xED\xA0\x80\""),
                                 std::string("\"\\ud800\"")}) {
    const CommandOutcome outcome = insert_text(R"({"full_name":)" + text + "}");
    expect_readable_failure(outcome);
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the text and leaves the column open.
    EXPECT_EQ(outcome.error.rfind("invalid args for command `desktop_mutate`: parse error at line 1", 0), 0u)
        << outcome.error;
  }
  EXPECT_EQ(records("members"), Json::array());
}

TEST_F(BadInput, ControlCharactersAndNulSurviveARoundTrip) {
  const CommandOutcome outcome = insert_text(R"({"full_name":"a\u0000b\u001fc"})");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // The length is given because the text contains a NUL. The literal is split so that the "c" is
  // not read as a further hex digit of \x1f.
  EXPECT_EQ(records("members").at(0).at("full_name"), std::string("a\0b\x1f"
                                                                  "c",
                                                                  5));
}

TEST_F(BadInput, DamagedStoredPayloadsGiveTextsAndStayUntouched) {
  const std::string damaged[] = {std::string("{\"full_name\":\"\xFF\"}"), std::string(300'000, '['), "", "{\"a\":1}{",
                                 std::string("\x00", 1)};
  // Reading, querying and updating must each fail on the damaged row, and none of them may rewrite
  // or drop it.
  for (const std::string& payload : damaged) {
    store_raw(payload);
    expect_readable_failure(call("desktop_snapshot"));
    expect_readable_failure(call("desktop_mutate", {{"request", request("members", "query")}}));
    expect_readable_failure(call("desktop_mutate", {{"request", request("members", "update", {{"x", 1}})}}));
    Connection connection = open_workspace_db(workspace_id_);
    Statement statement = connection.prepare("SELECT payload FROM records WHERE id = 'raw'");
    ASSERT_TRUE(statement.step());
    EXPECT_EQ(statement.text(0), payload);
    // Clears the way for the next payload under the same id.
    run_sql(connection, "DELETE FROM records WHERE id = 'raw'");
  }
}

TEST_F(BadInput, IllFormedUtf8InStoredTextsIsRepairedInReplies) {
  {
    Connection registry = open_registry_db();
    // Stored text is treated differently from arguments: the bad byte is replaced in the reply by
    // U+FFFD, the bytes EF BF BD, so one damaged name does not make the whole list unreadable.
    run_sql(registry, "UPDATE workspaces SET name = ?1", {"Upendo \xFF"});
  }
  const Json bootstrap = ok("desktop_bootstrap");
  EXPECT_EQ(bootstrap.at("workspaces").at(0).at("name"), "Upendo \xEF\xBF\xBD");
  EXPECT_NO_THROW((void)ok("desktop_snapshot").dump());
}

TEST_F(BadInput, WorkspaceFileThatIsNotADatabase) {
  const auto file = workspace_file(workspace_id_);
  // The log and its index belong to the old contents and must not be read together with the new
  // bytes. Removing a file that does not exist is no error here.
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << std::string(8192, 'z');
  }
  EXPECT_EQ(error("desktop_snapshot"), "file is not a database");
  EXPECT_EQ(error("desktop_login", {{"workspaceId", workspace_id_}}), "file is not a database");
  EXPECT_EQ(error("desktop_post_meeting_batch", {{"payload", Json::object()}}), "file is not a database");
  // An unchanged size shows that the host neither extended the unusable file nor replaced it with
  // a fresh database.
  EXPECT_EQ(std::filesystem::file_size(file), 8192u);
}

}  // namespace
}  // namespace ferno::testing
