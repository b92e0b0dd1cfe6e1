// `desktop_mutate` through `dispatch`: the input is the command's argument text.
// Properties: the host never crashes; a reply is {"data": ...}; a refused request leaves every
// stored row as it was; the file stays sound and every payload the host wrote is canonical.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_workspace.h"
#include "host/json_text.h"

namespace {

using ferno::fuzzing::require;

// Payloads the host wrote read back to the same canonical text. The two rows stored raw by
// the harness are left out: they were damaged on purpose.
void require_canonical_payloads(ferno::fuzzing::FuzzWorkspace& workspace) {
  ferno::Connection file = workspace.open_file();
  ferno::Statement rows = file.prepare(
      "SELECT payload FROM records WHERE NOT (table_name = 'cycles' AND id = 'cycle-damaged') "
      "AND NOT (table_name = 'loans' AND id = 'loan-array')");
  while (rows.step()) {
    const std::string_view payload = rows.text(0);
    const ferno::Json value = ferno::parse_json(payload);
    require(value.is_object(), "a written payload is not an object");
    require(ferno::json_text(value) == payload, "a written payload is not canonical");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ferno::fuzzing::FuzzWorkspace workspace;
  workspace.reset();
  const std::string_view arguments(reinterpret_cast<const char*>(data), size);
  const ferno::CommandOutcome outcome = workspace.run("desktop_mutate", arguments);
  if (outcome.ok) {
    require(outcome.reply.is_object() && outcome.reply.size() == 1 && outcome.reply.contains("data"),
            "a reply that is not a MutationResponse");
    require_canonical_payloads(workspace);
  } else {
    ferno::fuzzing::require_sound_error(outcome);
    require(workspace.records_text() == workspace.initial_records_text(), "a refused request changed rows");
  }
  require(workspace.file_is_sound(), "the workspace file failed its check");
  return 0;
}
