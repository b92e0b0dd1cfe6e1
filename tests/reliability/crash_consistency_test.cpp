// Killing the host in the middle of its writes: SIGKILL at random moments, then the files
// are reopened and checked. A commit acknowledged before the kill is present; a write the
// kill interrupted leaves no trace; the database structure is always sound.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "child_process.h"
#include "crash_plan.h"
#include "test_support.h"
#include "write_checks.h"

namespace ferno::testing {
namespace {

constexpr int kKills = 200;
// Kill moments fall between the start and this many times the time the writer takes to
// acknowledge its first write, so most kills hit a running write whatever the machine's speed.
constexpr double kKillWindowInFirstWrites = 2.5;

// Random moments, reproducible from the seed printed with the results.
class KillClock {
 public:
  explicit KillClock(std::chrono::microseconds first_write)
      : window_(std::chrono::duration_cast<std::chrono::microseconds>(first_write * kKillWindowInFirstWrites)),
        seed_(std::random_device{}()),
        random_(seed_) {}
  std::chrono::microseconds next() {
    return std::chrono::microseconds(std::uniform_int_distribution<long long>(0, window_.count())(random_));
  }
  unsigned seed() const { return seed_; }
  std::chrono::microseconds window() const { return window_; }

 private:
  std::chrono::microseconds window_;
  unsigned seed_;
  std::mt19937 random_;
};

// How long a writer takes from its start to its first acknowledgement.
std::chrono::microseconds time_to_first_write(const std::vector<std::string>& arguments) {
  const auto start = std::chrono::steady_clock::now();
  ChildProcess writer(FERNO_CRASH_WRITER, arguments);
  const std::string first = writer.read_line();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(first.empty() || first.starts_with("error")) << first;
  return std::chrono::duration_cast<std::chrono::microseconds>(elapsed);
}

// Lines acknowledged by the writer, by kind ("meeting", "insert", "created", "error").
using Acknowledgements = std::map<std::string, std::set<std::string>>;

void collect(ChildProcess& writer, Acknowledgements& acknowledged) {
  for (const std::string& line : writer.remaining_lines()) {
    const std::size_t space = line.find(' ');
    acknowledged[line.substr(0, space)].insert(space == std::string::npos ? "" : line.substr(space + 1));
  }
}

// Starts a writer, kills it after a random moment and records what it acknowledged.
void run_and_kill(const std::vector<std::string>& arguments, KillClock& clock, Acknowledgements& acknowledged) {
  ChildProcess writer(FERNO_CRASH_WRITER, arguments);
  std::this_thread::sleep_for(clock.next());
  writer.kill_now();
  collect(writer, acknowledged);
}

class CrashConsistency : public HostTest {
 protected:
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
  KillClock clock(time_to_first_write({user_dir().string(), "writes", workspace_id_, "calibration"}));
  Acknowledgements acknowledged{{"meeting", {}}, {"insert", {}}};
  for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
    run_and_kill({user_dir().string(), "writes", workspace_id_, "k" + std::to_string(kill)}, clock, acknowledged);
    ASSERT_EQ(acknowledged.count("error"), 0u) << *acknowledged["error"].begin();
    expect_whole_writes_kept(acknowledged);
  }
  std::cout << "kills survived: " << kKills << ", acknowledged meetings: " << acknowledged["meeting"].size()
            << ", acknowledged inserts: " << acknowledged["insert"].size() << ", kill window " << clock.window().count()
            << " us, seed " << clock.seed() << "\n";
  EXPECT_GT(acknowledged["meeting"].size() + acknowledged["insert"].size(), 0u) << "no kill came after a commit";

  // The workspace still works as a whole after the last kill.
  ok("desktop_login", {{"workspaceId", workspace_id_}});
  EXPECT_EQ(records("meetings").size(), records("meeting_attendance").size() / WholeMeeting::kAttendance);
}

class CreationCrash : public HostTest {
 protected:
  // Registered groups are complete; files of killed creations hold all seeded rows or none.
  void expect_no_half_group(const Acknowledgements& acknowledged) {
    Connection registry = open_registry_db();
    ASSERT_EQ(integrity(registry), "ok\n");
    const auto registered = counts(registry, "SELECT id, 1 FROM workspaces");
    for (const std::string& id : acknowledged.at("created")) EXPECT_EQ(registered.count(id), 1u) << id;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir() / "workspaces")) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".sqlite3") || !checked_.insert(name).second) continue;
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
      EXPECT_TRUE(rows == 0 || rows == 9) << id << " holds " << rows << " seeded rows";
    } catch (const DatabaseError&) {
      // The kill came before the schema was made.
    }
  }

  std::set<std::string> checked_;
};

TEST_F(CreationCrash, KilledCreationLeavesNoRegisteredHalfSeededGroup) {
  KillClock clock(time_to_first_write({user_dir().string(), "creates", "calibration"}));
  Acknowledgements acknowledged{{"created", {}}};
  for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
    run_and_kill({user_dir().string(), "creates", "k" + std::to_string(kill)}, clock, acknowledged);
    ASSERT_EQ(acknowledged.count("error"), 0u) << *acknowledged["error"].begin();
    if (std::filesystem::exists(data_dir() / "workspaces")) expect_no_half_group(acknowledged);
  }
  const Json listed = ok("desktop_bootstrap").at("workspaces");
  std::cout << "kills survived: " << kKills << ", acknowledged creations: " << acknowledged["created"].size()
            << ", groups listed: " << listed.size() << ", kill window " << clock.window().count() << " us, seed "
            << clock.seed() << "\n";
  ASSERT_FALSE(listed.empty()) << "no kill came after a creation";
  ok("desktop_login", {{"workspaceId", listed.back().at("id")}});
  EXPECT_EQ(ok("desktop_snapshot").at("records").size(), 6u);
}

}  // namespace
}  // namespace ferno::testing
