#pragma once
// Killing a helper program at random moments: the clock that picks the moments, and the
// start, kill and reading of one run.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"

namespace ferno::testing {

// Kill moments fall between the start and this many times the time the helper takes to
// acknowledge its first write, so most kills hit a running write whatever the machine's speed.
inline constexpr double kKillWindowInFirstWrites = 2.5;

// Random moments, reproducible from the seed printed with the results.
class KillClock {
 public:
  explicit KillClock(std::chrono::microseconds first_write)
      : window_(std::chrono::duration_cast<std::chrono::microseconds>(first_write * kKillWindowInFirstWrites)),
        seed_(std::random_device{}()),
        random_(seed_) {}
  std::chrono::microseconds next() {
    return std::chrono::microseconds(std::uniform_int_distribution<long long>(0, window_.count())(random_));
  }
  unsigned seed() const { return seed_; }
  std::chrono::microseconds window() const { return window_; }

 private:
  std::chrono::microseconds window_;
  unsigned seed_;
  std::mt19937 random_;
};

// How long a helper takes from its start to its first acknowledgement that starts with `kind`.
inline std::chrono::microseconds time_to_first_write(const std::string& program,
                                                     const std::vector<std::string>& arguments,
                                                     std::string_view kind = "") {
  const auto start = std::chrono::steady_clock::now();
  ChildProcess helper(program, arguments);
  std::string line;
  do {
    line = helper.read_line();
    EXPECT_FALSE(line.starts_with("error")) << line;
  } while (!line.empty() && !line.starts_with(kind));
  EXPECT_FALSE(line.empty()) << program << " acknowledged nothing";
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

// Lines acknowledged by a helper, by kind (the first word): the rest of each line.
using Acknowledgements = std::map<std::string, std::set<std::string>>;

// Starts a helper, kills it after a random moment and records what it acknowledged.
inline void run_and_kill(const std::string& program, const std::vector<std::string>& arguments, KillClock& clock,
                         Acknowledgements& acknowledged) {
  ChildProcess helper(program, arguments);
  std::this_thread::sleep_for(clock.next());
  helper.kill_now();
  for (const std::string& line : helper.remaining_lines()) {
    const std::size_t space = line.find(' ');
    acknowledged[line.substr(0, space)].insert(space == std::string::npos ? "" : line.substr(space + 1));
  }
}

}  // namespace ferno::testing
