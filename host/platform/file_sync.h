#pragma once
// Forcing a file's contents, or a directory's entries, onto the disk.

#include <filesystem>
#include <system_error>

namespace ferno {

// Flushes a file or a directory to stable storage; the system's error when it cannot.
// Directories hold their entries durably once the rename returns on systems that journal
// them (NTFS); there the call only checks that the directory exists.
std::error_code sync_to_disk(const std::filesystem::path& path);

}  // namespace ferno
