#pragma once
// Whole copies of a group's database file: writing one safely while the program runs,
// checking one completely before it may replace anything, and putting files in place so that
// a crash leaves either the old file or the new one.

#include <filesystem>
#include <string>
#include <string_view>

namespace ferno {

// Refusals of a file offered for restoring, one for each way it can be wrong.
inline constexpr std::string_view kNotDatabaseText = "Faili hili si nakala ya FERNO: halina muundo wa hifadhidata.";
inline constexpr std::string_view kNotGroupFileText =
    "Faili hili ni hifadhidata lakini si nakala ya kikundi cha FERNO.";
inline constexpr std::string_view kDamagedFileText = "Nakala hii imeharibika au haijakamilika; haiwezi kurejeshwa.";
inline constexpr std::string_view kUnreadablePayloadText = "Nakala hii ina rekodi isiyosomeka; haiwezi kurejeshwa.";

// What a checked group file holds that tells which group it is.
struct GroupFileFacts {
  std::string organization_id;
  std::string organization_name;
};

// Writes a consistent copy of the database `source` to `target`. The copy is taken with the
// online backup (one read transaction, so writes of other connections never show half), made
// self-contained (no log file beside it), flushed to disk beside the target and renamed over
// it. Nothing is left at `target` or beside it on failure. Throws CommandError
// "Nakala haijahifadhiwa: {reason}".
void copy_group_file(const std::filesystem::path& source, const std::filesystem::path& target);

// Checks a file completely: an SQLite file whose size matches its header, that passes the
// integrity check, has the workspace tables, an organization and an active user, and whose
// every payload reads as a JSON object. Throws CommandError with one of the texts above.
// Opening the file may change it (a log may be applied), so check a private copy.
GroupFileFacts check_group_file(const std::filesystem::path& file);

// Copies any file byte for byte to `target` (created anew) and flushes it. Throws CommandError
// "{prefix}{system text}".
void copy_plain_file(const std::filesystem::path& source, const std::filesystem::path& target, std::string_view prefix);

// Turns a database file into one self-contained file (no write-ahead log) and flushes it.
// Throws CommandError "{prefix}{reason}".
void seal_database_file(const std::filesystem::path& file, std::string_view prefix);

// `wanted` when nothing is there, else the first of "{stem}-2{extension}", "{stem}-3{extension}",
// ... beside it that is free: a file the user has not agreed to replace is never written over.
std::filesystem::path unused_path(const std::filesystem::path& wanted);

// Renames `from` over `to` and flushes the directory, so the change survives a power cut.
// Throws CommandError "{prefix}{system text}".
void move_into_place(const std::filesystem::path& from, const std::filesystem::path& to, std::string_view prefix);

}  // namespace ferno
