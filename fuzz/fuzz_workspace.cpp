/*
 * Builds one workspace in a temporary directory and lets every fuzz input start from the same
 * file. The constructor creates the group through dispatch, adds rows by direct SQL, and then
 * keeps two snapshots: the file's bytes, which reset writes back, and the rows as text, which a
 * target compares with records_text after a refused request. A target calls reset first, then run,
 * then the checks, which read the file through connections opened for that one call.
 */
#include "fuzz_workspace.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "host/text.h"

namespace ferno::fuzzing {
namespace {

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  // Truncation matters when the last input made the file longer: without it the old tail would
  // stay behind the restored bytes.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "cannot restore the workspace file");
}

// In memory when the system offers it: each input writes and syncs the file, and the disk's
// sync time would otherwise decide the fuzzing speed.
std::filesystem::path make_temp_dir() {
  std::error_code error;
  // With the error_code form a missing /dev/shm counts as no directory instead of throwing, and
  // the system's temporary directory is taken.
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "ferno-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string, and
  // pattern holds the real path afterwards.
  require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary directory");
  return pattern;
}


void store_raw_row(Connection& workspace, std::string_view table, std::string_view id, std::string_view payload) {
  workspace
      .prepare(
          "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
          "VALUES (?1, ?2, ?3, '2024-01-01T00:00:00+00:00', '2024-01-01T00:00:00+00:00')")
      .bind(1, table)
      .bind(2, id)
      .bind(3, payload)
      .run();
}

}  // namespace

FuzzWorkspace::FuzzWorkspace() : user_dir_(make_temp_dir()) {
  // Has to be set before the first run, so that the host puts the workspace under user_dir_, where
  // file_ is looked for below.
  app_.user_data_dir = [dir = user_dir_] { return PlatformPath{true, dir.string(), ""}; };
  const CommandOutcome created =
      run("desktop_create_workspace",
          R"({"organizationName":"Kikundi cha Majaribio","email":"mwenyekiti@example.com","phone":"0700000000"})");
  require(created.ok, "cannot create the fuzzing workspace");
  file_ =
      user_dir_ / kBundleIdentifier / "workspaces" / (created.reply.at("workspaceId").get<std::string>() + ".sqlite3");
  // The extra rows go in before both snapshots. If the bytes were read earlier, the first reset
  // would drop these rows and the file would no longer match initial_records_.
  add_extra_rows();
  initial_bytes_ = read_bytes(file_);
  initial_records_ = records_text();
}

FuzzWorkspace::~FuzzWorkspace() {
  std::error_code ignored;
  std::filesystem::remove_all(user_dir_, ignored);
}

// Stored as rows of an older file may be, past the checks a write meets today: a cycle priced in
// a fraction of a shilling, a member without the fields the rules ask for, damaged payloads.
void FuzzWorkspace::add_extra_rows() {
  Connection workspace = open_file();
  // The seed inputs name the group "org": a second organization row, so that their rows can pass.
  const std::string organization_id(kOrganizationId);
  store_raw_row(workspace, "organizations", organization_id,
                json_text({{"id", organization_id}, {"name", "Kikundi cha Majaribio"}, {"status", "active"}}));
  store_raw_row(workspace, "cycles", kPricedCycleId,
                json_text({{"id", kPricedCycleId},
                           {"organization_id", organization_id},
                           {"name", "Mzunguko wa bei"},
                           {"starts_on", "2026-01-01"},
                           {"ends_on", "2026-12-31"},
                           {"share_price", 2500},
                           {"status", "active"}}));
  store_raw_row(workspace, "cycles", kFractionCycleId, json_text({{"id", kFractionCycleId}, {"share_price", 2500.5}}));
  store_raw_row(workspace, "members", kMemberId,
                json_text({{"id", kMemberId},
                           {"organization_id", organization_id},
                           {"member_no", "MCH-1"},
                           {"full_name", "Asha Juma"},
                           {"joined_on", "2026-01-05"},
                           {"status", "active"}}));
  store_raw_row(workspace, "members", "m2",
                json_text({{"id", "m2"},
                           {"organization_id", organization_id},
                           {"member_no", "MCH-2"},
                           {"full_name", "Neema Ally"},
                           {"joined_on", "2026-01-06"},
                           {"status", "active"}}));
  store_raw_row(workspace, "members", "member-baraka",
                json_text({{"id", "member-baraka"}, {"full_name", "Baraka Said"}, {"status", "inactive"}, {"shares", 5}}));
  store_raw_row(workspace, "cycles", kDamagedCycleId, "{\"share_price\":");
  store_raw_row(workspace, "loans", "loan-array", "[1,2,3]");
}

void FuzzWorkspace::reset() {
  // SQLite could replay a leftover write-ahead log over the restored file and bring back rows of
  // the last input, so the side files go first. One that does not exist is no error.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::remove(file_.string() + suffix, ignored);
  }
  write_bytes(file_, initial_bytes_);
}

CommandOutcome FuzzWorkspace::run(std::string_view command, std::string_view arguments_json) {
  // Only the file goes back on reset; app_ and state_ carry over from one input to the next.
  return dispatch(app_, state_, command, arguments_json);
}

std::string FuzzWorkspace::records_text() {
  Connection workspace = open_file();
  // The fixed order makes two texts comparable with ==. The time columns are not read, so a change
  // to them alone does not show.
  Statement rows = workspace.prepare("SELECT table_name, id, payload FROM records ORDER BY table_name, id");
  std::string text;
  while (rows.step()) {
    text.append(rows.text(0)).append("\t").append(rows.text(1)).append("\t").append(rows.text(2)).append("\n");
  }
  return text;
}

bool FuzzWorkspace::file_is_sound() {
  Connection workspace = open_file();
  Statement check = workspace.prepare("PRAGMA quick_check");
  // quick_check answers the single row "ok" when it finds nothing wrong and describes the problems
  // otherwise, so the first row decides.
  return check.step() && check.text(0) == "ok";
}

long long FuzzWorkspace::count_where(std::string_view table, std::string_view key, std::string_view value) {
  Connection workspace = open_file();
  // json_extract raises an error on malformed JSON such as the damaged cycle's payload, so CASE
  // tests json_valid first. A payload that fails gives NULL, which equals nothing, and its row is
  // not counted. The key meeting_id becomes the path $.meeting_id.
  Statement count = workspace.prepare(
      "SELECT count(*) FROM records WHERE table_name = ?1 "
      "AND CASE WHEN json_valid(payload) THEN json_extract(payload, '$.' || ?2) END = ?3");
  count.bind(1, table).bind(2, key).bind(3, value);
  require(count.step(), "count returned no row");
  return std::stoll(std::string(count.text(0)));
}

void require_sound_error(const CommandOutcome& outcome) {
  require(!outcome.error.empty(), "a failure without a text");
  require(valid_utf8(outcome.error) == outcome.error, "an error text that is not UTF-8");
}

}  // namespace ferno::fuzzing
