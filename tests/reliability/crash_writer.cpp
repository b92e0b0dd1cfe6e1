// Helper program of the crash-consistency tests: writes through `dispatch` in a loop until it
// is killed, and acknowledges on standard output each write the host reported as done.
//   ferno_crash_writer <user data dir> writes <workspace id> <tag>
//     alternates a meeting batch (its location is the mark) and a multi-row insert of members
//     (each row's "batch" is the mark); acknowledges "meeting <mark>" / "insert <mark>".
//   ferno_crash_writer <user data dir> creates <tag>
//     creates groups one after another; acknowledges "created <workspace id>".
// Any refused command is printed as "error <text>" and ends the program with status 1.

#include <string>
#include <vector>

#include "crash_plan.h"
#include "helper_host.h"

namespace {

using ferno::Json;

using Writer = ferno::testing::HelperHost;

[[noreturn]] void keep_writing(Writer& writer, const std::string& workspace_id, const std::string& tag) {
  writer.run("desktop_login", {{"workspaceId", workspace_id}});
  writer.run("desktop_mutate_batch", {{"requests", ferno::testing::crash_plan_rows()}});
  for (long sequence = 0;; ++sequence) {
    const std::string mark = tag + "-" + std::to_string(sequence);
    if (sequence % 2 == 0) {
      writer.run("desktop_post_meeting_batch", {{"payload", ferno::testing::crash_meeting_batch(mark)}});
      Writer::acknowledge("meeting " + mark);
    } else {
      writer.run("desktop_mutate", {{"request", ferno::testing::crash_member_insert(mark)}});
      Writer::acknowledge("insert " + mark);
    }
  }
}

[[noreturn]] void keep_creating(Writer& writer, const std::string& tag) {
  for (long sequence = 0;; ++sequence) {
    const Json created =
        writer.run("desktop_create_workspace", {{"organizationName", "Kikundi " + tag + "-" + std::to_string(sequence)},
                                                {"email", "mwenyekiti@example.com"},
                                                {"phone", "0700000000"}});
    Writer::acknowledge("created " + created.at("workspaceId").get<std::string>());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 4 && arguments[1] == "writes") {
    Writer writer(arguments[0]);
    keep_writing(writer, arguments[2], arguments[3]);
  }
  if (arguments.size() == 3 && arguments[1] == "creates") {
    Writer writer(arguments[0]);
    keep_creating(writer, arguments[2]);
  }
  Writer::acknowledge("error usage: ferno_crash_writer <user data dir> writes <workspace id> <tag> | creates <tag>");
  return 2;
}
