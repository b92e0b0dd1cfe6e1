/*
 * Runs two threads that write to one workspace, each through its own caller, then compares what
 * the file holds with what each writer was told. The rows the writes refer to are stored first,
 * and both threads are joined before any log is read or the workspace checked. Marks begin with
 * the writer's name, so the two logs never overlap.
 */
#include "concurrent_writer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <thread>

#include "crash_plan.h"
#include "write_checks.h"

namespace ferno::testing {
namespace {

// The conflict key is member_id, so the upserts of one writer land on a single row and each
// replaces the amount before it.
Json share_out_upsert(const std::string& writer, int amount) {
  return {{"table", "share_out_lines"}, {"action", "upsert"}, {"payload", {{"member_id", writer}, {"amount", amount}}},
          {"filters", Json::array()},   {"select", false},    {"single", false},
          {"onConflict", "member_id"}};
}

std::set<std::string> both(const std::set<std::string>& first, const std::set<std::string>& second) {
  std::set<std::string> all = first;
  all.insert(second.begin(), second.end());
  return all;
}

}  // namespace

WriterLog write_in_turn(const CommandCaller& call, const std::string& writer) {
  WriterLog log;
  // With 60 writes each kind gets 20 turns: writer A posts meetings A-0 to A-57, inserts A-1 to
  // A-58 and upserts amounts 2 to 59, so 59 is the last amount.
  for (int n = 0; n < kWritesPerWriter; ++n) {
    const std::string mark = writer + "-" + std::to_string(n);
    CommandOutcome outcome;
    if (n % 3 == 0) outcome = call("desktop_post_meeting_batch", {{"payload", crash_meeting_batch(mark)}});
    if (n % 3 == 1) outcome = call("desktop_mutate", {{"request", crash_member_insert(mark)}});
    if (n % 3 == 2) outcome = call("desktop_mutate", {{"request", share_out_upsert(writer, n)}});
    if (!outcome.ok) {
      if (outcome.error.ends_with(kDatabaseBusyText)) {
        ++log.refused_busy;
      } else {
        log.other_errors.push_back(outcome.error);
      }
      // A refused write leaves no mark in the log, so the final comparison would expose one that
      // was stored all the same.
      continue;
    }
    if (n % 3 == 0) log.meetings.insert(mark);
    if (n % 3 == 1) log.inserts.insert(mark);
    if (n % 3 == 2) log.last_upserted_amount = n;
  }
  return log;
}

void expect_two_writers_kept_everything(const CommandCaller& first, const CommandCaller& second,
                                        Connection& workspace) {
  const CommandOutcome prepared = first("desktop_mutate_batch", {{"requests", crash_plan_rows()}});
  ASSERT_TRUE(prepared.ok) << prepared.error;
  WriterLog first_log;
  WriterLog second_log;
  // Each thread fills its own log, so the logs need no lock.
  std::thread first_writer([&] { first_log = write_in_turn(first, "A"); });
  std::thread second_writer([&] { second_log = write_in_turn(second, "B"); });
  first_writer.join();
  second_writer.join();

  std::cout << "concurrent writes: " << 2 * kWritesPerWriter << " sent, "
            << first_log.refused_busy + second_log.refused_busy << " refused as busy\n";
  // Each write holds the lock for milliseconds, far below the busy timeout: none may be refused.
  EXPECT_EQ(first_log.refused_busy + second_log.refused_busy, 0);
  EXPECT_EQ(first_log.other_errors, std::vector<std::string>{});
  EXPECT_EQ(second_log.other_errors, std::vector<std::string>{});
  const StoredWrites stored = expect_whole_writes(workspace);
  // Equality works both ways: a lost write fails, and so does a stored one that was never
  // acknowledged.
  EXPECT_EQ(stored.meetings, both(first_log.meetings, second_log.meetings));
  EXPECT_EQ(stored.inserts, both(first_log.inserts, second_log.inserts));
  const auto upserted = counts(workspace,
                               "SELECT json_extract(payload, '$.member_id'), "
                               "json_extract(payload, '$.amount') FROM records "
                               "WHERE table_name = 'share_out_lines'");
  EXPECT_EQ(upserted, (std::map<std::string, long long>{{"A", first_log.last_upserted_amount},
                                                        {"B", second_log.last_upserted_amount}}));
}

}  // namespace ferno::testing
