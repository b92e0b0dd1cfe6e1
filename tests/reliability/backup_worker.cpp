// Helper program of the backup kill tests: backs up or restores a group through `dispatch` in
// a loop until it is killed, acknowledging on standard output each step the host reported done.
//   ferno_backup_worker <user data dir> backups <workspace id> <folder> <tag>
//     inserts kMembersPerInsert members whose "batch" is the mark ("insert <mark>"), then writes
//     a backup to <folder>/<mark>.ferno ("saved <mark>.ferno"), again and again.
//   ferno_backup_worker <user data dir> restores <workspace id> <backup file> <tag>
//     inserts members as above, then restores the backup over the group and confirms
//     ("restored <mark>": the group no longer holds that mark), again and again.
// Any refused command is printed as "error <text>" and ends the program with status 1.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "crash_plan.h"
#include "helper_host.h"
#include "scripted_dialogs.h"

namespace {

using ferno::Json;

// The host with dialogs that answer what the loop sets.
class Worker : public ferno::testing::HelperHost {
 public:
  explicit Worker(const std::string& user_dir, std::shared_ptr<ferno::testing::ScriptedDialogs> dialogs =
                                                   std::make_shared<ferno::testing::ScriptedDialogs>())
      : HelperHost(user_dir, dialogs), dialogs_(std::move(dialogs)) {}

  ferno::testing::ScriptedDialogs& dialogs() { return *dialogs_; }

 private:
  std::shared_ptr<ferno::testing::ScriptedDialogs> dialogs_;
};

void insert(Worker& worker, const std::string& mark) {
  worker.run("desktop_mutate", {{"request", ferno::testing::crash_member_insert(mark)}});
  Worker::acknowledge("insert " + mark);
}

[[noreturn]] void keep_backing_up(Worker& worker, const std::string& workspace_id, const std::string& folder,
                                  const std::string& tag) {
  worker.run("desktop_login", {{"workspaceId", workspace_id}});
  for (long sequence = 0;; ++sequence) {
    const std::string mark = tag + "-" + std::to_string(sequence);
    insert(worker, mark);
    worker.dialogs().save_answer = folder + "/" + mark + ".ferno";
    worker.run("desktop_save_backup", Json::object());
    Worker::acknowledge("saved " + mark + ".ferno");
  }
}

[[noreturn]] void keep_restoring(Worker& worker, const std::string& workspace_id, const std::string& backup,
                                 const std::string& tag) {
  worker.run("desktop_login", {{"workspaceId", workspace_id}});
  worker.dialogs().open_answer = backup;
  for (long sequence = 0;; ++sequence) {
    const std::string mark = tag + "-" + std::to_string(sequence);
    insert(worker, mark);
    const Json offer = worker.run("desktop_restore_backup", Json::object());
    if (offer.value("status", "") != "confirm") {
      Worker::acknowledge("error the restore asked no confirmation: " + offer.dump());
      std::exit(1);
    }
    worker.run("desktop_confirm_restore", {{"token", offer.at("token")}, {"confirm", true}});
    Worker::acknowledge("restored " + mark);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 5 && arguments[1] == "backups") {
    Worker worker(arguments[0]);
    keep_backing_up(worker, arguments[2], arguments[3], arguments[4]);
  }
  if (arguments.size() == 5 && arguments[1] == "restores") {
    Worker worker(arguments[0]);
    keep_restoring(worker, arguments[2], arguments[3], arguments[4]);
  }
  Worker::acknowledge(
      "error usage: ferno_backup_worker <user data dir> backups <workspace id> <folder> <tag> | "
      "restores <workspace id> <backup file> <tag>");
  return 2;
}
