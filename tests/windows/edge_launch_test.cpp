// How the Windows program finds and starts Edge, checked without Edge.

#include "host/app/edge_launch.h"

#include <gtest/gtest.h>

#include <map>

namespace ferno {
namespace {

// The lambda stands in for the lookup of folder names and knows only two of them. Any other name
// gives nullopt, so the exact comparison also shows that an unknown folder adds no candidate.
TEST(EdgeLaunch, CandidatesComeRegisteredFirstThenTheUsualFolders) {
  const std::map<std::wstring, std::wstring> folders{{L"ProgramFiles(x86)", L"C:\\Program Files (x86)"},
                                                     {L"LOCALAPPDATA", L"C:\\Users\\Zuhura Müller\\AppData\\Local"}};
  const auto folder = [&](const wchar_t* name) -> std::optional<std::wstring> {
    const auto found = folders.find(name);
    if (found == folders.end()) return std::nullopt;
    return found->second;
  };
  const std::vector<std::filesystem::path> expected{
      L"D:\\Edge\\msedge.exe", L"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
      L"C:\\Users\\Zuhura Müller\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe"};
  EXPECT_EQ(edge_candidates(L"D:\\Edge\\msedge.exe", folder), expected);
  // With no registered path the list must start at the usual folders, which are the expected
  // entries from the second one on.
  EXPECT_EQ(edge_candidates({}, folder), std::vector<std::filesystem::path>(expected.begin() + 1, expected.end()));
}

TEST(EdgeLaunch, TheFirstExistingCandidateIsChosenAndNoneWhenNoneExists) {
  const std::vector<std::filesystem::path> candidates{L"A:\\msedge.exe", L"B:\\msedge.exe", L"C:\\msedge.exe"};
  // Builds a check under which exactly one path exists. The path is captured by value, so the
  // returned lambda does not depend on the argument's lifetime.
  const auto only = [](const std::filesystem::path& present) {
    return [present](const std::filesystem::path& file) { return file == present; };
  };
  EXPECT_EQ(first_existing(candidates, only(L"B:\\msedge.exe")), std::filesystem::path(L"B:\\msedge.exe"));
  EXPECT_EQ(first_existing(candidates, only(L"E:\\msedge.exe")), std::nullopt);
}

// Backslashes are doubled only in front of a quote, including the closing one. The folder's single
// trailing backslash thus becomes two, while those inside the path stay single. In the last case
// two backslashes before a quote become four, plus one that escapes the quote: five in all.
TEST(EdgeLaunch, ArgumentsAreQuotedAsWindowsSplitsThem) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases{
      {L"plain", L"\"plain\""},
      {L"C:\\Users\\Zuhura Müller\\", L"\"C:\\Users\\Zuhura Müller\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\\\"b", L"\"a\\\\\\\\\\\"b\""},
  };
  for (const auto& [argument, quoted] : cases) EXPECT_EQ(quoted_argument(argument), quoted);
}

// Each option that carries a value is quoted as a whole, name included, so the space in the
// profile path does not split it. The two fixed switches stay unquoted.
TEST(EdgeLaunch, EdgeOpensTheAddressInAppModeOnTheProgramsOwnProfile) {
  EXPECT_EQ(edge_command_line(L"C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe", "http://127.0.0.1:4711/",
                              L"C:\\Users\\Zuhura Müller\\AppData\\Local\\FERNO\\edge"),
            L"\"C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe\" \"--app=http://127.0.0.1:4711/\" "
            L"\"--user-data-dir=C:\\Users\\Zuhura Müller\\AppData\\Local\\FERNO\\edge\" --no-first-run "
            L"--no-default-browser-check");
}

}  // namespace
}  // namespace ferno
