// Two test-server processes on one data directory, as a second user account or a copied
// program could run them: writes at the same time are all kept, the files stay sound, and a
// lock held too long gives a Swahili text instead of the library's.

#include <thread>
#include <vector>

#include "concurrent_writer.h"
#include "crash_plan.h"
#include "host/sqlite.h"
#include "test_server_process.h"
#include "test_support.h"
#include "write_checks.h"

namespace ferno::testing {
namespace {

// Two writers with 4 groups each must leave 8 groups in the registry.
constexpr int kGroupsPerWriter = 4;

class TwoWriters : public HostTest {};

TEST_F(TwoWriters, WritesAtTheSameTimeAreAllKept) {
  TestServerProcess first(user_dir());
  TestServerProcess second(user_dir());
  const CommandOutcome created =
      first.call("desktop_create_workspace",
                 {{"organizationName", "Kikundi cha Pamoja"}, {"email", "a@example.com"}, {"phone", "0700"}});
  ASSERT_TRUE(created.ok) << created.error;
  const std::string workspace_id = created.reply.at("workspaceId");
  // The second server is a separate process, so it has to log in to the group before it can write
  // there.
  ASSERT_TRUE(second.call("desktop_login", {{"workspaceId", workspace_id}}).ok);

  // Adapts a server to the CommandCaller that the shared check expects. The inner lambda keeps
  // only a reference, which stays valid because both servers live until the end of the test.
  const auto caller = [](TestServerProcess& server) -> CommandCaller {
    return [&server](std::string_view command, const Json& arguments) { return server.call(command, arguments); };
  };
  Connection workspace = open_workspace_db(workspace_id);
  expect_two_writers_kept_everything(caller(first), caller(second), workspace);
}

TEST_F(TwoWriters, GroupsCreatedAtTheSameTimeAreAllRegistered) {
  TestServerProcess first(user_dir());
  TestServerProcess second(user_dir());
  // Failures are collected instead of checked inside the thread. Each thread has its own vector,
  // so no lock is needed, and the vectors are read only after both joins.
  const auto create_groups = [](TestServerProcess& server, const std::string& writer,
                                std::vector<std::string>& errors) {
    for (int n = 0; n < kGroupsPerWriter; ++n) {
      const CommandOutcome created = server.call(
          "desktop_create_workspace",
          {{"organizationName", "Kikundi " + writer + std::to_string(n)}, {"email", "a@example.com"}, {"phone", ""}});
      if (!created.ok) errors.push_back(created.error);
    }
  };
  std::vector<std::string> first_errors;
  std::vector<std::string> second_errors;
  // std::thread copies its arguments; std::ref passes the server, which cannot be copied because
  // it owns a unique_ptr, and lets the errors reach the test's own vector.
  std::thread first_creator(create_groups, std::ref(first), "A", std::ref(first_errors));
  std::thread second_creator(create_groups, std::ref(second), "B", std::ref(second_errors));
  first_creator.join();
  second_creator.join();
  EXPECT_EQ(first_errors, std::vector<std::string>{});
  EXPECT_EQ(second_errors, std::vector<std::string>{});

  Connection registry = open_registry_db();
  EXPECT_EQ(integrity(registry), "ok\n");
  // Asks the second server, whose list must also hold the 4 groups created through the first.
  const CommandOutcome listed = second.call("desktop_bootstrap");
  ASSERT_TRUE(listed.ok) << listed.error;
  EXPECT_EQ(listed.reply.at("workspaces").size(), static_cast<std::size_t>(2 * kGroupsPerWriter));
}

TEST_F(TwoWriters, ALockHeldTooLongGivesASwahiliText) {
  TestServerProcess server(user_dir());
  const CommandOutcome created =
      server.call("desktop_create_workspace",
                  {{"organizationName", "Kikundi cha Subira"}, {"email", "a@example.com"}, {"phone", ""}});
  ASSERT_TRUE(created.ok) << created.error;
  Connection other_program = open_workspace_db(created.reply.at("workspaceId"));
  // BEGIN IMMEDIATE takes SQLite's write lock at once, before anything is written, and holds it
  // until the ROLLBACK below. The server's insert in between therefore cannot begin its own write.
  run_sql(other_program, "BEGIN IMMEDIATE");
  const CommandOutcome blocked = server.call("desktop_mutate", {{"request", crash_member_insert("blocked")}});
  EXPECT_FALSE(blocked.ok);
  EXPECT_EQ(blocked.error, kDatabaseBusyText) << "the lock is waited for at the start of the write";
  run_sql(other_program, "ROLLBACK");

  // The same server process must be able to write again as soon as the lock is gone.
  const CommandOutcome retried = server.call("desktop_mutate", {{"request", crash_member_insert("retried")}});
  EXPECT_TRUE(retried.ok) << retried.error;
  // Finding only "retried" also proves that the blocked insert left no rows behind.
  EXPECT_EQ(expect_whole_writes(other_program).inserts, std::set<std::string>{"retried"});
}

}  // namespace
}  // namespace ferno::testing
