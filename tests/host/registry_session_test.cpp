// The data directory, the global registry, bootstrap, login, logout and the session.

#include <fstream>
#include <regex>

#include "host/registry.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Runs desktop commands by name against a real data directory, then checks what they left behind:
// files on disk, rows read over a second connection and exact error texts. Bootstrap creates the
// registry, and login and logout move the session that later commands depend on. Tests that need
// odd registry contents bypass the commands: register_row plants a workspace row with a chosen id,
// file name and date, without creating the workspace file itself.
class RegistrySession : public HostTest {
 protected:
  void register_row(const std::string& id, const std::string& name, const std::string& file,
                    const std::string& created_at) {
    // Creates the registry and its tables before the insert; repeating it for a second row is
    // harmless.
    ok("desktop_bootstrap");
    Connection registry = open_registry_db();
    run_sql(registry, "INSERT INTO workspaces (id, name, database_file, created_at) VALUES (?1, ?2, ?3, ?4)",
            {id, name, file, created_at});
  }
};

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps the comparisons byte for byte. A file that cannot be opened gives an empty
  // string, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RegistrySession, FirstBootstrapCreatesDirectoryAndInstallation) {
  std::filesystem::remove_all(user_dir());  // even the parents are missing
  const Json first = ok("desktop_bootstrap");
  EXPECT_TRUE(std::filesystem::exists(data_dir() / "ferno-global.sqlite3"));
  // Requires a lower-case version 4 UUID: the third group starts with 4 and the fourth with 8, 9,
  // a or b.
  EXPECT_TRUE(std::regex_match(first.at("installId").get<std::string>(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_EQ(first.at("workspaces"), Json::array());
  // An equal second answer shows that the id is read back from the registry, not generated at each
  // start.
  EXPECT_EQ(ok("desktop_bootstrap"), first);
  Connection registry = open_registry_db();
  EXPECT_EQ(count_rows(registry, "SELECT count(*) FROM installation"), 1);
}

TEST_F(RegistrySession, ReopeningTheRegistryLeavesItsFileUnchanged) {
  global_db(app_);
  const std::string after_first = read_file(data_dir() / "ferno-global.sqlite3");
  global_db(app_);
  // Comparing the whole file catches any write that reaches it on reopening, not only changed
  // rows.
  EXPECT_EQ(read_file(data_dir() / "ferno-global.sqlite3"), after_first);
}

TEST_F(RegistrySession, DataDirectoryFailuresAreReported) {
  // The third field of the failed path is the reason, which must appear after the prefix.
  app_.user_data_dir = [] { return PlatformPath{false, "", "hakuna HOME"}; };
  EXPECT_EQ(error("desktop_bootstrap"), "Eneo la data halijapatikana: hakuna HOME");

  app_.user_data_dir = [dir = user_dir()] { return PlatformPath{true, dir.string(), ""}; };
  // A plain file now occupies the place of the data directory. The temporary stream closes at the
  // end of the statement, so the text is on disk before the command runs.
  std::ofstream(data_dir()) << "not a directory";
  const std::string blocked = error("desktop_bootstrap");
  // The system's wording differs between platforms, so it is taken from the error code.
  EXPECT_EQ(blocked, "Data haijaandaliwa: " + std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(error("desktop_create_workspace", {{"organizationName", "Upendo"}, {"email", "a@b"}, {"phone", ""}}),
            blocked);
  // The file in the way must be neither replaced nor emptied.
  EXPECT_EQ(read_file(data_dir()), "not a directory");
}

TEST_F(RegistrySession, RegistryFailuresAreReportedWithTheirPrefix) {
  std::filesystem::create_directories(data_dir());
  // These bytes lack the SQLite header, so the failure comes while preparing the registry, not
  // while opening it as with the directory below.
  std::ofstream(data_dir() / "ferno-global.sqlite3") << std::string(4096, 'x');
  EXPECT_EQ(error("desktop_bootstrap"), "Rejesta haijaandaliwa: file is not a database");
  EXPECT_EQ(read_file(data_dir() / "ferno-global.sqlite3"), std::string(4096, 'x'));

  std::filesystem::remove(data_dir() / "ferno-global.sqlite3");
  std::filesystem::create_directories(data_dir() / "ferno-global.sqlite3");
  // Only the start is compared, since the rest is the library's own text; rfind with position 0 is
  // a starts-with test.
  EXPECT_EQ(error("desktop_bootstrap").rfind("Rejesta haijafunguka: ", 0), 0u);
}

TEST_F(RegistrySession, BootstrapListsWorkspacesOldestFirst) {
  // The newer workspace goes in first, so insertion order would give the wrong list.
  register_row("b", "Pili", "b.sqlite3", "2024-01-02T00:00:00+00:00");
  register_row("a", "Kwanza", "a.sqlite3", "2024-01-01T00:00:00+00:00");
  const Json workspaces = ok("desktop_bootstrap").at("workspaces");
  EXPECT_EQ(workspaces, Json::parse(R"([{"id":"a","name":"Kwanza","createdAt":"2024-01-01T00:00:00+00:00"},
                                        {"id":"b","name":"Pili","createdAt":"2024-01-02T00:00:00+00:00"}])"));
}

TEST_F(RegistrySession, LoginToAnUnregisteredWorkspaceCreatesNothing) {
  // Leaves a session open, to show that a failed login does not end it.
  const Json before = create_group();
  EXPECT_EQ(error("desktop_login", {{"workspaceId", "haipo"}}), "Kikundi hakijapatikana kwenye kompyuta hii.");
  EXPECT_FALSE(std::filesystem::exists(workspace_file("haipo")));
  EXPECT_EQ(ok("desktop_snapshot").at("workspaceId"), before.at("workspaceId"));
}

TEST_F(RegistrySession, LoginLogoutAndSwitchingGroups) {
  const Json first = create_group("Kikundi A");
  const Json second = create_group("Kikundi B");
  EXPECT_EQ(ok("desktop_snapshot").at("workspaceName"), "Kikundi B");

  const Json login = ok("desktop_login", {{"workspaceId", first.at("workspaceId")}});
  EXPECT_EQ(login, first);  // same workspace, same chairperson, same name
  EXPECT_EQ(ok("desktop_snapshot").at("workspaceName"), "Kikundi A");

  EXPECT_TRUE(ok("desktop_logout").is_null());
  // Logging out without a session succeeds too.
  EXPECT_TRUE(ok("desktop_logout").is_null());
  for (const char* command : {"desktop_snapshot", "desktop_post_meeting_batch", "desktop_mutate"}) {
    // One object carries both argument names, so the same loop serves all three commands.
    const Json arguments = {{"payload", Json::object()}, {"request", request("members", "query")}};
    EXPECT_EQ(error(command, arguments), "Kikao chako kimeisha. Ingia tena.") << command;
  }
  EXPECT_EQ(ok("desktop_login", {{"workspaceId", second.at("workspaceId")}}).at("displayName"), "Kikundi B");
}

TEST_F(RegistrySession, LoginChoosesTheOldestActiveChairperson) {
  const std::string id = create_group().at("workspaceId");
  Connection workspace = open_workspace_db(id);
  // Replaces the creation time of the group's own chairperson with a fixed one, later than every
  // rival below.
  run_sql(workspace, "UPDATE local_users SET created_at = '2024-05-01T00:00:00+00:00'");
  // ?1 fills the id, the name and the start of the email, which keeps the emails distinct. The
  // active flag is ?4 and comes before the date, ?3.
  const auto add_user = [&](const char* user_id, const char* role, const char* created_at, const char* active) {
    run_sql(workspace,
            "INSERT INTO local_users (id, display_name, email, phone, role, password_hash, is_active, created_at) "
            "VALUES (?1, ?1, ?1 || '@x', '', ?2, 'local-only', ?4, ?3)",
            {user_id, role, created_at, active});
  };
  // Two of these rows are traps: the secretary is older than both active chairpersons, and the
  // 2019 chairperson is oldest of all but inactive.
  add_user("katibu", "secretary", "2020-01-01T00:00:00+00:00", "1");
  add_user("mwenyekiti-mzee", "chairperson", "2023-01-01T00:00:00+00:00", "1");
  add_user("mwenyekiti-zamani", "chairperson", "2019-01-01T00:00:00+00:00", "0");
  EXPECT_EQ(ok("desktop_login", {{"workspaceId", id}}).at("userId"), "mwenyekiti-mzee");

  run_sql(workspace, "UPDATE local_users SET is_active = 0 WHERE role = 'chairperson'");
  // Without an active chairperson, login falls back to another active user.
  EXPECT_EQ(ok("desktop_login", {{"workspaceId", id}}).at("userId"), "katibu");

  run_sql(workspace, "UPDATE local_users SET is_active = 0");
  EXPECT_EQ(error("desktop_login", {{"workspaceId", id}}), "Kikundi hiki hakina msimamizi anayeweza kuingia.");
  // The session still names the now inactive secretary.
  EXPECT_EQ(error("desktop_snapshot"), "Mtumiaji wa kikao hajapatikana.");
}

TEST_F(RegistrySession, RemovedWorkspaceFileIsReopenedEmpty) {
  const std::string id = create_group().at("workspaceId");
  std::filesystem::remove(workspace_file(id));
  // The side files go too, so that SQLite cannot bring old pages back into the new file. Removing
  // one that does not exist is not an error.
  std::filesystem::remove(workspace_file(id).string() + "-wal");
  std::filesystem::remove(workspace_file(id).string() + "-shm");
  EXPECT_EQ(error("desktop_login", {{"workspaceId", id}}), "no such table: local_users");
  EXPECT_TRUE(std::filesystem::exists(workspace_file(id)));
}

TEST_F(RegistrySession, UnsafeDatabaseFilesAreRefusedWithoutTouchingTheDisk) {
  // The folder must exist for the emptiness check at the end, which throws on a missing path.
  std::filesystem::create_directories(data_dir() / "workspaces");
  const std::filesystem::path outside = user_dir() / "outside.sqlite3";
  // An absolute path, two that climb out, a bare parent, and a name with an embedded NUL. The
  // explicit length 25 keeps the bytes after the NUL, which a plain literal would lose.
  const std::string names[] = {outside.string(), "../outside.sqlite3", "a/../../outside.sqlite3", "..",
                               std::string("ok\0/../../outside.sqlite3", 25)};
  int index = 0;
  for (const std::string& name : names) {
    const std::string id = "hatari-" + std::to_string(index++);
    register_row(id, "Hatari", name, "2024-01-01T00:00:00+00:00");
    EXPECT_EQ(error("desktop_login", {{"workspaceId", id}}), "Njia ya data ya kikundi si salama.") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  // Both climbing names would end here if resolved against the workspaces folder.
  EXPECT_FALSE(std::filesystem::exists(data_dir() / "outside.sqlite3"));
  EXPECT_TRUE(std::filesystem::is_empty(data_dir() / "workspaces"));
}

TEST_F(RegistrySession, LocalUserEmailsAreUniqueWhateverTheCase) {
  const std::string id = create_group().at("workspaceId");
  Connection workspace = open_workspace_db(id);
  EXPECT_THROW(run_sql(workspace,
                       "INSERT INTO local_users (id, display_name, email, phone, role, password_hash, created_at) "
                       "VALUES ('x', 'x', 'MWENYEKITI@Example.com', '', 'member', 'local-only', 'now')"),
               DatabaseError);
}

TEST_F(RegistrySession, ABusyDatabaseGivesAClearText) {
  const std::string id = create_group().at("workspaceId");
  Connection other = open_workspace_db(id);
  // Takes the write lock at once, without writing anything.
  run_sql(other, "BEGIN IMMEDIATE");
  // The write lock is taken at BEGIN, so the busy text comes without the insert's prefix.
  EXPECT_EQ(mutate_error(request("members", "insert", {{"full_name", "Asha"}})), kDatabaseBusyText);
  run_sql(other, "ROLLBACK");
  EXPECT_EQ(records("members"), Json::array());
}

}  // namespace
}  // namespace ferno::testing
