// Memory soak of the host core: 10,000 mixed commands through `dispatch` (snapshots, queries,
// inserts, updates, upserts, meeting batches, sign-in and sign-out, and refused calls), printing
// the resident memory after a warm-up and every 1,000 commands. A leak shows as steady growth.
//
// Usage: ferno_host_soak [commands]   (prints figures; not a test)

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"

namespace {

using ferno::Json;

// Sends a fixed rotation of twelve kinds of command through one long-lived application and
// session, and prints the resident memory along the way. The command number alone decides the
// command and the member it names, so every run sends the same sequence of kinds. Most outcomes
// are checked against what is expected, and a surprise ends the process. The order matters, as the
// session opened at the start has to be there again after each sign-out.
constexpr long kDefaultCommands = 10'000;
constexpr long kReportEvery = 1'000;

// Takes the second field of Linux's statm, which counts pages, and converts it: with 4,096-byte
// pages, 25,000 pages are 100,000 KiB. It gives 0 if the file cannot be read.
long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long total_pages = 0;
  long resident_pages = 0;
  statm >> total_pages >> resident_pages;
  return resident_pages * (sysconf(_SC_PAGESIZE) / 1024);
}

Json request(const std::string& table, const std::string& action, Json payload, Json filters = Json::array(),
             bool select = false) {
  return {{"table", table},   {"action", action}, {"payload", std::move(payload)}, {"filters", std::move(filters)},
          {"select", select}, {"single", false}};
}

Json eq(const std::string& column, Json value) {
  return Json::array({{{"column", column}, {"operator", "eq"}, {"value", value}}});
}

// Keeps the application and session state alive across all commands, so whatever they hold on to
// shows up in the figures.
class Soak {
 public:
  explicit Soak(const std::filesystem::path& user_dir) {
    app_.user_data_dir = [dir = user_dir.string()] { return ferno::PlatformPath{true, dir, ""}; };
    workspace_id_ = run("desktop_create_workspace",
                        {{"organizationName", "Kikundi cha Soak"}, {"email", "soak@example.com"}, {"phone", "0700"}})
                        .reply.at("workspaceId");
  }

  // Command number `n` of the mix; refused calls are part of it on purpose.
  void command(long n) {
    // Fifty ids in rotation. Together with the twelve cases the pattern repeats every 300
    // commands, so rows are named again and again.
    const std::string member = "member-" + std::to_string(n % 50);
    switch (n % 12) {
      case 0: expect_ok(run("desktop_snapshot", Json::object())); break;
      case 1: expect_ok(mutate(request("members", "query", nullptr, eq("status", "active")))); break;
      case 2:
        // The outcome is left unchecked because ids come back: commands 2 and 302 both insert
        // member-2.
        mutate(request("members", "insert", {{"id", member}, {"full_name", "Mwanachama"}, {"status", "active"}}));
        break;
      case 3: expect_ok(mutate(request("members", "update", {{"phone", std::to_string(n)}}, eq("id", member)))); break;
      case 4: {
        // Conflicts are matched on the member, and this case meets only 25 different ones.
        Json upsert = request("share_out_lines", "upsert", {{"member_id", member}, {"amount", n}}, Json::array(), true);
        upsert["onConflict"] = "member_id";
        expect_ok(mutate(upsert));
        break;
      }
      case 5: expect_ok(run("desktop_post_meeting_batch", {{"payload", meeting(member)}})); break;
      case 6: expect_ok(run("desktop_bootstrap", Json::object())); break;
      case 7: expect_ok(run("desktop_login", {{"workspaceId", workspace_id_}})); break;
      case 8: expect_refused(mutate(request("request_types", "query", nullptr))); break;
      case 9:
        // Given as raw text because a JSON object built in code could not hold the same key twice.
        expect_refused(dispatch_text("desktop_mutate", "{\"request\":{\"table\":\"members\",\"table\":1}}"));
        break;
      // Brackets left open, so the arguments cannot be parsed.
      case 10: expect_refused(dispatch_text("desktop_post_meeting_batch", "{\"payload\":[[[[")); break;
      default:
        // Signs out, checks that a snapshot is then refused, and signs in again. Without the last
        // step the snapshot of the next round would fail and end the run.
        expect_ok(run("desktop_logout", Json::object()));
        expect_refused(run("desktop_snapshot", Json::object()));
        expect_ok(run("desktop_login", {{"workspaceId", workspace_id_}}));
    }
  }

 private:
  static Json meeting(const std::string& member) {
    return {{"p_cycle_id", "none"},
            {"p_meeting_date", "2024-06-01"},
            {"p_entries", Json::array({{{"member_id", member},
                                        {"attendance_status", "present"},
                                        {"share_count", 1},
                                        {"savings_amount", 0},
                                        {"jamii_amount", 0}}})}};
  }

  ferno::CommandOutcome run(std::string_view command, const Json& arguments) {
    return dispatch_text(command, ferno::json_text(arguments));
  }
  // Passes the text on exactly as given, which lets the malformed calls reach the parser; `run`
  // uses it too, after writing its arguments as JSON.
  ferno::CommandOutcome dispatch_text(std::string_view command, std::string_view arguments) {
    return ferno::dispatch(app_, state_, command, arguments);
  }
  ferno::CommandOutcome mutate(const Json& mutation) { return run("desktop_mutate", {{"request", mutation}}); }

  static void expect_ok(const ferno::CommandOutcome& outcome) {
    if (outcome.ok) return;
    std::fprintf(stderr, "unexpected failure: %s\n", outcome.error.c_str());
    std::exit(1);
  }
  static void expect_refused(const ferno::CommandOutcome& outcome) {
    if (!outcome.ok) return;
    std::fprintf(stderr, "unexpected success\n");
    std::exit(1);
  }

  ferno::Application app_;
  ferno::DesktopState state_;
  std::string workspace_id_;
};

}  // namespace

int main(int argc, char** argv) {
  const long commands = argc > 1 ? std::atol(argv[1]) : kDefaultCommands;
  std::string pattern = (std::filesystem::temp_directory_path() / "ferno-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  {
    // The block ends the life of `soak` before its directory is removed.
    Soak soak(pattern);
    // A hundred commands are eight full rounds and four more, so each case has run before the
    // starting figure is taken. The main loop then begins again at 0.
    for (long n = 0; n < kReportEvery / 10; ++n) soak.command(n);  // warm-up: caches and first allocations
    const long start_kib = resident_kib();
    std::printf("resident memory at start: %ld KiB\n", start_kib);
    for (long n = 0; n < commands; ++n) {
      soak.command(n);
      if ((n + 1) % kReportEvery == 0) std::printf("after %6ld commands: %ld KiB\n", n + 1, resident_kib());
    }
    // Read while `soak` is still alive, so it compares like with like against the starting figure.
    const long end_kib = resident_kib();
    std::printf("resident memory at end: %ld KiB (%+ld KiB over %ld commands)\n", end_kib, end_kib - start_kib,
                commands);
  }
  std::filesystem::remove_all(pattern);
}
