/*
 * Gives each test its own temporary user directory and drives the host by dispatching commands
 * into it. The helpers build on one another: arguments become JSON text in `call`, `ok` and
 * `error` check the outcome, and the mutation and record helpers go through those two. The
 * database helpers skip the commands and open the files directly, so a test can prepare or inspect
 * what the host stores.
 */
#include "test_support.h"

#include "host/host_ids.h"
#include "host/platform/utf8_path.h"

namespace ferno::testing {

void HostTest::SetUp() {
  // A user folder whose name is not plain ASCII, as many users' folders are.
  user_dir_ = std::filesystem::temp_directory_path() / path_from_utf8("ferno-host-test-Müller Ñ-" + new_host_id());
  // `create_directory` returns false for a directory that already exists, so a test never starts
  // in a used one.
  ASSERT_TRUE(std::filesystem::create_directory(user_dir_));
  // The lambda holds its own copy of the path and does not refer back to the fixture.
  app_.user_data_dir = [dir = user_dir_] { return PlatformPath{true, utf8_of(dir), ""}; };
}

void HostTest::TearDown() {
  std::error_code ignored;
  // A test may have taken rights away from the directory, which would stop the removal. Both calls
  // report through `ignored`, so a failed clean-up neither throws nor fails the test.
  std::filesystem::permissions(user_dir_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(user_dir_, ignored);
}

// Takes the arguments as raw text, so a test can also send something that is not a valid argument
// object.
CommandOutcome HostTest::call_text(std::string_view command, std::string_view arguments_json) {
  return dispatch(app_, state_, command, arguments_json);
}

CommandOutcome HostTest::call(std::string_view command, const Json& arguments) {
  return call_text(command, json_text(arguments));
}

Json HostTest::ok(std::string_view command, const Json& arguments) {
  CommandOutcome outcome = call(command, arguments);
  // EXPECT lets the function go on and return a value; after a failure the caller receives
  // whatever reply there was.
  EXPECT_TRUE(outcome.ok) << command << " failed: " << outcome.error;
  return outcome.reply;
}

std::string HostTest::error(std::string_view command, const Json& arguments) {
  const CommandOutcome outcome = call(command, arguments);
  EXPECT_FALSE(outcome.ok) << command << " succeeded with " << outcome.reply.dump();
  // A failed command must not carry a partial reply beside its error.
  EXPECT_TRUE(outcome.reply.is_null());
  return outcome.error;
}

Json HostTest::create_group(const std::string& name) {
  return ok("desktop_create_workspace",
            {{"organizationName", name}, {"email", "mwenyekiti@example.com"}, {"phone", "0700000000"}});
}

// All six keys are sent even when the caller leaves the defaults, with a null payload and an empty
// filter list.
Json HostTest::request(const std::string& table, const std::string& action, const Json& payload, const Json& filters,
                       bool select, bool single) {
  return {{"table", table},     {"action", action}, {"payload", payload},
          {"filters", filters}, {"select", select}, {"single", single}};
}

Json HostTest::eq(const std::string& column, const Json& value) {
  return Json::array({{{"column", column}, {"operator", "eq"}, {"value", value}}});
}

Json HostTest::mutate(const Json& request) {
  const Json reply = ok("desktop_mutate", {{"request", request}});
  // `data` must be the only key, so an extra field in the reply fails the test.
  EXPECT_TRUE(reply.is_object() && reply.size() == 1 && reply.contains("data")) << reply.dump();
  return reply.value("data", Json());
}

std::string HostTest::mutate_error(const Json& request) { return error("desktop_mutate", {{"request", request}}); }

Json HostTest::mutate_batch(const Json& requests) {
  const Json reply = ok("desktop_mutate_batch", {{"requests", requests}});
  EXPECT_TRUE(reply.is_object() && reply.size() == 1 && reply.contains("data") && reply.at("data").is_array())
      << reply.dump();
  return reply.value("data", Json());
}

std::string HostTest::mutate_batch_error(const Json& requests) {
  return error("desktop_mutate_batch", {{"requests", requests}});
}

// Takes a new snapshot on each call, so it sees earlier writes but needs a signed-in session.
Json HostTest::records(const std::string& table) {
  const Json snapshot = ok("desktop_snapshot");
  return snapshot.at("records").value(table, Json::array());
}

Json HostTest::row_by_id(const std::string& table, const Json& id) {
  for (const Json& row : records(table)) {
    // `at` throws when a row has no `id`, so this suits only tables whose payloads are objects
    // with one.
    if (row.at("id") == id) return row;
  }
  return nullptr;
}

Json HostTest::meeting_rows(const std::string& table, const Json& meeting_id) {
  Json rows = Json::array();
  for (const Json& row : records(table)) {
    // A row without the key counts as null, so passing a null `meeting_id` would select exactly
    // the rows that name no meeting.
    if (row.value("meeting_id", Json()) == meeting_id) rows.push_back(row);
  }
  return rows;
}

Connection HostTest::open_workspace_db(const std::string& workspace_id) const {
  return Connection::open(workspace_file(workspace_id));
}

Connection HostTest::open_registry_db() const { return Connection::open(data_dir() / "ferno-global.sqlite3"); }

void run_sql(Connection& connection, std::string_view sql, std::initializer_list<std::string_view> texts) {
  Statement statement = connection.prepare(sql);
  // SQLite numbers its parameters from 1, while result columns start at 0.
  int index = 1;
  for (const std::string_view text : texts) statement.bind(index++, text);
  statement.run();
}

long long count_rows(Connection& connection, std::string_view sql) {
  Statement statement = connection.prepare(sql);
  EXPECT_TRUE(statement.step());
  return std::stoll(std::string(statement.text(0)));
}

}  // namespace ferno::testing
