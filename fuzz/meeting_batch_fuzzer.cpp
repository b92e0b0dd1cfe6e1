// `desktop_post_meeting_batch` through `dispatch`: the input is the batch text, sent as the
// command's `payload` argument. Properties: the host never crashes; a posted meeting is whole
// (one attendance row per entry, and totals equal to the money rows written for it); a refused
// batch leaves every stored row as it was; the file stays sound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_workspace.h"
#include "host/json_text.h"

namespace {

using ferno::Json;
using ferno::fuzzing::require;

struct PostedMeeting {
  std::string id;
  long long total = 0;
  long long received = 0;
};

// Counts on the starting workspace holding no meeting, so that the one row found is the batch's
// own. No row, or a second one, stops the run.
PostedMeeting only_meeting(ferno::fuzzing::FuzzWorkspace& workspace) {
  ferno::Connection file = workspace.open_file();
  ferno::Statement meetings = file.prepare(
      "SELECT json_extract(payload, '$.id'), json_extract(payload, '$.expected_total'), "
      "json_extract(payload, '$.received_total') FROM records WHERE table_name = 'meetings'");
  require(meetings.step(), "a posted batch wrote no meeting");
  // Copied out before the next step, which ends the life of SQLite's column text.
  PostedMeeting meeting{std::string(meetings.text(0)), std::stoll(std::string(meetings.text(1))),
                        std::stoll(std::string(meetings.text(2)))};
  require(!meetings.step(), "a posted batch wrote two meetings");
  return meeting;
}

long long money_written(ferno::fuzzing::FuzzWorkspace& workspace, const std::string& meeting_id) {
  ferno::Connection file = workspace.open_file();
  // Adds up the amounts in both money tables that carry this meeting's id. A sum over no rows is
  // NULL, so coalesce makes it 0 for a meeting without money.
  ferno::Statement sum = file.prepare(
      "SELECT coalesce(sum(json_extract(payload, '$.amount')), 0) FROM records "
      "WHERE table_name IN ('share_transactions', 'jamii_contributions') "
      "AND json_extract(payload, '$.meeting_id') = ?1");
  sum.bind(1, meeting_id);
  require(sum.step(), "sum returned no row");
  return std::stoll(std::string(sum.text(0)));
}

void require_whole_meeting(ferno::fuzzing::FuzzWorkspace& workspace, const std::string& arguments) {
  const Json batch = ferno::parse_json(arguments).at("payload");
  const Json* entries = batch.is_object() && batch.contains("p_entries") ? &batch["p_entries"] : nullptr;
  // A batch without p_entries, or with something other than an array there, counts as zero entries
  // and must have no attendance rows.
  const long long entry_count = entries != nullptr && entries->is_array() ? static_cast<long long>(entries->size()) : 0;
  const PostedMeeting meeting = only_meeting(workspace);
  require(workspace.count_where("meeting_attendance", "meeting_id", meeting.id) == entry_count,
          "attendance rows do not match the entries");
  require(meeting.total == meeting.received, "expected and received totals differ");
  // With the check above, three figures have to agree: share rows of 5000 and jamii rows of 2000
  // need both totals to be 7000.
  require(money_written(workspace, meeting.id) == meeting.total, "the meeting total is not its money rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Created once, on the first input; reset then gives each input the same rows without building
  // the workspace again.
  static ferno::fuzzing::FuzzWorkspace workspace;
  workspace.reset();
  // The input goes in unquoted: {"p_entries":[]} is sent as {"payload":{"p_entries":[]}}, and text
  // that is not JSON reaches the host as it is. The size is passed because the input bytes have no
  // ending zero to rely on.
  const std::string arguments = "{\"payload\":" + std::string(reinterpret_cast<const char*>(data), size) + "}";
  const ferno::CommandOutcome outcome = workspace.run("desktop_post_meeting_batch", arguments);
  if (outcome.ok) {
    require(outcome.reply.is_null(), "a posted batch replied something");
    require_whole_meeting(workspace, arguments);
  } else {
    ferno::fuzzing::require_sound_error(outcome);
    require(workspace.records_text() == workspace.initial_records_text(), "a refused batch changed rows");
  }
  require(workspace.file_is_sound(), "the workspace file failed its check");
  return 0;
}
