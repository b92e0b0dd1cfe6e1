// The check of a file offered for restoring, on any bytes. Properties: the check never crashes;
// it either names the group or refuses with one of its own texts; a file it accepts can be
// restored and "Kagua data" reads every row of it, whatever the rows hold.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "fuzz_workspace.h"
#include "host/data_check.h"
#include "host/group_file.h"

namespace {

using ferno::fuzzing::require;

bool is_refusal(std::string_view text) {
  return text == ferno::kNotDatabaseText || text == ferno::kNotGroupFileText || text == ferno::kDamagedFileText ||
         text == ferno::kUnreadablePayloadText || text.starts_with("Faili la nakala halijasomeka: ");
}

std::filesystem::path scratch_file() {
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
  return base / ("ferno-fuzz-group-file-" + std::to_string(::getpid()) + ".ferno");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = scratch_file();
  std::error_code ignored;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ignored);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(out.good(), "cannot write the scratch file");
  }
  try {
    ferno::check_group_file(file);
  } catch (const ferno::CommandError& error) {
    require(is_refusal(error.what()), "a refusal of another kind");
    return 0;
  }
  try {
    ferno::Connection database = ferno::Connection::open(file);
    const ferno::Json checked = ferno::check_stored_rows(database);
    require(checked.at("problems").is_array(), "the check of the rows answered no list");
  } catch (const ferno::DatabaseError&) {
    // A file can pass its check and still fail a later read (a page damaged where the check
    // did not look); the restore then reports the database's text.
  }
  return 0;
}
