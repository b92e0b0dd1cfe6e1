// The page's command message and the one worker that runs commands in arrival order.

#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/app/command_call.h"
#include "host/app/command_worker.h"
#include "host/desktop_state.h"
#include "tests/desktop/temp_dir.h"

namespace ferno {
namespace {

// Follows a page's command from message text to answer. parse_command_call splits the message into
// a command name and argument text, CommandWorker runs that command on its own thread against an
// Application and a DesktopState, and outcome_envelope turns the outcome into the JSON the page
// receives. The first tests call the parse and envelope functions directly with tables of cases;
// the fixture tests run a real worker on a fresh data directory. Outcomes arrive on the worker's
// thread, so a test waits on a promise or for the worker's destruction before it reads them.
TEST(CommandCall, ReadsCommandAndArguments) {
  const struct {
    const char* message;
    bool valid;
    const char* command;
    // Compared as exact text, so spacing and number form count: a missing "args" becomes {}, and
    // -0 comes back as -0.0. Not read when valid is false.
    const char* arguments;
  } cases[] = {
      {R"({"command":"desktop_login","args":{"workspaceId":"w1"}})", true, "desktop_login", R"({"workspaceId":"w1"})"},
      {R"({"command":"desktop_bootstrap"})", true, "desktop_bootstrap", "{}"},
      {R"({"command":"desktop_bootstrap","args":[1]})", true, "desktop_bootstrap", "[1]"},
      {R"({"command":42,"args":{}})", false, "", ""},
      {R"({"args":{}})", false, "", ""},
      {R"(["desktop_bootstrap"])", false, "", ""},
      {R"({"command":"desktop_bootstrap")", false, "", ""},
      {"", false, "", ""},
      // A repeated key inside the arguments is left for the command to refuse with its own
      // text: the arguments go on as written. One in the call itself is refused here.
      {R"({"command":"desktop_login","args":{"workspaceId":"a","workspaceId":"b"}})", true, "desktop_login",
       R"({"workspaceId":"a","workspaceId":"b"})"},
      {"\xEF\xBB\xBF { \"args\" : [{\"a\":\"}\\\"\",\"a\":2}] ,\n\"command\":\"desktop_bootstrap\" }", true,
       "desktop_bootstrap", R"([{"a":"}\"","a":2}])"},
      {R"({"command":"desktop_login","command":"desktop_logout","args":{}})", false, "", ""},
      {R"({"command":"desktop_login","args":{"a":1,"a":1},"args":{}})", false, "", ""},
      {R"({"args":{"a":1,"a":1},"command":"desktop_login","command":"desktop_logout"})", false, "", ""},
      {R"({"args":{"a":1,"a":1},"command":7})", false, "", ""},
      {R"({"command":"desktop_login","args":{"a":1,"a":tru}})", false, "", ""},
      {R"({"command":"desktop_mutate","args":{"n":-0}})", true, "desktop_mutate", R"({"n":-0.0})"},
  };
  for (const auto& c : cases) {
    const auto call = parse_command_call(c.message);
    ASSERT_EQ(call.has_value(), c.valid) << c.message;
    // A refused message has no call to look into, so the loop goes on to the next case.
    if (!call) continue;
    EXPECT_EQ(call->command, c.command);
    EXPECT_EQ(call->arguments_json, c.arguments);
  }
}

TEST(CommandCall, RefusesNestingTooDeepToHandle) {
  // The 100,000 opening brackets are matched by as many closing ones, so the text is well-formed
  // JSON and its depth alone is the reason for refusal.
  const std::string deep = std::string(R"({"command":"desktop_mutate","args":)") + std::string(100000, '[') +
                           std::string(100000, ']') + "}";
  EXPECT_FALSE(parse_command_call(deep).has_value());
}

TEST(CommandCall, OutcomeEnvelopeCarriesReplyOrErrorText) {
  using nlohmann::json;
  // An outcome holds the success flag, the reply as JSON text and the error text. The reply is
  // embedded as JSON, not as a quoted string: {"installId":"x"} arrives as an object and the text
  // null as a JSON null.
  const struct {
    CommandTextOutcome outcome;
    json envelope;
  } cases[] = {
      {{true, R"({"installId":"x"})", {}}, json{{"ok", true}, {"reply", {{"installId", "x"}}}}},
      {{true, "null", {}}, json{{"ok", true}, {"reply", nullptr}}},
      {{false, {}, "Kikao kimeisha."}, json{{"ok", false}, {"error", "Kikao kimeisha."}}},
      // A text that is not UTF-8 still gives a readable answer instead of an exception.
      {{false, {}, "bad \xff byte"}, json{{"ok", false}, {"error", "bad \xef\xbf\xbd byte"}}},
  };
  // Comparing parsed values keeps key order and spacing out of the check, and the parse throws if
  // an envelope is not valid JSON.
  for (const auto& c : cases) EXPECT_EQ(json::parse(outcome_envelope(c.outcome)), c.envelope);
}

class CommandWorkerTest : public ::testing::Test {
 protected:
  // Declared first, so the directory exists before app_ refers to it and is removed only after the
  // other members are gone.
  TempDir data_dir_;
  Application app_{[this] { return PlatformPath{true, data_dir_.path().string(), {}}; }};
  DesktopState state_;
};

// Outcomes come back one after another, in submission order, from one thread that is not
// the caller's.
TEST_F(CommandWorkerTest, RunsCommandsOneAtATimeInArrivalOrder) {
  // These locals are declared outside the worker's block because the callbacks hold references to
  // them and must not outlive them.
  std::mutex mutex;
  std::vector<std::string> finished;
  std::vector<std::thread::id> threads;
  std::promise<void> all_done;
  const std::vector<std::string> commands = {"desktop_bootstrap", "desktop_logout", "desktop_snapshot",
                                             "no_such_command", "desktop_bootstrap"};
  {
    CommandWorker worker(app_, state_);
    for (const std::string& command : commands) {
      worker.submit(command, "{}", [&, command](CommandTextOutcome outcome) {
        std::lock_guard lock(mutex);
        finished.push_back(command + (outcome.ok ? ":ok" : ":error"));
        threads.push_back(std::this_thread::get_id());
        // Only the fifth outcome makes the sizes equal, so the promise is set once; a second
        // set_value would throw.
        if (finished.size() == commands.size()) all_done.set_value();
      });
    }
    // All five outcomes are in before the worker is destroyed, so this test does not depend on how
    // stopping treats queued commands.
    all_done.get_future().wait();
  }
  // The snapshot fails because nobody is signed in, and the unknown name fails too, yet the last
  // bootstrap succeeds: a failed command does not hold up those behind it.
  EXPECT_EQ(finished, (std::vector<std::string>{"desktop_bootstrap:ok", "desktop_logout:ok", "desktop_snapshot:error",
                                                 "no_such_command:error", "desktop_bootstrap:ok"}));
  for (const auto& id : threads) {
    EXPECT_EQ(id, threads.front());
    EXPECT_NE(id, std::this_thread::get_id());
  }
}

// What the window's bridge does with a call: read it, run it on the worker, answer the envelope.
TEST_F(CommandWorkerTest, RepeatedArgumentKeysAnswerTheCommandsOwnText) {
  const struct {
    const char* message;
    const char* error;
  } cases[] = {
      {R"({"command":"desktop_login","args":{"workspaceId":"a","workspaceId":"b"}})",
       "invalid args `workspaceId` for command `desktop_login`: duplicate field `workspaceId`"},
      {R"({"command":"desktop_mutate","args":{"request":{"table":"members","table":"fines","action":"query",)"
       R"("payload":null,"filters":[],"select":false,"single":false}}})",
       "invalid args `request` for command `desktop_mutate`: duplicate field `table`"},
      {R"({"args":{"requests":[{"table":"members","table":"fines"}]},"command":"desktop_mutate_batch"})",
       "invalid args `requests` for command `desktop_mutate_batch`: duplicate field `table`"},
  };
  CommandWorker worker(app_, state_);
  for (const auto& c : cases) {
    auto call = parse_command_call(c.message);
    ASSERT_TRUE(call.has_value()) << c.message;
    // Each call has its own promise, and get() below blocks until it is set, so one call is
    // answered before the next is submitted.
    std::promise<std::string> envelope;
    worker.submit(call->command, call->arguments_json,
                  [&envelope](CommandTextOutcome outcome) { envelope.set_value(outcome_envelope(outcome)); });
    EXPECT_EQ(nlohmann::json::parse(envelope.get_future().get()),
              (nlohmann::json{{"ok", false}, {"error", c.error}}));
  }
  // The arguments are refused before any storage is touched, so not even the program's data
  // directory appears.
  EXPECT_FALSE(std::filesystem::exists(data_dir_.path() / "tz.jaleko.ferno"));
}

// Closing the program while commands wait still runs them: a queued write is never lost.
TEST_F(CommandWorkerTest, StoppingRunsEveryQueuedCommand) {
  // Needs no lock: the callbacks run on the one worker thread, and the test reads the count only
  // after the worker is destroyed.
  int finished = 0;
  {
    CommandWorker worker(app_, state_);
    for (int i = 0; i < 3; ++i) worker.submit("desktop_bootstrap", "{}", [&finished](CommandTextOutcome) { ++finished; });
  }
  EXPECT_EQ(finished, 3);
  // Bootstrap creates this database, which shows that the commands themselves ran and not just
  // their callbacks.
  EXPECT_TRUE(std::filesystem::exists(data_dir_.path() / "tz.jaleko.ferno" / "ferno-global.sqlite3"));
}

}  // namespace
}  // namespace ferno
