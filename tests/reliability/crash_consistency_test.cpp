// Killing the host in the middle of its writes: SIGKILL at random moments, then the files
// are reopened and checked. A commit acknowledged before the kill is present; a write the
// kill interrupted leaves no trace; the database structure is always sound.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "child_process.h"
#include "crash_plan.h"
#include "kill_clock.h"
#include "test_support.h"
#include "write_checks.h"

namespace ferno::testing {
namespace {

constexpr int kKills = 200;

class CrashConsistency : public HostTest {
 protected:
  // Acknowledged marks must be found in the file, but not the reverse: a kill can land after a
  // commit and before its acknowledgement, so whole writes without one are accepted.
  void expect_whole_writes_kept(const Acknowledgements& acknowledged) {
    Connection workspace = open_workspace_db(workspace_id_);
    const StoredWrites stored = expect_whole_writes(workspace);
    for (const std::string& mark : acknowledged.at("meeting")) EXPECT_EQ(stored.meetings.count(mark), 1u) << mark;
    for (const std::string& mark : acknowledged.at("insert")) EXPECT_EQ(stored.inserts.count(mark), 1u) << mark;
  }

  std::string workspace_id_;
};

TEST_F(CrashConsistency, KilledWritesAreWholeOrAbsentAndAcknowledgedOnesSurvive) {
  workspace_id_ = create_group().at("workspaceId").get<std::string>();
  // The clock takes the measured time to the first write, so the kill moments follow the speed of
  // the machine.
  KillClock clock(
      time_to_first_write(FERNO_CRASH_WRITER, {user_dir().string(), "writes", workspace_id_, "calibration"}));
  // Both keys exist from the start because the check reads them with at, which throws on a missing
  // key.
  Acknowledgements acknowledged{{"meeting", {}}, {"insert", {}}};
  // Stops at the first failure, so no later run writes over the files that showed it.
  for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
    run_and_kill(FERNO_CRASH_WRITER, {user_dir().string(), "writes", workspace_id_, "k" + std::to_string(kill)}, clock,
                 acknowledged);
    // The message is evaluated only on failure, so the subscript adds no error key in a passing
    // round.
    ASSERT_EQ(acknowledged.count("error"), 0u) << *acknowledged["error"].begin();
    expect_whole_writes_kept(acknowledged);
  }
  std::cout << "kills survived: " << kKills << ", acknowledged meetings: " << acknowledged["meeting"].size()
            << ", acknowledged inserts: " << acknowledged["insert"].size() << ", kill window " << clock.window().count()
            << " us, seed " << clock.seed() << "\n";
  // Without an acknowledged write the mark loops have nothing to look for and would pass idly.
  EXPECT_GT(acknowledged["meeting"].size() + acknowledged["insert"].size(), 0u) << "no kill came after a commit";

  // The workspace still works as a whole after the last kill.
  ok("desktop_login", {{"workspaceId", workspace_id_}});
  // For instance, 120 attendance rows must belong to 120 / 4 = 30 meetings.
  EXPECT_EQ(records("meetings").size(), records("meeting_attendance").size() / WholeMeeting::kAttendance);
}

class CreationCrash : public HostTest {
 protected:
  // Registered groups are complete; files of killed creations hold all seeded rows or none.
  void expect_no_half_group(const Acknowledgements& acknowledged) {
    Connection registry = open_registry_db();
    // A fatal failure here returns from this helper only; HasFailure then ends the loop in the
    // test.
    ASSERT_EQ(integrity(registry), "ok\n");
    const auto registered = counts(registry, "SELECT id, 1 FROM workspaces");
    for (const std::string& id : acknowledged.at("created")) EXPECT_EQ(registered.count(id), 1u) << id;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir() / "workspaces")) {
      const std::string name = entry.path().filename().string();
      // The suffix test skips side files SQLite may keep, such as -wal and -shm, before a name is
      // recorded. insert reports false for a name from an earlier round, so each database is
      // examined once.
      if (!name.ends_with(".sqlite3") || !checked_.insert(name).second) continue;
      // For abc.sqlite3, 11 - 8 characters leave abc.
      const std::string id = name.substr(0, name.size() - std::string_view(".sqlite3").size());
      if (registered.count(id) != 0) {
        expect_complete_group(id);
      } else {
        expect_unseeded_or_complete(id);
      }
    }
  }

  void expect_complete_group(const std::string& id) {
    Connection workspace = open_workspace_db(id);
    EXPECT_EQ(integrity(workspace), "ok\n") << id;
    EXPECT_EQ(count_rows(workspace, "SELECT count(*) FROM local_users"), 1) << id;
    EXPECT_EQ(count_rows(workspace, "SELECT count(*) FROM records"), 9) << id;
  }

  // An unregistered file is never listed, but even so it holds no partial seeding.
  void expect_unseeded_or_complete(const std::string& id) {
    Connection workspace = open_workspace_db(id);
    EXPECT_EQ(integrity(workspace), "ok\n") << id;
    try {
      const long long rows = count_rows(workspace, "SELECT count(*) FROM records");
      // No rows means the kill came before the seeding was committed, 9 that it came between that
      // commit and registration; 1 to 8 would show seeding split over several commits.
      EXPECT_TRUE(rows == 0 || rows == 9) << id << " holds " << rows << " seeded rows";
    } catch (const DatabaseError&) {
      // The kill came before the schema was made.
    }
  }

  std::set<std::string> checked_;
};

TEST_F(CreationCrash, KilledCreationLeavesNoRegisteredHalfSeededGroup) {
  KillClock clock(time_to_first_write(FERNO_CRASH_WRITER, {user_dir().string(), "creates", "calibration"}));
  Acknowledgements acknowledged{{"created", {}}};
  for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
    run_and_kill(FERNO_CRASH_WRITER, {user_dir().string(), "creates", "k" + std::to_string(kill)}, clock,
                 acknowledged);
    ASSERT_EQ(acknowledged.count("error"), 0u) << *acknowledged["error"].begin();
    // The first kills may come before the folder exists, and directory_iterator throws on a
    // missing path.
    if (std::filesystem::exists(data_dir() / "workspaces")) expect_no_half_group(acknowledged);
  }
  const Json listed = ok("desktop_bootstrap").at("workspaces");
  std::cout << "kills survived: " << kKills << ", acknowledged creations: " << acknowledged["created"].size()
            << ", groups listed: " << listed.size() << ", kill window " << clock.window().count() << " us, seed "
            << clock.seed() << "\n";
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(listed.empty()) << "no kill came after a creation";
  ok("desktop_login", {{"workspaceId", listed.back().at("id")}});
  // The snapshot is expected to give 6 records where the file check counts 9 rows; a change to the
  // seeding may affect both numbers.
  EXPECT_EQ(ok("desktop_snapshot").at("records").size(), 6u);
}

}  // namespace
}  // namespace ferno::testing
