// Damaged files: every command answers a text, never crashes, and never overwrites or
// deletes the damaged file.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>

#include "crash_plan.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// The commands each case is tried with; creation comes last since it moves the session.
enum Call { kBootstrap, kLogin, kSnapshot, kQuery, kInsert, kMeeting, kCreate, kCallCount };
// Must keep the order of Call: an outcome, its expected text and its name are all looked up by the
// same index.
constexpr std::array<const char*, kCallCount> kCallNames = {"bootstrap", "login",   "snapshot", "query",
                                                            "insert",    "meeting", "create"};

// The error text each call must answer, or nothing when it must succeed.
using Expected = std::array<std::optional<std::string>, kCallCount>;

// Fills every slot; a test then calls reset() on the slots of the commands that must succeed,
// since an empty optional means success in expect_outcomes().
Expected all_fail_with(const std::string& text) {
  Expected expected;
  expected.fill(text);
  return expected;
}

// Binary mode keeps the bytes unchanged, so two reads can be compared exactly. A file that cannot
// be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed at the end of
// the statement, before a command can open the file.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes the expected reason from the parser itself, so the tests do not repeat its wording. The
// fallback text is returned only when no JsonTextError was thrown.
std::string parser_message(std::string_view text) {
  try {
    parse_json(text);
  } catch (const JsonTextError& error) {
    return error.what();
  }
  return "the text parsed";
}

// Each test starts from a group that holds the crash-plan rows, damages one file, row or
// permission, and then compares the outcome of every Call with an Expected array.
class DamagedFiles : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId").get<std::string>();
    mutate_batch(crash_plan_rows());
  }

  std::filesystem::path workspace_path() const { return workspace_file(workspace_id_); }
  std::filesystem::path registry_path() const { return data_dir() / "ferno-global.sqlite3"; }

  // The elements of a braced list are evaluated from left to right, so the commands run in the
  // order of Call. The login therefore comes before the commands that work on the group.
  std::array<CommandOutcome, kCallCount> call_all() {
    return {call("desktop_bootstrap"),
            call("desktop_login", {{"workspaceId", workspace_id_}}),
            call("desktop_snapshot"),
            call("desktop_mutate", {{"request", request("members", "query")}}),
            call("desktop_mutate", {{"request", request("members", "insert", {{"full_name", "Neema"}})}}),
            call("desktop_post_meeting_batch", {{"payload", crash_meeting_batch("Shuleni")}}),
            call("desktop_create_workspace",
                 {{"organizationName", "Kikundi Kipya"}, {"email", "katibu@example.com"}, {"phone", "0711"}})};
  }

  // A set slot demands a failure with exactly that text; an empty slot demands success. Every
  // mismatch is reported under the command's name, and the loop goes on after one.
  void expect_outcomes(const std::array<CommandOutcome, kCallCount>& outcomes, const Expected& expected) {
    for (int index = 0; index < kCallCount; ++index) {
      const CommandOutcome& outcome = outcomes[index];
      if (expected[index]) {
        EXPECT_FALSE(outcome.ok) << kCallNames[index] << " succeeded";
        EXPECT_EQ(outcome.error, *expected[index]) << kCallNames[index];
      } else {
        EXPECT_TRUE(outcome.ok) << kCallNames[index] << " failed: " << outcome.error;
      }
    }
  }

  // Damages `file` with `bytes`, runs every command and checks that the file is left as damaged.
  void expect_damage_kept(const std::filesystem::path& file, const std::string& bytes, const Expected& expected) {
    // The bytes are compared only after all the commands have run, so a change made by any one of
    // them shows up here.
    write_file(file, bytes);
    expect_outcomes(call_all(), expected);
    EXPECT_EQ(read_file(file), bytes) << file;
  }

  // call_all() in a child process that runs as an unprivileged user when the tests run as root,
  // since permission bits do not stop root.
  std::array<CommandOutcome, kCallCount> call_all_unprivileged() {
    // After fork() the child has its own memory, so its outcomes have to travel back through a
    // pipe as JSON text.
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_ends[0]);
      // The group has to change first: once setuid() has given up root, setgid() would be refused.
      // _exit() ends the child without running exit handlers or flushing output buffers inherited
      // from the parent, and each failure has its own status: 3 here, 4 for an incomplete write.
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
      Json outcomes = Json::array();
      // Only the success flag and the error text are sent. The reply is left out, which is why the
      // parent fills in nullptr for it.
      for (const CommandOutcome& outcome : call_all()) outcomes.push_back({outcome.ok, outcome.error});
      const std::string text = json_text(outcomes);
      _exit(write(pipe_ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 4);
    }
    // The parent has to close its own copy of the write end, otherwise read() would never report
    // the end of the data and the loop below would hang.
    close(pipe_ends[1]);
    std::string text;
    char chunk[4096];
    // Reads to the end before waiting for the child: if the parent waited first, a text larger
    // than the pipe's buffer would leave both processes blocked.
    for (ssize_t got; (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
      text.append(chunk, static_cast<std::size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::array<CommandOutcome, kCallCount> outcomes;
    // A child that ended before writing leaves no text; reading that as an empty array avoids a
    // parse error, and the failed status check above has already reported the cause.
    const Json received = parse_json(text.empty() ? "[]" : text);
    for (std::size_t index = 0; index < received.size() && index < outcomes.size(); ++index) {
      outcomes[index] = {received[index][0].get<bool>(), nullptr, received[index][1].get<std::string>()};
    }
    return outcomes;
  }

  // Hands the test's files to the unprivileged user when running as root.
  void give_files_away() {
    // Without root the child keeps the user that runs the tests, so ownership can stay as it is.
    if (geteuid() != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user_dir())) {
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
    }
    // The recursive iterator visits what lies below user_dir() but not the directory itself, so
    // that needs its own chown.
    ASSERT_EQ(chown(user_dir().c_str(), kNobody, kNobody), 0);
  }

  // Used as both the user id and the group id.
  static constexpr uid_t kNobody = 65534;
  std::string workspace_id_;
};

// The 8192 bytes lack the header SQLite looks for, hence "not a database". Listing the groups and
// creating another one must still succeed, because only this group's file is damaged.
TEST_F(DamagedFiles, WorkspaceFileThatIsNotSqlite) {
  Expected expected = all_fail_with("file is not a database");
  expected[kBootstrap].reset();
  expected[kCreate].reset();
  expect_damage_kept(workspace_path(), std::string(8192, 'x'), expected);
}

// The first half still carries the SQLite header, so the file is recognised as a database and the
// error is "malformed" instead. A file of 40960 bytes, for example, would keep 20480.
TEST_F(DamagedFiles, TruncatedWorkspaceFile) {
  const std::string whole = read_file(workspace_path());
  Expected expected = all_fail_with("database disk image is malformed");
  expected[kBootstrap].reset();
  expected[kCreate].reset();
  expect_damage_kept(workspace_path(), whole.substr(0, whole.size() / 2), expected);
}

// No slot is reset here: unlike with a damaged workspace file, even bootstrap and creation must
// fail, and the text carries the registry's own prefix.
TEST_F(DamagedFiles, RegistryThatIsNotSqlite) {
  expect_damage_kept(registry_path(), std::string(8192, 'x'),
                     all_fail_with("Rejesta haijaandaliwa: file is not a database"));
}

TEST_F(DamagedFiles, TruncatedRegistry) {
  const std::string whole = read_file(registry_path());
  expect_damage_kept(registry_path(), whole.substr(0, whole.size() / 2),
                     all_fail_with("Rejesta haijaandaliwa: database disk image is malformed"));
}

// The damage sits in one row of a sound database. Commands that read the members must answer the
// parser's reason, while an insert, a meeting and a new group must still succeed.
TEST_F(DamagedFiles, PayloadThatIsNotJson) {
  const std::string damaged = "{\"full_name\":\"Asha\",";
  {
    // The block ends this connection's scope before the commands run.
    Connection workspace = open_workspace_db(workspace_id_);
    run_sql(workspace,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
            "VALUES ('members', 'damaged', ?1, '2024-01-01T00:00:00+00:00', '2024-01-01T00:00:00+00:00')",
            {damaged});
  }
  const std::string reason = parser_message(damaged);
  Expected expected;
  expected[kSnapshot] = reason;
  expected[kQuery] = reason;
  expect_outcomes(call_all(), expected);
  // The creation at the end of call_all() moved the session to the new group, so the test logs in
  // to the damaged one again.
  ok("desktop_login", {{"workspaceId", workspace_id_}});
  EXPECT_EQ(mutate_error(request("members", "update", {{"status", "inactive"}})), reason);
  EXPECT_EQ(mutate_error(request("members", "upsert", {{"full_name", "Asha"}})), reason);

  Connection workspace = open_workspace_db(workspace_id_);
  EXPECT_EQ(count_rows(workspace,
                       "SELECT count(*) FROM records WHERE table_name = 'members' AND id = 'damaged' "
                       "AND payload = '{\"full_name\":\"Asha\",'"),
            1);
  EXPECT_EQ(count_rows(workspace, "SELECT count(*) FROM records WHERE table_name = 'members'"),
            2 + static_cast<long long>(std::size(kCrashPlanMembers)))
      << "the prepared members, the damaged row and the one insert, nothing from the refused update and upsert";
}

// Removes the directory so that expect_damage_kept() can write an ordinary file under the same
// name. The system's own message for the error code is used, as its wording depends on the
// platform.
TEST_F(DamagedFiles, DataDirectoryThatIsAFile) {
  std::filesystem::remove_all(data_dir());
  const std::string text = "Data haijaandaliwa: " + std::make_error_code(std::errc::not_a_directory).message();
  expect_damage_kept(data_dir(), "not a directory", all_fail_with(text));
  // Logging out must work even when there is no usable data directory.
  EXPECT_TRUE(call("desktop_logout").ok);
}

TEST_F(DamagedFiles, ReadOnlyDataDirectory) {
  give_files_away();
  const std::string registry_before = read_file(registry_path());
  const std::string workspace_before = read_file(workspace_path());
  // Only the directory loses its write permission; the modes of the files inside stay as they are.
  // SQLite creates its journal files beside the database, so a directory closed to new files is
  // enough to stop writes.
  std::filesystem::permissions(
      data_dir(),
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  expect_outcomes(call_all_unprivileged(),
                  all_fail_with("Rejesta haijaandaliwa: attempt to write a readonly database"));
  EXPECT_EQ(read_file(registry_path()), registry_before);
  EXPECT_EQ(read_file(workspace_path()), workspace_before);

  // A read-only data directory on first use: the registry cannot even be created.
  std::filesystem::remove(registry_path());
  expect_outcomes(call_all_unprivileged(), all_fail_with("Rejesta haijafunguka: unable to open database file"));
  EXPECT_FALSE(std::filesystem::exists(registry_path()));
  // Gives the owner write access back, without which the entries of the directory could not be
  // removed.
  std::filesystem::permissions(data_dir(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace ferno::testing
