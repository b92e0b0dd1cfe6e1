#pragma once
// A fresh data directory per test and short ways to call the host through `dispatch`.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno::testing {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The per-user directory handed to the host, and the program's data directory inside it.
  const std::filesystem::path& user_dir() const { return user_dir_; }
  std::filesystem::path data_dir() const { return user_dir_ / kBundleIdentifier; }
  std::filesystem::path workspace_file(const std::string& workspace_id) const {
    return data_dir() / "workspaces" / (workspace_id + ".sqlite3");
  }

  CommandOutcome call_text(std::string_view command, std::string_view arguments_json);
  CommandOutcome call(std::string_view command, const Json& arguments = Json::object());
  // The reply of a command expected to succeed (a test failure otherwise).
  Json ok(std::string_view command, const Json& arguments = Json::object());
  // The error text of a command expected to fail (a test failure otherwise).
  std::string error(std::string_view command, const Json& arguments = Json::object());

  // Creates a group and returns its LoginResult; the session is then in that group.
  Json create_group(const std::string& name = "Kikundi cha Upendo");

 public:
  // A `MutationRequest` object (public so that tables of test cases can build them).
  static Json request(const std::string& table, const std::string& action, const Json& payload = nullptr,
                      const Json& filters = Json::array(), bool select = false, bool single = false);
  // The filters of a request that picks the rows whose `column` equals `value`.
  static Json eq(const std::string& column, const Json& value);

 protected:
  Json mutate(const Json& request);
  std::string mutate_error(const Json& request);
  // The same through `desktop_mutate_batch`: the list of each request's data, or the error text.
  Json mutate_batch(const Json& requests);
  std::string mutate_batch_error(const Json& requests);
  // Rows of one table as the snapshot returns them (empty when the table has none).
  Json records(const std::string& table);
  // The stored row of `table` with that id; null when there is none.
  Json row_by_id(const std::string& table, const Json& id);
  // The rows of `table` a meeting wrote (those naming it in `meeting_id`).
  Json meeting_rows(const std::string& table, const Json& meeting_id);
  Connection open_workspace_db(const std::string& workspace_id) const;
  Connection open_registry_db() const;

  Application app_;
  DesktopState state_;

 private:
  std::filesystem::path user_dir_;
};

// Runs one SQL statement on a connection, binding text parameters in order.
void run_sql(Connection& connection, std::string_view sql, std::initializer_list<std::string_view> texts = {});
// Number of rows an SQL count query returns.
long long count_rows(Connection& connection, std::string_view sql);

}  // namespace ferno::testing
