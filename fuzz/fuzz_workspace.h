#pragma once
// A signed-in workspace in a temporary data directory that every fuzz input starts from
// afresh, plus the checks the targets make after each input.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/commands.h"
#include "host/desktop_state.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno::fuzzing {

// Ids of rows the seed inputs refer to.
inline constexpr std::string_view kPricedCycleId = "cycle-priced";      // share_price 2500
inline constexpr std::string_view kFractionCycleId = "cycle-fraction";  // share_price 2500.5
inline constexpr std::string_view kDamagedCycleId = "cycle-damaged";    // payload is not JSON
inline constexpr std::string_view kMemberId = "member-asha";
inline constexpr std::string_view kOrganizationId = "org";

// Stops the process so that the fuzzer keeps the input that broke a property.
[[noreturn]] inline void property_broken(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) property_broken(what);
}

class FuzzWorkspace {
 public:
  // Creates the group with a few extra rows (members, priced and damaged cycles, a row whose
  // payload is a JSON array, a row whose payload is not JSON) and keeps its file as it is then.
  FuzzWorkspace();
  ~FuzzWorkspace();
  FuzzWorkspace(const FuzzWorkspace&) = delete;
  FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

  // Puts the workspace file back as it was after creation.
  void reset();

  CommandOutcome run(std::string_view command, std::string_view arguments_json);

  // Every records row as "table\tid\tpayload\n", in key order.
  std::string records_text();
  // The records text the workspace had after creation.
  const std::string& initial_records_text() const { return initial_records_; }

  // "ok" from the database's own structural check.
  bool file_is_sound();

  // Rows of one table whose payload field `key` holds `value` (compared as SQL text).
  long long count_where(std::string_view table, std::string_view key, std::string_view value);

  Connection open_file() const { return Connection::open(file_); }

 private:
  void add_extra_rows();

  std::filesystem::path user_dir_;
  std::filesystem::path file_;
  std::string initial_bytes_;
  std::string initial_records_;
  Application app_;
  DesktopState state_;
};

// Fails the run when an error text is empty or is not valid UTF-8 (it travels as a JSON string).
void require_sound_error(const CommandOutcome& outcome);

}  // namespace ferno::fuzzing
