// What the stored-row checks cost: posting a 100-member meeting and importing 1,000 members
// (one batch, as the import sends it), each with the checks and without them, taken in turn in
// one run on the same group, so that both see the same growing files. Prints the median time of
// each and the ratio checked / unchecked.
//
// Usage: ferno_row_checks_bench [rounds]. Prints figures; not a test.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/meeting_batch.h"
#include "host/record_service.h"

namespace {

using ferno::Json;
using ferno::RowChecks;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kMeetingMembers = 100;
constexpr int kImportedMembers = 1'000;

class Bench {
 public:
  explicit Bench(std::filesystem::path user_dir) : user_dir_(std::move(user_dir)) {
    app_.user_data_dir = [dir = user_dir_] { return ferno::PlatformPath{true, dir.string(), ""}; };
    const ferno::CommandOutcome created = ferno::dispatch(
        app_, state_, "desktop_create_workspace",
        R"({"organizationName":"Kikundi cha Kupima","email":"kupima@example.tz","phone":"0700000000"})");
    if (!created.ok) fail(created.error);
    const Json stored = command("desktop_snapshot").at("records");
    organization_ = stored.at("organizations")[0].at("id").get<std::string>();
    cycle_ = stored.at("cycles")[0].at("id").get<std::string>();
    account_ = stored.at("cash_accounts")[0].at("id").get<std::string>();
    import_members(RowChecks::kEnforced, kMeetingMembers);
    for (int i = 0; i < kMeetingMembers; ++i) meeting_members_.push_back(member_id(i));
  }

  Milliseconds post_meeting(RowChecks checks) {
    Json entries = Json::array();
    for (std::size_t i = 0; i < meeting_members_.size(); ++i) {
      entries.push_back({{"member_id", meeting_members_[i]},
                         {"attendance_status", i % 10 == 0 ? "late" : "present"},
                         {"share_count", 2},
                         {"savings_amount", 5000},
                         {"jamii_amount", 1000},
                         {"notes", ""}});
    }
    const Json batch = {{"p_organization_id", organization_}, {"p_cycle_id", cycle_},
                        {"p_meeting_date", "2026-03-07"},      {"p_starts_at", "10:00"},
                        {"p_location", "Shuleni"},             {"p_cash_account_id", account_},
                        {"p_entries", std::move(entries)}};
    const auto start = std::chrono::steady_clock::now();
    ferno::desktop_post_meeting_batch(app_, state_, batch, &ferno::Clock::now, checks);
    return std::chrono::steady_clock::now() - start;
  }

  Milliseconds import_members(RowChecks checks, int count) {
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
      const int number = next_member_++;
      rows.push_back({{"id", member_id(number)},
                      {"organization_id", organization_},
                      {"member_no", "M-" + std::to_string(number)},
                      {"full_name", "Mwanachama " + std::to_string(number)},
                      {"phone", "0712" + std::to_string(100000 + number)},
                      {"address", nullptr},
                      {"joined_on", "2026-01-05"},
                      {"status", "active"},
                      {"notes", nullptr},
                      {"created_by", "mtumiaji"}});
    }
    std::vector<ferno::MutationRequest> plan(2);
    plan[0] = {"members", "insert", std::move(rows), {}, false, false, std::nullopt};
    plan[1] = {"audit_logs",
               "insert",
               {{"organization_id", organization_},
                {"actor_id", "mtumiaji"},
                {"action", "import.created"},
                {"entity_type", "members"},
                {"entity_id", nullptr},
                {"reason", "Wanachama wameingizwa."}},
               {},
               false,
               false,
               std::nullopt};
    const auto start = std::chrono::steady_clock::now();
    ferno::desktop_mutate_batch(app_, state_, plan, checks);
    return std::chrono::steady_clock::now() - start;
  }

 private:
  static std::string member_id(int number) { return "member-" + std::to_string(number); }

  [[noreturn]] static void fail(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::exit(1);
  }

  Json command(const char* name) {
    const ferno::CommandOutcome outcome = ferno::dispatch(app_, state_, name, "{}");
    if (!outcome.ok) fail(outcome.error);
    return outcome.reply;
  }

  std::filesystem::path user_dir_;
  ferno::Application app_;
  ferno::DesktopState state_;
  std::string organization_;
  std::string cycle_;
  std::string account_;
  std::vector<std::string> meeting_members_;
  int next_member_ = 0;
};

double median(std::vector<Milliseconds> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2].count();
}

void report(const char* what, const std::vector<Milliseconds>& checked, const std::vector<Milliseconds>& unchecked) {
  const double with = median(checked);
  const double without = median(unchecked);
  std::printf("%-34s checked %8.2f ms  unchecked %8.2f ms  ratio %.3f\n", what, with, without, with / without);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::string pattern = (std::filesystem::temp_directory_path() / "ferno-row-checks-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dir(pattern);
  {
    Bench bench(dir);
    std::vector<Milliseconds> meeting_checked, meeting_unchecked, import_checked, import_unchecked;
    // In turn, the unchecked run first in even rounds, so neither always meets the larger file.
    for (int round = 0; round < rounds; ++round) {
      const bool checked_first = round % 2 == 1;
      for (int turn = 0; turn < 2; ++turn) {
        const RowChecks checks = (turn == 0) == checked_first ? RowChecks::kEnforced : RowChecks::kSkippedForMeasuring;
        auto& meeting = checks == RowChecks::kEnforced ? meeting_checked : meeting_unchecked;
        auto& import = checks == RowChecks::kEnforced ? import_checked : import_unchecked;
        meeting.push_back(bench.post_meeting(checks));
        import.push_back(bench.import_members(checks, kImportedMembers));
      }
    }
    std::printf("rounds: %d\n", rounds);
    report("post a 100-member meeting", meeting_checked, meeting_unchecked);
    report("import 1,000 members", import_checked, import_unchecked);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
