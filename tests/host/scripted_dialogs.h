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
  bool replacing_asked = false;  // whether the save dialog asked before returning an existing file

  std::optional<std::filesystem::path> choose_save_path(const std::string& suggested_name) override {
    offered_names.push_back(suggested_name);
    return save_answer;
  }
  std::optional<std::filesystem::path> choose_open_path() override { return open_answer; }
  bool asks_before_replacing() const override { return replacing_asked; }
};

}  // namespace ferno::testing
