#pragma once
// One of two writers working on the same workspace at the same time: meetings, member
// inserts and share-out upserts in turn, with a log of what it was told.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands.h"
#include "host/json_text.h"
#include "host/sqlite.h"

namespace ferno::testing {

inline constexpr int kWritesPerWriter = 60;

// How a writer reaches the host: in this process or through a test server.
using CommandCaller = std::function<CommandOutcome(std::string_view command, const Json& arguments)>;

struct WriterLog {
  std::set<std::string> meetings;
  std::set<std::string> inserts;
  long long last_upserted_amount = -1;
  int refused_busy = 0;
  std::vector<std::string> other_errors;
};

// Writes kWritesPerWriter times; marks start with `writer`.
WriterLog write_in_turn(const CommandCaller& call, const std::string& writer);

// Runs two writers at once and checks the workspace afterwards: nothing refused, every
// acknowledged write present and whole, each writer's upserted line at its last amount.
void expect_two_writers_kept_everything(const CommandCaller& first, const CommandCaller& second, Connection& workspace);

}  // namespace ferno::testing
