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
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(out.good(), "cannot restore the workspace file");
}

// In memory when the system offers it: each input writes and syncs the file, and the disk's
// sync time would otherwise decide the fuzzing speed.
std::filesystem::path make_temp_dir() {
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "ferno-fuzz-XXXXXX").string();
  require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary directory");
  return pattern;
}

Json insert_request(std::string_view table, Json rows) {
  return {{"request",
           {{"table", table},
            {"action", "insert"},
            {"payload", std::move(rows)},
            {"filters", Json::array()},
            {"select", false},
            {"single", false}}}};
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
  app_.user_data_dir = [dir = user_dir_] { return PlatformPath{true, dir.string(), ""}; };
  const CommandOutcome created =
      run("desktop_create_workspace",
          R"({"organizationName":"Kikundi cha Majaribio","email":"mwenyekiti@example.com","phone":"0700000000"})");
  require(created.ok, "cannot create the fuzzing workspace");
  file_ =
      user_dir_ / kBundleIdentifier / "workspaces" / (created.reply.at("workspaceId").get<std::string>() + ".sqlite3");
  add_extra_rows();
  initial_bytes_ = read_bytes(file_);
  initial_records_ = records_text();
}

FuzzWorkspace::~FuzzWorkspace() {
  std::error_code ignored;
  std::filesystem::remove_all(user_dir_, ignored);
}

void FuzzWorkspace::add_extra_rows() {
  const Json cycles = Json::array({{{"id", kPricedCycleId}, {"share_price", 2500}, {"status", "active"}},
                                   {{"id", kFractionCycleId}, {"share_price", 2500.5}}});
  const Json members = Json::array({{{"id", kMemberId}, {"full_name", "Asha Juma"}, {"status", "active"}},
                                    {{"full_name", "Baraka Said"}, {"status", "inactive"}, {"shares", 5}}});
  require(run("desktop_mutate", json_text(insert_request("cycles", cycles))).ok, "cannot add cycles");
  require(run("desktop_mutate", json_text(insert_request("members", members))).ok, "cannot add members");
  Connection workspace = open_file();
  store_raw_row(workspace, "cycles", kDamagedCycleId, "{\"share_price\":");
  store_raw_row(workspace, "loans", "loan-array", "[1,2,3]");
}

void FuzzWorkspace::reset() {
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::remove(file_.string() + suffix, ignored);
  }
  write_bytes(file_, initial_bytes_);
}

CommandOutcome FuzzWorkspace::run(std::string_view command, std::string_view arguments_json) {
  return dispatch(app_, state_, command, arguments_json);
}

std::string FuzzWorkspace::records_text() {
  Connection workspace = open_file();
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
  return check.step() && check.text(0) == "ok";
}

long long FuzzWorkspace::count_where(std::string_view table, std::string_view key, std::string_view value) {
  Connection workspace = open_file();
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
