#pragma once
// How the Windows program shows its interface: Microsoft Edge in app mode (a window of its own
// with no browser bar) on the loopback server's address, with a profile of its own in the
// program's data folder. Kept apart from the server and from Windows calls, so that what is
// started can be checked without a real Edge.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferno {

// Where Edge may be installed, most likely first: the path the system registers for
// msedge.exe (empty when none), then the usual folders below Program Files (x86), Program Files
// and the per-user LocalAppData. Folders the system does not name are left out.
std::vector<std::filesystem::path> edge_candidates(const std::filesystem::path& registered,
                                                   const std::function<std::optional<std::wstring>(const wchar_t*)>& folder);

// The first candidate for which `exists` holds.
std::optional<std::filesystem::path> first_existing(const std::vector<std::filesystem::path>& candidates,
                                                    const std::function<bool(const std::filesystem::path&)>& exists);

// The full command line that starts Edge on `url` in app mode with `profile` as its data
// directory, every argument quoted as Windows programs split them.
std::wstring edge_command_line(const std::filesystem::path& edge, std::string_view url,
                               const std::filesystem::path& profile);

// One argument quoted for CommandLineToArgvW: backslashes before a quote or the closing quote
// are doubled, quotes escaped.
std::wstring quoted_argument(std::wstring_view argument);

}  // namespace ferno
