/*
 * Works out which Edge executable to start and the exact command line for it. Folder lookup and
 * the existence test are passed in as functions, so nothing here queries the system directly. The
 * candidate list keeps its order of preference, since first_existing stops at the first hit.
 */
#include "host/app/edge_launch.h"

namespace ferno {

std::vector<std::filesystem::path> edge_candidates(const std::filesystem::path& registered,
                                                   const std::function<std::optional<std::wstring>(const wchar_t*)>& folder) {
  std::vector<std::filesystem::path> candidates;
  if (!registered.empty()) candidates.push_back(registered);
  const std::filesystem::path below = std::filesystem::path(L"Microsoft") / L"Edge" / L"Application" / L"msedge.exe";
  for (const wchar_t* name : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    // A missing and an empty folder are skipped alike: joining to an empty base would give a
    // relative path.
    if (const std::optional<std::wstring> base = folder(name); base && !base->empty()) {
      candidates.push_back(std::filesystem::path(*base) / below);
    }
  }
  return candidates;
}

std::optional<std::filesystem::path> first_existing(const std::vector<std::filesystem::path>& candidates,
                                                    const std::function<bool(const std::filesystem::path&)>& exists) {
  for (const std::filesystem::path& candidate : candidates) {
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::wstring quoted_argument(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote, so a run is held until the next character shows
    // which case applies. Two before a quote become five, four for the pair and one to escape the
    // quote; two before a letter stay two.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // A run at the end meets the closing quote, which a single backslash would escape, so one
  // becomes two.
  quoted.append(2 * backslashes, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring edge_command_line(const std::filesystem::path& edge, std::string_view url,
                               const std::filesystem::path& profile) {
  const std::wstring wide_url(url.begin(), url.end());  // the loopback address is ASCII
  return quoted_argument(edge.wstring()) + L" " + quoted_argument(L"--app=" + wide_url) + L" " +
         quoted_argument(L"--user-data-dir=" + profile.wstring()) + L" --no-first-run --no-default-browser-check";
}

}  // namespace ferno
