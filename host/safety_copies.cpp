/*
 * Keeps copies of a workspace's database in a directory of its own: one for each day with a write,
 * thinned out to recent days and then one per week, and one before each restore. The file names
 * carry the kind and the day, so there is no separate index, and listing or rotating means reading
 * the directory. A daily copy that fails is noted in a small text file and does not stop the
 * write; a copy before a restore that fails throws, so that the restore does not go ahead. The
 * daily path copies first and rotates afterwards.
 */
#include "host/safety_copies.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <system_error>

#include "host/app_dir.h"
#include "host/group_file.h"
#include "host/host_ids.h"
#include "host/platform/utf8_path.h"
#include "host/session.h"
#include "host/text.h"

namespace ferno {
namespace {

constexpr std::string_view kExtension = ".ferno";
constexpr std::string_view kNotesFile = "notes.txt";
constexpr std::size_t kNotesKept = 20;
constexpr std::uint64_t kBytesPerMegabyte = 1024 * 1024;

// Must match what daily_name builds, or new copies would be neither listed nor rotated. The
// pattern has to match the whole name, and its first group is the day.
const std::regex kDailyName(R"(daily-(\d{4}-\d{2}-\d{2})\.ferno)");
// The six digits are the time of day, and the optional last number leaves room for a second copy
// made in the same second.
const std::regex kRestoreName(R"(restore-(\d{4}-\d{2}-\d{2})-\d{6}(-\d+)?\.ferno)");

struct ListedCopy {
  std::string file_name;
  std::string kind;  // "daily" or "restore" until the rotation tells daily from weekly
  std::string made_on;
  std::filesystem::file_time_type written;
  std::uintmax_t bytes = 0;
};

// Expects digits in the number positions, which the two patterns above ensure; std::stoi throws on
// other text. They do not rule out a date such as 2024-02-30, which ok() turns down here.
std::optional<std::chrono::sys_days> parse_day(const std::string& text) {
  if (text.size() != 10) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day);
}

// Weeks counted from the Monday 1970-01-05; days before it fall in week -1 and below.
long week_of(std::chrono::sys_days day) {
  // Day 0, 1970-01-01, was a Thursday, so the first Monday is day 4.
  const long since_monday = static_cast<long>(day.time_since_epoch().count()) - 4;
  // Integer division rounds toward zero, which would put the days just before that Monday in week
  // 0 too. The second form rounds down: -1 and -7 give week -1, and -8 gives week -2.
  return since_monday >= 0 ? since_monday / 7 : -((-since_monday + 6) / 7);
}

std::vector<ListedCopy> listed_copies(const std::filesystem::path& directory) {
  std::vector<ListedCopy> copies;
  std::error_code error;
  // With the error code passed in, a directory that does not exist yet gives an empty list instead
  // of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = utf8_of(entry.path().filename());
    std::smatch match;
    std::string kind;
    if (std::regex_match(name, match, kDailyName)) {
      kind = "daily";
    } else if (std::regex_match(name, match, kRestoreName)) {
      kind = "restore";
    } else {
      continue;
    }
    if (!parse_day(match[1].str()) || !entry.is_regular_file(error)) continue;
    copies.push_back({name, kind, match[1].str(), entry.last_write_time(error), entry.file_size(error)});
  }
  // Newest first. Dates written YYYY-MM-DD sort correctly as text, and copies of the same day are
  // ordered by when they were written.
  std::sort(copies.begin(), copies.end(), [](const ListedCopy& a, const ListedCopy& b) {
    return a.made_on != b.made_on ? a.made_on > b.made_on : a.written > b.written;
  });
  return copies;
}

std::vector<std::string> daily_days(const std::vector<ListedCopy>& copies) {
  std::vector<std::string> days;
  for (const ListedCopy& copy : copies) {
    if (copy.kind == "daily") days.push_back(copy.made_on);
  }
  return days;
}

std::string daily_name(const std::string& day) { return "daily-" + day + std::string(kExtension); }

// Removes the daily copies the rotation no longer keeps, and the parts of copies a stopped
// program left behind (hidden files).
void rotate(const std::filesystem::path& directory) {
  // Restore copies match neither branch below, so the rotation leaves them alone.
  std::vector<std::string> days;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = utf8_of(entry.path().filename());
    std::smatch match;
    if (name.starts_with(".")) {
      std::filesystem::remove(entry.path(), error);
    } else if (std::regex_match(name, match, kDailyName)) {
      days.push_back(match[1].str());
    }
  }
  std::sort(days.begin(), days.end(), std::greater<>());
  const std::vector<std::string> weekly = weekly_copy_days(days);
  // The days are sorted newest first, so the first kDailyCopiesKept are skipped and only older
  // ones are tested. If 7 were kept and 9 days were there, only indexes 7 and 8 could be removed,
  // and only if they are not weekly copies.
  for (std::size_t i = kDailyCopiesKept; i < days.size(); ++i) {
    if (std::find(weekly.begin(), weekly.end(), days[i]) == weekly.end()) {
      std::filesystem::remove(directory / daily_name(days[i]), error);
    }
  }
}

std::uint64_t free_bytes(const std::filesystem::path& directory) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(directory, error);
  // A disk that cannot be measured counts as full, so no copy is attempted on it.
  return error ? 0 : space.available;
}

// True when a copy of `database` leaves at least the configured free space on the disk.
bool room_for_copy(const Application& app, const std::filesystem::path& directory,
                   const std::filesystem::path& database) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(database, error);
  // With a minimum of 500 MB and a database of 20 MB, 520 MB must be free. A size that cannot be
  // read counts as 0, which leaves only the minimum to be met.
  return free_bytes(directory) >= app.safety_copies.min_free_bytes + (error ? 0 : size);
}

std::string low_disk_reason(const Application& app) {
  return "nafasi iliyobaki kwenye diski ni chini ya " +
         std::to_string(app.safety_copies.min_free_bytes / kBytesPerMegabyte) + " MB";
}

std::vector<std::pair<std::string, std::string>> read_notes(const std::filesystem::path& directory) {
  std::vector<std::pair<std::string, std::string>> notes;
  std::ifstream in(directory / kNotesFile);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first tab, so later tabs stay in the text; a line without one is skipped.
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) notes.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return notes;
}

// One note a day at most: every write of a day with a low disk would otherwise add one.
void note(const std::filesystem::path& directory, const std::string& day, const std::string& text) {
  std::vector<std::pair<std::string, std::string>> notes = read_notes(directory);
  // Looking at the last note is enough, because notes are appended in the order they are made.
  if (!notes.empty() && notes.back().first == day) return;
  notes.emplace_back(day, text);
  if (notes.size() > kNotesKept) notes.erase(notes.begin(), notes.end() - kNotesKept);
  std::ofstream out(directory / kNotesFile, std::ios::trunc);
  for (const auto& [note_day, note_text] : notes) out << note_day << '\t' << note_text << '\n';
}

std::string restore_copy_name(const std::filesystem::path& directory, Clock::time_point now) {
  const std::string stamp = host_timestamp(std::chrono::floor<std::chrono::seconds>(now));  // YYYY-MM-DDTHH:MM:SS+00:00
  // 2024-05-06T07:08:09+00:00 becomes restore-2024-05-06-070809; the colons are left out because
  // Windows does not allow them in file names.
  const std::string base =
      "restore-" + stamp.substr(0, 10) + "-" + stamp.substr(11, 2) + stamp.substr(14, 2) + stamp.substr(17, 2);
  return unused_path(directory / (base + std::string(kExtension))).filename().string();
}

std::filesystem::path prepared_dir(const Application& app, const std::string& workspace_id) {
  const std::filesystem::path directory = safety_copy_dir(app, workspace_id);
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw CommandError("Nakala ya usalama haijahifadhiwa: " + error.message());
  return directory;
}

}  // namespace

std::filesystem::path safety_copy_dir(const Application& app, const std::string& workspace_id) {
  return app_dir(app) / "backups" / workspace_id;
}

// Skips the newest kDailyCopiesKept days, then takes the newest day of each week, up to
// kWeeklyCopiesKept weeks. If 2024-05-12, 2024-05-11 and 2024-05-05 are left, the first and last
// are chosen: the 11th shares a Monday-to-Sunday week with the 12th. rotate and the listing both
// use this, so they agree on which copies are weekly.
std::vector<std::string> weekly_copy_days(std::vector<std::string> days) {
  std::sort(days.begin(), days.end(), std::greater<>());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  std::vector<std::string> weekly;
  std::set<long> weeks;
  for (std::size_t i = kDailyCopiesKept; i < days.size() && weeks.size() < kWeeklyCopiesKept; ++i) {
    const std::optional<std::chrono::sys_days> day = parse_day(days[i]);
    // insert reports false for a week already taken, which drops its older days.
    if (day && weeks.insert(week_of(*day)).second) weekly.push_back(days[i]);
  }
  return weekly;
}

void take_daily_copy(const Application& app, const std::string& workspace_id, const std::filesystem::path& database) {
  // Declared outside the try block so that the handler can still tell the day and the directory.
  std::string day;
  std::filesystem::path directory;
  try {
    day = iso_date(app.safety_copies.clock());
    directory = safety_copy_dir(app, workspace_id);
    // Only the first call of a day makes a copy, so the file holds the data as it was then.
    if (std::filesystem::exists(directory / daily_name(day))) return;
    directory = prepared_dir(app, workspace_id);
    if (!room_for_copy(app, directory, database)) {
      note(directory, day, "Nakala ya usalama ya " + day + " haikuhifadhiwa: " + low_disk_reason(app) + ".");
      return;
    }
    // The new copy comes before the rotation: if it fails, no older copy has been removed.
    copy_group_file(database, directory / daily_name(day));
    rotate(directory);
  } catch (const std::exception& failure) {
    try {
      // The directory is still empty when the clock or the path lookup failed, and then there is
      // nowhere to write a note.
      if (!directory.empty())
        note(directory, day, "Nakala ya usalama ya " + day + " haikuhifadhiwa. " + failure.what());
    } catch (...) {
      // Nothing more can be said; the write goes on.
    }
  } catch (...) {
    // The write goes on without its copy.
  }
}

std::string keep_copy_before_restore(const Application& app, const std::string& workspace_id,
                                     const std::filesystem::path& database) {
  // Nothing is caught here: a directory, disk space or copy failure reaches the caller, which must
  // not replace the current data unless this returns.
  const std::filesystem::path directory = prepared_dir(app, workspace_id);
  if (!room_for_copy(app, directory, database)) {
    throw CommandError("Nakala haijarejeshwa: " + low_disk_reason(app) +
                       ", hivyo nakala ya usalama ya data ya sasa haiwezi kuhifadhiwa.");
  }
  const std::string name = restore_copy_name(directory, app.safety_copies.clock());
  copy_group_file(database, directory / name);
  return name;
}

std::filesystem::path safety_copy_file(const Application& app, const std::string& workspace_id,
                                       const std::string& file_name) {
  const std::filesystem::path directory = safety_copy_dir(app, workspace_id);
  // The requested name is only compared with names found in the directory and is not used to build
  // a path, so a name with "../" in it matches nothing.
  for (const ListedCopy& copy : listed_copies(directory)) {
    if (copy.file_name == file_name) return directory / copy.file_name;
  }
  throw CommandError("Nakala hii ya usalama haipatikani.");
}

Json desktop_list_safety_copies(const Application& app, const DesktopState& state) {
  const LocalSession session = require_session(state);
  const std::filesystem::path directory = safety_copy_dir(app, session.workspace_id);
  const std::vector<ListedCopy> copies = listed_copies(directory);
  const std::vector<std::string> days = daily_days(copies);
  // Worked out afresh from the days present, as the file name says only "daily".
  const std::vector<std::string> weekly = weekly_copy_days(days);
  Json listed = Json::array();
  for (const ListedCopy& copy : copies) {
    const bool is_weekly =
        copy.kind == "daily" && std::find(weekly.begin(), weekly.end(), copy.made_on) != weekly.end();
    listed.push_back({{"fileName", valid_utf8(copy.file_name)},
                      {"kind", is_weekly ? "weekly" : copy.kind},
                      {"madeOn", copy.made_on},
                      {"bytes", copy.bytes}});
  }
  Json notes = Json::array();
  const auto stored = read_notes(directory);
  // The notes file runs from oldest to newest; reading it backwards puts the latest first, like
  // the copies.
  for (auto note_entry = stored.rbegin(); note_entry != stored.rend(); ++note_entry) {
    notes.push_back({{"date", valid_utf8(note_entry->first)}, {"text", valid_utf8(note_entry->second)}});
  }
  return Json{{"copies", std::move(listed)}, {"notes", std::move(notes)}};
}

}  // namespace ferno
