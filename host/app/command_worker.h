#pragma once
// Runs host commands one at a time, in the order they were submitted, on one worker thread,
// so a long command never blocks the caller's thread (the window's event loop or an HTTP
// connection) and two commands never run at once.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/commands.h"

namespace ferno {

class CommandWorker {
 public:
  // Called on the worker thread with the command's outcome.
  using Done = std::function<void(CommandTextOutcome)>;

  // `app` and `state` must outlive the worker.
  CommandWorker(const Application& app, DesktopState& state);
  // Runs every command already submitted, then stops the thread.
  ~CommandWorker();

  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;

  void submit(std::string command, std::string arguments_json, Done done);

 private:
  struct Job {
    std::string command;
    std::string arguments_json;
    Done done;
  };

  void work();

  const Application& app_;
  DesktopState& state_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last member: starts after the queue exists
};

}  // namespace ferno
