// Killing the host while it writes backups and restores groups: SIGKILL at random moments,
// then the files are checked. The group always opens and passes the integrity check with whole
// writes only; every backup or safety copy under its own name is a whole group file; a
// restore replaces the group entirely or not at all, and never adds a second group.

#include <filesystem>
#include <iostream>

#include "crash_plan.h"
#include "host/group_file.h"
#include "kill_clock.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "write_checks.h"

namespace ferno::testing {
namespace {

constexpr int kKills = 200;

class BackupCrash : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId").get<std::string>();
  }

  // Opens as the program does, passes the integrity check, holds whole member inserts only.
  std::set<std::string> expect_sound_group() {
    EXPECT_TRUE(call("desktop_login", {{"workspaceId", workspace_id_}}).ok);
    Connection workspace = open_workspace_db(workspace_id_);
    EXPECT_EQ(integrity(workspace), "ok\n");
    return expect_whole_writes(workspace).inserts;
  }

  // Files under their final names are whole group files; parts of unfinished ones are hidden.
  void expect_whole_files_in(const std::filesystem::path& folder) {
    if (!std::filesystem::exists(folder)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".ferno" || name.starts_with(".") || !checked_.insert(name).second) continue;
      EXPECT_NO_THROW(check_group_file(entry.path())) << name;
      Connection copy = Connection::open(entry.path());
      expect_whole_writes(copy);
    }
  }

  // Runs the worker (`mode` and its arguments, then a tag) kKills times, killed at random
  // moments, and checks the files after each kill; `done` is the step the clock is set by.
  template <class Check>
  void kill_repeatedly(const std::vector<std::string>& mode, const std::string& done, Check check_files) {
    const auto arguments = [&](const std::string& tag) {
      std::vector<std::string> all{user_dir().string()};
      all.insert(all.end(), mode.begin(), mode.end());
      all.push_back(tag);
      return all;
    };
    KillClock clock(time_to_first_write(FERNO_BACKUP_WORKER, arguments("calibration"), done));
    acknowledged_ = {{"insert", {}}, {done, {}}};
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
      run_and_kill(FERNO_BACKUP_WORKER, arguments("k" + std::to_string(kill)), clock, acknowledged_);
      ASSERT_EQ(acknowledged_.count("error"), 0u) << *acknowledged_["error"].begin();
      check_files();
      expect_whole_files_in(data_dir() / "backups" / workspace_id_);
    }
    std::cout << "kills survived: " << kKills << ", acknowledged " << done << ": " << acknowledged_[done].size()
              << ", kill window " << clock.window().count() << " us, seed " << clock.seed() << "\n";
    EXPECT_GT(acknowledged_[done].size(), 0u) << "no kill came after a finished step";
  }

  std::string workspace_id_;
  std::set<std::string> checked_;
  Acknowledgements acknowledged_;
};

TEST_F(BackupCrash, KilledBackupsLeaveASoundGroupAndOnlyWholeBackupFiles) {
  const std::filesystem::path folder = user_dir() / "nakala";
  std::filesystem::create_directories(folder);
  kill_repeatedly({"backups", workspace_id_, folder.string()}, "saved", [&] {
    const std::set<std::string> stored = expect_sound_group();
    for (const std::string& mark : acknowledged_.at("insert")) EXPECT_EQ(stored.count(mark), 1u) << mark;
    for (const std::string& name : acknowledged_.at("saved"))
      EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    expect_whole_files_in(folder);
  });
}

TEST_F(BackupCrash, KilledRestoresReplaceTheGroupWhollyOrNotAtAll) {
  const std::filesystem::path backup = user_dir() / "msingi.ferno";
  auto dialogs = std::make_shared<ScriptedDialogs>();
  dialogs->save_answer = backup;
  app_.file_dialogs = dialogs;
  ok("desktop_mutate", {{"request", crash_member_insert("msingi")}});
  ok("desktop_save_backup");
  kill_repeatedly({"restores", workspace_id_, backup.string()}, "restored", [&] {
    const std::set<std::string> stored = expect_sound_group();
    EXPECT_EQ(stored.count("msingi"), 1u) << "the backup's rows are there before and after any restore";
    for (const std::string& mark : acknowledged_.at("restored")) EXPECT_EQ(stored.count(mark), 0u) << mark;
    EXPECT_EQ(ok("desktop_bootstrap").at("workspaces").size(), 1u) << "a restore never adds a second group";
  });
}

}  // namespace
}  // namespace ferno::testing
