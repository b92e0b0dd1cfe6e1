#pragma once
// File dialogs that answer what the test set, and remember the names they were offered.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/file_dialogs.h"

namespace ferno::testing {

class ScriptedDialogs : public FileDialogs {
 public:
  std::optional<std::filesystem::path> save_answer;  // empty: the user cancels
  std::optional<std::filesystem::path> open_answer;
  std::vector<std::string> offered_names;

  std::optional<std::filesystem::path> choose_save_path(const std::string& suggested_name) override {
    offered_names.push_back(suggested_name);
    return save_answer;
  }
  std::optional<std::filesystem::path> choose_open_path() override { return open_answer; }
};

}  // namespace ferno::testing
