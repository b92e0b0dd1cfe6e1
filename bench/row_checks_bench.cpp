// What the stored-row checks cost: posting a 100-member meeting and importing 1,000 members
// (one batch, as the import sends it), each with the checks and without them, taken in turn in
// one run. The meetings are posted to one group of 100 members, so both see the same growing
// file; each import goes to a new group of its own, as a group's member list is brought in when
// it starts, so neither meets a member list hundreds of imports long. Prints the median time of
// each and the median of the rounds' ratios checked / unchecked, in wall time and in the processor time of this thread:
// the checks are pure computation, and processor time stays meaningful when other programs load
// the machine (it leaves out waiting for the disk, so its ratio is the stricter one).
//
// Usage: ferno_row_checks_bench [rounds]. Prints figures; not a test.

#include <stdlib.h>
#include <time.h>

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

// One timed call: its wall time and the processor time this thread spent in it.
struct Timing {
  Milliseconds wall;
  Milliseconds processor;
};

Milliseconds thread_processor_time() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

template <class Work>
Timing timed(Work work) {
  const auto wall = std::chrono::steady_clock::now();
  const Milliseconds processor = thread_processor_time();
  work();
  return {std::chrono::steady_clock::now() - wall, thread_processor_time() - processor};
}

constexpr int kMeetingMembers = 100;
constexpr int kImportedMembers = 1'000;

class Bench {
 public:
  Bench(std::filesystem::path user_dir, int members) : user_dir_(std::move(user_dir)) {
    app_.user_data_dir = [dir = user_dir_] { return ferno::PlatformPath{true, dir.string(), ""}; };
    const ferno::CommandOutcome created = ferno::dispatch(
        app_, state_, "desktop_create_workspace",
        R"({"organizationName":"Kikundi cha Kupima","email":"kupima@example.tz","phone":"0700000000"})");
    if (!created.ok) fail(created.error);
    const Json stored = command("desktop_snapshot").at("records");
    organization_ = stored.at("organizations")[0].at("id").get<std::string>();
    cycle_ = stored.at("cycles")[0].at("id").get<std::string>();
    account_ = stored.at("cash_accounts")[0].at("id").get<std::string>();
    import_members(RowChecks::kEnforced, members);
    for (int i = 0; i < members; ++i) meeting_members_.push_back(member_id(i));
  }

  Timing post_meeting(RowChecks checks) {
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
    return timed([&] { ferno::desktop_post_meeting_batch(app_, state_, batch, &ferno::Clock::now, checks); });
  }

  Timing import_members(RowChecks checks, int count) {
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
    return timed([&] { ferno::desktop_mutate_batch(app_, state_, plan, checks); });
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median times, and the median of each round's ratio: a checked call and an unchecked one of
// the same round meet nearly the same file, while the file grows from round to round.
void report(const char* what, const std::vector<Timing>& checked, const std::vector<Timing>& unchecked) {
  for (const auto& [name, part] : {std::pair{"wall", &Timing::wall}, std::pair{"processor", &Timing::processor}}) {
    std::vector<double> with, without, ratios;
    for (std::size_t round = 0; round < checked.size(); ++round) {
      with.push_back((checked[round].*part).count());
      without.push_back((unchecked[round].*part).count());
      ratios.push_back(with.back() / without.back());
    }
    std::printf("%-27s %-9s checked %8.2f ms  unchecked %8.2f ms  ratio %.3f\n", what, name, median(with),
                median(without), median(ratios));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::string pattern = (std::filesystem::temp_directory_path() / "ferno-row-checks-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dir(pattern);
  {
    Bench meetings(dir / "meetings", kMeetingMembers);
    std::vector<Timing> meeting_checked, meeting_unchecked, import_checked, import_unchecked;
    // In turn, the unchecked run first in even rounds, so neither always meets the larger file.
    for (int round = 0; round < rounds; ++round) {
      const bool checked_first = round % 2 == 1;
      for (int turn = 0; turn < 2; ++turn) {
        const RowChecks checks = (turn == 0) == checked_first ? RowChecks::kEnforced : RowChecks::kSkippedForMeasuring;
        const bool checked = checks == RowChecks::kEnforced;
        (checked ? meeting_checked : meeting_unchecked).push_back(meetings.post_meeting(checks));
        Bench importing(dir / ("import-" + std::to_string(round) + "-" + std::to_string(turn)), 0);
        (checked ? import_checked : import_unchecked).push_back(importing.import_members(checks, kImportedMembers));
      }
    }
    std::printf("rounds: %d\n", rounds);
    report("post a 100-member meeting", meeting_checked, meeting_unchecked);
    report("import 1,000 members", import_checked, import_unchecked);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
