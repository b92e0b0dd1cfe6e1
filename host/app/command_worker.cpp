/*
 * A mutex-guarded queue links the callers to one worker thread: submit appends a job and wakes
 * work, which runs it with the lock released, so callers can keep queuing during a long command.
 */
#include "host/app/command_worker.h"

#include <utility>

namespace ferno {

CommandWorker::CommandWorker(const Application& app, DesktopState& state)
    : app_(app), state_(state), thread_([this] { work(); }) {}

CommandWorker::~CommandWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void CommandWorker::submit(std::string command, std::string arguments_json, Done done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(command), std::move(arguments_json), std::move(done)});
  }
  wake_.notify_one();
}

void CommandWorker::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Stopping counts only once the queue is empty, so jobs still waiting at destruction run
      // first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job.done(dispatch_text(app_, state_, job.command, job.arguments_json));
  }
}

}  // namespace ferno
