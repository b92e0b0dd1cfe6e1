// Speed of the host core on a large group: a workspace of 100,000 records (or as many as
// asked) over five saving cycles, four of them closed, then the snapshot (as a document and
// as the text the transports send) against the floor of reading every payload byte with one
// SELECT, the snapshot of the current cycle against the whole one, the changes since the last
// version after one write against the full snapshot, a filtered query, an update by id, a
// share-out upsert and a 100-member meeting.
//
// Usage: ferno_host_bench [repetitions] [records] [directory]
// A directory given is kept: a later run with the same one reuses the workspace built there
// instead of building it again. Prints figures; not a test.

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
#include "host/sqlite.h"

namespace {

using ferno::Json;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Builds a savings-group workspace through the host's own command dispatch, or reopens one kept
// from an earlier run, then times reads and writes against it and prints medians and ratios.
// `Bench` owns the application and session state, and holds the ids of the organization, cycles
// and members that later requests name. Its `build_workspace` or `open_existing` must run before
// anything else, because the workspace file path and the request payloads are made from those ids.
// The timed steps share one workspace in sequence, so the rows written by one step are there for
// the next. A failed command ends the process, so no figure comes from a refused call.
constexpr std::size_t kDefaultRecords = 100'000;
constexpr int kMembers = 60;
// Rows sent in one insert request by `insert_all`; 1,500 loans go as one request of 1,000 and one
// of 500.
constexpr std::size_t kInsertChunk = 1'000;
// The group's years: the running cycle (the one the group was created with) and the closed
// ones before it. Meetings, loans and share-outs are spread evenly over them.
constexpr int kCycles = 5;
// Loans of the last closed cycle still owed at its closing, carried into the running one.
constexpr int kCarriedLoans = 20;

// How much of each kind a workspace of `records` holds: the mix of 100,000 records scaled.
struct Sizes {
  // The second figure of each pair is a floor for small workspaces: at 1,000 records the mix would
  // give 3 meetings, 15 loans and 100 share-out lines, and the floors make it 10, 50 and 600. With
  // at least 600 lines, the later upsert of 600 names only lines the build has written.
  explicit Sizes(std::size_t records)
      : records(records),
        meetings(scaled(300, 10)),
        loans(scaled(1'500, 50)),
        share_out_lines(scaled(10'000, 600)) {}
  int scaled(std::size_t at_100k, std::size_t least) const {
    // Multiplies before dividing, as integer division first would drop everything below 100,000
    // records: 300 * 50,000 / 100,000 is 150, while 50,000 / 100,000 is 0.
    return static_cast<int>(std::max(least, at_100k * records / 100'000));
  }
  // Must stay the first member: members are initialized in declaration order, and `scaled` reads
  // this one while the three counts below are being set.
  std::size_t records;
  int meetings;
  int loans;
  int share_out_lines;
};

// Drives the host core the way a client does, one command at a time with JSON text as arguments.
// The ids below are public because `meeting_batch` and `main` put them into their own requests.
class Bench {
 public:
  explicit Bench(std::filesystem::path user_dir) : user_dir_(std::move(user_dir)) {
    // The callback keeps its own copy of the path, taken from the member because the parameter has
    // already been moved from.
    app_.user_data_dir = [dir = user_dir_] { return ferno::PlatformPath{true, dir.string(), ""}; };
  }

  // Runs one command and returns its reply as a JSON value. Arguments are written to text first,
  // so that cost is part of every timing made through here. A refusal prints the error and exits,
  // which is why callers use the reply without checking.
  Json call(std::string_view command, const Json& arguments) {
    ferno::CommandOutcome outcome = ferno::dispatch(app_, state_, command, ferno::json_text(arguments));
    if (!outcome.ok) {
      // A string_view need not end in a zero byte, so the length is passed along with the pointer.
      std::fprintf(stderr, "%.*s failed: %s\n", static_cast<int>(command.size()), command.data(),
                   outcome.error.c_str());
      std::exit(1);
    }
    // A member of a local is not moved on return by itself; without the move a whole snapshot
    // would be copied inside the timed span.
    return std::move(outcome.reply);
  }

  // A command's reply as the transports send it.
  std::string call_text(std::string_view command, const Json& arguments) {
    ferno::CommandTextOutcome outcome = ferno::dispatch_text(app_, state_, command, ferno::json_text(arguments));
    if (!outcome.ok) {
      std::fprintf(stderr, "%.*s (text) failed: %s\n", static_cast<int>(command.size()), command.data(),
                   outcome.error.c_str());
      std::exit(1);
    }
    // Moved for the same reason as in `call`: the text can be many megabytes.
    return std::move(outcome.reply_json);
  }

  std::string snapshot_text() { return call_text("desktop_snapshot", Json::object()); }

  // Wraps one table operation in the request form of `desktop_mutate`. Queries go through here
  // too, with a null payload. `on_conflict` names the columns that an upsert matches on, joined by
  // commas.
  Json mutate(const std::string& table, const std::string& action, const Json& payload, const Json& filters,
              const Json& on_conflict = nullptr) {
    Json request = {{"table", table},     {"action", action}, {"payload", payload},
                    {"filters", filters}, {"select", false},  {"single", false}};
    // The key is left out altogether when no columns are given, so only upserts carry it.
    if (!on_conflict.is_null()) request["onConflict"] = on_conflict;
    return call("desktop_mutate", {{"request", request}});
  }

  // Sends the rows in order, one request per chunk, the last one shorter when the count is not a
  // multiple of the chunk. An empty list sends nothing.
  void insert_all(const std::string& table, const std::vector<Json>& rows) {
    for (std::size_t start = 0; start < rows.size(); start += kInsertChunk) {
      const auto end = rows.begin() + static_cast<long>(std::min(rows.size(), start + kInsertChunk));
      mutate(table, "insert", Json(std::vector<Json>(rows.begin() + static_cast<long>(start), end)), Json::array());
    }
  }

  // Valid only once `workspace_id_` is set, by building or by opening a workspace.
  std::filesystem::path workspace_file() const {
    return user_dir_ / ferno::kBundleIdentifier / "workspaces" / (workspace_id_ + ".sqlite3");
  }

  // Reads the file over a connection of its own instead of through a command, so it counts the
  // rows of every kind, including those the commands wrote by themselves.
  std::size_t record_count() {
    ferno::Connection db = ferno::Connection::open(workspace_file());
    ferno::Statement statement = db.prepare("SELECT count(*) FROM records");
    statement.step();
    return std::stoul(std::string(statement.text(0)));
  }

  void build_workspace(const Sizes& sizes);
  // Signs in to the workspace an earlier run built in the same directory; false when none.
  bool open_existing();

  // Set by `build_workspace` or `open_existing`; empty until then.
  std::string workspace_id_;
  std::string organization_id_;
  std::string cycle_id_;  // the running cycle
  // Filled by `build_workspace` alone, as only the build spreads rows over the cycles; it stays
  // empty when a workspace is reused.
  std::vector<std::string> cycles_;  // oldest first, the running one last
  // Ids in number order, member-0 first. `main` lengthens the list before the 100-member meeting,
  // so code that takes an index modulo its size spreads differently after that.
  std::vector<std::string> members_;

 private:
  std::filesystem::path user_dir_;
  ferno::Application app_;
  ferno::DesktopState state_;
};

// Makes the predictable ids and references of the build, such as member-7, so that later steps can
// name a row without looking it up.
std::string numbered(const char* prefix, int n) { return std::string(prefix) + "-" + std::to_string(n); }

// Which of the kCycles cycles the n-th of `count` things belongs to.
int cycle_of(int n, int count) { return n * kCycles / std::max(count, 1); }

// Turns a running number into a date, with 28 days to each month and so 336 to a year; every
// result is a real date, February included. Day 0 is 2020-01-01, day 299 is 2020-11-20 (299 / 28 =
// 10, 299 % 28 = 19) and day 336 is 2021-01-01.
std::string day(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "20%02d-%02d-%02d", 20 + n / 336, 1 + n / 28 % 12, 1 + n % 28);
  return buffer;
}

// Builds the payload of one meeting with `members` entries. Everything follows from the meeting
// and member numbers, so two runs post the same figures. Member 4, for instance, gets 5 shares,
// 5,000 in savings and 1,000 in `jamii_amount`.
Json meeting_batch(const Bench& bench, int meeting, int members, const std::string& cycle_id) {
  Json entries = Json::array();
  for (int m = 0; m < members; ++m) {
    // Late is tested first, so it wins where both divisors fit, as at a sum of 0; a sum of 23
    // gives absent.
    const char* attendance = (m + meeting) % 17 == 0 ? "late" : (m + meeting) % 23 == 0 ? "absent" : "present";
    // The index wraps round the member list, so a batch larger than the list would name some
    // members twice.
    entries.push_back({{"member_id", bench.members_[static_cast<std::size_t>(m) % bench.members_.size()]},
                       {"attendance_status", attendance},
                       {"share_count", 1 + (m % 5)},
                       {"savings_amount", m % 4 == 0 ? 5000 : 0},
                       {"jamii_amount", m % 3 == 0 ? 0 : 1000},
                       {"notes", ""}});
  }
  return {{"p_organization_id", bench.organization_id_},
          {"p_cycle_id", cycle_id},
          {"p_meeting_date", day(meeting)},
          {"p_starts_at", "14:00"},
          {"p_location", "Ofisi ya kijiji"},
          {"p_cash_account_id", nullptr},
          {"p_entries", entries}};
}

// Takes the first workspace listed, signs in, and reads the organization and cycle ids back from a
// snapshot. The sign-in has to come before the snapshot.
bool Bench::open_existing() {
  const Json workspaces = call("desktop_bootstrap", Json::object()).at("workspaces");
  if (workspaces.empty()) return false;
  workspace_id_ = workspaces.at(0).at("id");
  call("desktop_login", {{"workspaceId", workspace_id_}});
  const Json records = call("desktop_snapshot", Json::object()).at("records");
  organization_id_ = records.at("organizations").at(0).at("id");
  cycle_id_ = records.at("cycles").at(0).at("id");
  // Member ids are made again by the build's naming rule instead of being read, which holds as
  // long as both use `numbered` with the same prefix and count.
  for (int m = 0; m < kMembers; ++m) members_.push_back(numbered("member", m));
  return true;
}

// Writes the workspace in dependency order: cycles and members first, then the meetings, loans,
// repayments and share-outs that name them, then audit rows up to the record count asked for, and
// last the closing of the earlier cycles.
void Bench::build_workspace(const Sizes& sizes) {
  const Json login =
      call("desktop_create_workspace",
           {{"organizationName", "Kikundi cha Majaribio"}, {"email", "bench@example.com"}, {"phone", "0700000000"}});
  workspace_id_ = login.at("workspaceId");
  // No sign-in comes between, so this relies on creating a workspace also opening a session in it.
  const Json records = call("desktop_snapshot", Json::object()).at("records");
  organization_id_ = records.at("organizations").at(0).at("id");
  cycle_id_ = records.at("cycles").at(0).at("id");

  // The earlier cycles are written open and closed once their rows are in: a closed cycle
  // takes no new row.
  std::vector<Json> earlier;
  // Makes cycle-2020 to cycle-2023, one fewer than `kCycles`, because the workspace was created
  // with the running cycle already in it.
  for (int c = 0; c + 1 < kCycles; ++c) {
    cycles_.push_back(numbered("cycle", 2020 + c));
    earlier.push_back({{"id", cycles_.back()},
                       {"organization_id", organization_id_},
                       {"name", "Mzunguko wa " + std::to_string(2020 + c)},
                       {"share_price", 10000},
                       {"status", "active"}});
  }
  // Added after the earlier ones, so that the highest result of `cycle_of` lands on the running
  // cycle.
  cycles_.push_back(cycle_id_);
  insert_all("cycles", earlier);

  std::vector<Json> members;
  for (int m = 0; m < kMembers; ++m) {
    members.push_back({{"id", numbered("member", m)},
                       {"organization_id", organization_id_},
                       {"member_no", numbered("MCH", 1000 + m)},
                       {"full_name", "Mwanachama Namba " + std::to_string(m)},
                       {"phone", "07" + std::to_string(10000000 + m)},
                       {"address", "Kijiji cha Mfano"},
                       {"notes", nullptr},
                       {"joined_on", "2020-01-06"},
                       {"status", "active"},
                       {"created_by", login.at("userId")}});
    members_.push_back(numbered("member", m));
  }
  insert_all("members", members);

  for (int meeting = 0; meeting < sizes.meetings; ++meeting) {
    const std::string& cycle = cycles_[static_cast<std::size_t>(cycle_of(meeting, sizes.meetings))];
    // Meetings go through the posting command one by one, so what the command derives from a batch
    // is stored as in ordinary use.
    call("desktop_post_meeting_batch", {{"payload", meeting_batch(*this, meeting, kMembers, cycle)}});
  }

  std::vector<Json> applications, loans, repayments;
  Json carried_loans = Json::array(), carried_applications = Json::array(), carried_repayments = Json::array();
  // Index of the newest closed cycle in `cycles_`: 3 of 0 to 4, just before the running one.
  const int last_closed = kCycles - 2;
  for (int l = 0; l < sizes.loans; ++l) {
    const std::string member = members_[static_cast<std::size_t>(l) % members_.size()];
    const std::string& loan_cycle = cycles_[static_cast<std::size_t>(cycle_of(l, sizes.loans))];
    // The last loans of the last closed cycle were still owed when it closed.
    const bool carried = cycle_of(l, sizes.loans) == last_closed && cycle_of(l + kCarriedLoans, sizes.loans) > last_closed;
    // With 1,500 loans the last closed cycle holds loans 900 to 1199, and those from 1180 on are
    // carried, as 1180 + 20 falls in the next cycle. With 50 loans a cycle has only ten, so all
    // ten of it are carried.
    if (carried) {
      carried_loans.push_back(numbered("loan", l));
      carried_applications.push_back(numbered("application", l));
    }
    applications.push_back({{"id", numbered("application", l)},
                            {"organization_id", organization_id_},
                            {"cycle_id", loan_cycle},
                            {"member_id", member},
                            {"reference", numbered("OMB", l)},
                            {"requested_principal", 200000 + 1000 * (l % 50)},
                            {"requested_interest_rate", 10},
                            {"requested_months", 6},
                            {"purpose", "Biashara ndogo"},
                            {"status", "approved"},
                            {"submitted_at", day(l % 300) + "T09:00:00.000Z"},
                            {"created_by", login.at("userId")}});
    // Each loan points at the application of the same number and shares its member and cycle. The
    // amount due is the principal of 200,000 plus a flat 10 percent.
    loans.push_back({{"id", numbered("loan", l)},
                     {"organization_id", organization_id_},
                     {"cycle_id", loan_cycle},
                     {"application_id", numbered("application", l)},
                     {"member_id", member},
                     {"cash_account_id", nullptr},
                     {"reference", numbered("MKP", l)},
                     {"principal", 200000},
                     {"interest_amount", 20000},
                     {"total_due", 220000},
                     {"interest_rate", 10},
                     {"interest_method", "flat"},
                     {"term_months", 6},
                     {"disbursed_on", day(l % 300)},
                     {"first_due_on", day(l % 300 + 4)},
                     {"due_on", day(l % 300 + 24)},
                     {"status", "active"},
                     {"posted_at", day(l % 300) + "T09:00:00.000Z"},
                     {"created_by", login.at("userId")}});
    // Six repayments a loan, four days apart. Numbering them l * 6 + r keeps the ids unique across
    // loans: loan 2 has repayments 12 to 17.
    for (int r = 0; r < 6; ++r) {
      // A carried loan takes its repayments along, so 20 carried loans list 120 of them.
      if (carried) carried_repayments.push_back(numbered("repayment", l * 6 + r));
      repayments.push_back({{"id", numbered("repayment", l * 6 + r)},
                            {"organization_id", organization_id_},
                            {"cycle_id", loan_cycle},
                            {"loan_id", numbered("loan", l)},
                            {"member_id", member},
                            {"cash_account_id", nullptr},
                            {"reference", numbered("MRJ", l * 6 + r)},
                            {"payment_date", day(l % 300 + 4 * r)},
                            {"amount", 36667},
                            {"principal_amount", 33333},
                            {"interest_amount", 3334},
                            {"overpayment_amount", 0},
                            {"status", "posted"},
                            {"posted_at", day(l % 300 + 4 * r) + "T10:00:00.000Z"},
                            {"provider_reference", nullptr},
                            {"created_by", login.at("userId")}});
    }
  }
  insert_all("loan_applications", applications);
  insert_all("loans", loans);
  insert_all("repayments", repayments);

  // Rounds up, so that a last, partly filled share-out is counted: 10,000 lines need 167, of which
  // the last has 40 lines.
  const int share_outs = (sizes.share_out_lines + kMembers - 1) / kMembers;
  std::vector<Json> share_out_cycles;
  for (int s = 0; s < share_outs; ++s) {
    share_out_cycles.push_back({{"id", numbered("shareout", s)},
                                {"organization_id", organization_id_},
                                {"cycle_id", cycles_[static_cast<std::size_t>(cycle_of(s, share_outs))]},
                                {"status", "approved"}});
  }
  insert_all("share_out_cycles", share_out_cycles);

  std::vector<Json> lines;
  for (int i = 0; i < sizes.share_out_lines; ++i) {
    lines.push_back({{"organization_id", organization_id_},
                     {"share_out_cycle_id", numbered("shareout", i / kMembers)},
                     {"member_id", members_[static_cast<std::size_t>(i % kMembers)]},
                     {"eligible_shares", 120},
                     {"gross_payout", 1450000.25},
                     {"deductions", 0},
                     {"final_payout", 1450000.25},
                     {"calculation_details",
                      {{"member_capital", 1200000},
                       {"surplus_share", 250000.25},
                       {"loan_deduction", 0},
                       {"fine_deduction", 0},
                       {"formula_version", "v2-capital-profit-deductions"}}}});
  }
  insert_all("share_out_lines", lines);

  std::vector<Json> audit;
  // Audit rows make up the difference between what is stored so far and the size asked for. The
  // count is taken once, before the loop, and nothing is added when the workspace is already that
  // large.
  for (std::size_t i = record_count(); i < sizes.records; ++i) {
    audit.push_back({{"organization_id", organization_id_},
                     {"actor_id", login.at("userId")},
                     {"action", "member.created"},
                     {"entity_type", "members"},
                     {"entity_id", members_[i % members_.size()]},
                     {"reason", "Mwanachama amehifadhiwa."}});
  }
  insert_all("audit_logs", audit);

  // Closing: the running cycle lists what it carries, the earlier ones are closed.
  for (Json* list : {&carried_loans, &carried_applications, &carried_repayments}) std::sort(list->begin(), list->end());
  // Keyed by table name. The ids in each list are in text order, not number order, so loan-100
  // would stand before loan-99.
  const Json carried = {{"loans", carried_loans},
                        {"loan_applications", carried_applications},
                        {"repayments", carried_repayments}};
  mutate("cycles", "update", {{"carried_records", carried}},
         Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", cycle_id_}}}));
  // Stops before the last entry, which is the running cycle and stays open for the writes that
  // `main` times.
  for (std::size_t c = 0; c + 1 < cycles_.size(); ++c) {
    mutate("cycles", "update", {{"status", "closed"}},
           Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", cycles_[c]}}}));
  }
}

// Summary of one measurement. The two medians are taken from separately sorted samples, so they
// may come from different repetitions.
struct Timing {
  double median_ms;
  double best_ms;
  double cpu_median_ms;  // the process's processor time: steadier than the clock on a busy machine
};

// Processor time of the whole process, all threads together, in milliseconds. Time spent waiting,
// for the disk for example, is not in it.
double cpu_now_ms() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times `work` after an untimed `prepare`; what `work` returns is freed outside the timed span.
template <class Prepare, class Work>
Timing measure_after(int repetitions, const Prepare& prepare, const Work& work) {
  std::vector<double> samples;
  std::vector<double> cpu_samples;
  for (int i = 0; i < repetitions; ++i) {
    // Runs before either clock is read, so a write made here to set up the next sample costs
    // nothing in the figures.
    prepare();
    // Read before the wall clock starts and again after it stops, so the processor span encloses
    // the timed one.
    const double cpu_start = cpu_now_ms();
    const auto start = std::chrono::steady_clock::now();
    // Held in a variable until the iteration ends, which puts its destruction after both samples;
    // `work` therefore has to return a value.
    const auto result = work();
    samples.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
    cpu_samples.push_back(cpu_now_ms() - cpu_start);
  }
  std::sort(samples.begin(), samples.end());
  std::sort(cpu_samples.begin(), cpu_samples.end());
  // Takes the middle sample, the fourth of seven; for an even number it is the upper of the two
  // middle ones. There must be at least one repetition, which `main` ensures.
  return {samples[samples.size() / 2], samples.front(), cpu_samples[cpu_samples.size() / 2]};
}

template <class Work>
Timing measure(int repetitions, const Work& work) {
  return measure_after(repetitions, [] {}, work);
}

void print(const std::string& what, const Timing& timing) {
  std::printf("%-58s %10.2f ms (best %.2f, processor %.2f)\n", what.c_str(), timing.median_ms, timing.best_ms,
              timing.cpu_median_ms);
}

// Medians against medians, by the clock and by processor time.
void print_ratio(const char* what, const Timing& numerator, const Timing& denominator) {
  std::printf("%-58s %10.2f x (processor %.2f x)\n", what, numerator.median_ms / denominator.median_ms,
              numerator.cpu_median_ms / denominator.cpu_median_ms);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and is raised to one repetition.
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const Sizes sizes(argc > 2 ? std::max(1000L, std::atol(argv[2])) : kDefaultRecords);
  const bool keep = argc > 3;
  std::filesystem::path user_dir;
  if (keep) {
    // Made absolute, so the path held by `Bench` does not depend on the working directory.
    user_dir = std::filesystem::absolute(argv[3]);
    std::filesystem::create_directories(user_dir);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferno-host-bench-XXXXXX").string();
    // Replaces the six X characters in place and creates the directory, so `pattern` holds the
    // real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    user_dir = pattern;
  }
  Bench bench(user_dir);

  const auto build_start = std::chrono::steady_clock::now();
  // A fresh temporary directory has nothing to reuse, so only a kept one is looked at. `sizes`
  // still comes from the command line: the loan id and row counts used below fit a reused
  // workspace when it is opened with the record count it was built with.
  const bool reused = keep && bench.open_existing();
  if (!reused) bench.build_workspace(sizes);
  const double build_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - build_start).count();
  std::printf("workspace: %zu records, %.1f MB file, %s in %.1f s\n", bench.record_count(),
              static_cast<double>(std::filesystem::file_size(bench.workspace_file())) / 1e6,
              reused ? "reused" : "built", build_seconds);

  std::size_t payload_bytes = 0;
  const Timing floor = measure(repetitions, [&] {
    // Opened anew in each repetition, so the floor includes the cost of opening the file.
    ferno::Connection db = ferno::Connection::open(bench.workspace_file());
    ferno::Statement statement = db.prepare("SELECT payload FROM records");
    // Reset for each repetition; otherwise the size printed below would be the sum over all of
    // them.
    payload_bytes = 0;
    while (statement.step()) payload_bytes += statement.text(0).size();
    return payload_bytes;
  });
  std::printf("payload bytes: %.1f MB\n\n", static_cast<double>(payload_bytes) / 1e6);
  print("floor: one SELECT reading every payload byte", floor);

  const Timing snapshot_time = measure(repetitions, [&] { return bench.call("desktop_snapshot", Json::object()); });
  print("desktop_snapshot (reply built)", snapshot_time);
  // One more reply, fetched outside any timing, so that the next line measures the writing of JSON
  // text alone.
  const Json snapshot = bench.call("desktop_snapshot", Json::object());
  print("  reply written as JSON text", measure(repetitions, [&] { return ferno::json_text(snapshot); }));
  print_ratio("  snapshot / floor", snapshot_time, floor);
  const Timing snapshot_text_time = measure(repetitions, [&] { return bench.snapshot_text(); });
  print("desktop_snapshot (reply written from stored payload texts)", snapshot_text_time);
  print_ratio("  text snapshot / floor", snapshot_text_time, floor);

  // The start of the program asks only for what the running cycle's view reads.
  const Json scope = {{"scope", "current"}};
  const Json scoped = bench.call("desktop_snapshot", scope);
  std::size_t scoped_records = 0;
  // The records come grouped by table, so the total is the sum of the table lengths.
  for (const auto& table : scoped.at("records")) scoped_records += table.size();
  std::printf("\ncurrent cycle: %zu records kept (everyCycle %s), text reply %.1f MB of %.1f MB\n", scoped_records,
              scoped.at("everyCycle").get<bool>() ? "true" : "false",
              static_cast<double>(bench.call_text("desktop_snapshot", scope).size()) / 1e6,
              static_cast<double>(bench.snapshot_text().size()) / 1e6);
  const Timing scoped_time = measure(repetitions, [&] { return bench.call("desktop_snapshot", scope); });
  print("desktop_snapshot scope current (reply built)", scoped_time);
  print_ratio("  scoped / whole (reply built)", scoped_time, snapshot_time);
  const Timing scoped_text_time = measure(repetitions, [&] { return bench.call_text("desktop_snapshot", scope); });
  print("desktop_snapshot scope current (text)", scoped_text_time);
  print_ratio("  scoped text / whole text", scoped_text_time, snapshot_text_time);
  print_ratio("  scoped text / floor", scoped_text_time, floor);
  std::printf("\n");

  // After one saved entry the interface asks for what changed since the version it holds,
  // where it used to take the whole snapshot again.
  Json held = bench.call("desktop_snapshot", Json::object()).at("version");
  // Shared by both measurements that use `write_one_entry`, so the references run on: with seven
  // repetitions the first uses BENCH-0 to BENCH-6 and the second starts at BENCH-7.
  int entry = 0;
  const auto write_one_entry = [&] {
    bench.mutate("share_transactions", "insert",
                 {{"organization_id", bench.organization_id_},
                  {"cycle_id", bench.cycle_id_},
                  {"member_id", bench.members_[static_cast<std::size_t>(entry) % bench.members_.size()]},
                  {"kind", "savings"},
                  {"amount", 5000},
                  {"share_count", 0},
                  {"share_price", 0},
                  {"status", "posted"},
                  {"reference", numbered("BENCH", entry++)},
                  {"transaction_date", "2026-01-05"}},
                 Json::array());
  };
  const Timing changes_time = measure_after(repetitions, write_one_entry, [&] {
    std::string reply = bench.call_text("desktop_changes_since", {{"version", held}});
    // Reading the new version out of the reply happens inside the timed work, so the figure covers
    // that parse as well.
    held = Json::parse(reply).at("version");
    return reply;
  });
  print("desktop_changes_since after one write (text reply)", changes_time);
  // Uses the same write before each sample as the measurement above, so the ratio compares two
  // ways of learning about one entry.
  const Timing after_write_snapshot_time =
      measure_after(repetitions, write_one_entry, [&] { return bench.snapshot_text(); });
  print("desktop_snapshot after one write (text reply)", after_write_snapshot_time);
  print_ratio("  full snapshot / changes since", after_write_snapshot_time, changes_time);

  // One equality condition, used for two tables. Member 7 is among the 60 built, and has 25 of
  // 1,500 loans.
  const Json member_filter = Json::array({{{"column", "member_id"}, {"operator", "eq"}, {"value", "member-7"}}});
  print("query share_transactions (eq member_id)",
        measure(repetitions, [&] { return bench.mutate("share_transactions", "query", nullptr, member_filter); }));
  print("query loans (eq member_id)",
        measure(repetitions, [&] { return bench.mutate("loans", "query", nullptr, member_filter); }));

  // The last loan is of the running cycle: a closed cycle's loan takes no change.
  const Json loan_by_id =
      Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", numbered("loan", sizes.loans - 1)}}});
  // Writes the status the loan was built with, so the repetitions all find and leave the row in
  // the same state.
  print("update one loan by id (" + std::to_string(sizes.loans) + "-row table)", measure(repetitions, [&] {
          return bench.mutate("loans", "update", {{"status", "active"}}, loan_by_id);
        }));
  const Json member_by_id = Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", "member-7"}}});
  print("update one member by id (60-row table)", measure(repetitions, [&] {
          return bench.mutate("members", "update", {{"notes", "imebadilishwa"}}, member_by_id);
        }));

  // Makes rows for the same share-out and member pairs as the build, with other figures. They
  // carry no id, so the match with a stored line rests on the conflict columns: row 60 is
  // shareout-1 with member-0.
  const auto share_out_upsert = [&](int lines) {
    Json rows = Json::array();
    for (int i = 0; i < lines; ++i) {
      rows.push_back({{"organization_id", bench.organization_id_},
                      {"share_out_cycle_id", numbered("shareout", i / kMembers)},
                      {"member_id", bench.members_[static_cast<std::size_t>(i % kMembers)]},
                      {"eligible_shares", 121},
                      {"gross_payout", 1460000.5},
                      {"deductions", 0},
                      {"final_payout", 1460000.5},
                      {"calculation_details", Json::object()}});
    }
    return rows;
  };
  // Both payloads are built ahead, so the timings below leave that work out.
  const Json sixty = share_out_upsert(60);
  const Json six_hundred = share_out_upsert(600);
  const std::string lines = std::to_string(sizes.share_out_lines);
  print("upsert 60 share-out lines into " + lines + " rows", measure(repetitions, [&] {
          return bench.mutate("share_out_lines", "upsert", sixty, Json::array(), "share_out_cycle_id,member_id");
        }));
  print("upsert 600 share-out lines into " + lines + " rows", measure(repetitions, [&] {
          return bench.mutate("share_out_lines", "upsert", six_hundred, Json::array(), "share_out_cycle_id,member_id");
        }));

  // Without these forty ids the wrap in `meeting_batch` would name the first forty members twice.
  // They are added only now because the entries written above pick members by the length of this
  // list.
  for (int m = kMembers; m < 100; ++m) bench.members_.push_back(numbered("member", m));
  // Goes on from the first number the build left unused, so every repetition posts a meeting with
  // a date of its own; after 300 meetings the first is dated 2020-11-21.
  int next_meeting = sizes.meetings;
  print("post a 100-member meeting", measure(repetitions, [&] {
          return bench.call("desktop_post_meeting_batch",
                            {{"payload", meeting_batch(bench, next_meeting++, 100, bench.cycle_id_)}});
        }));

  if (!keep) {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed cleanup does not spoil a
    // finished run.
    std::filesystem::remove_all(user_dir, ignored);
  }
  return 0;
}
